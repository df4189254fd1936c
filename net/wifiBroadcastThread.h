#pragma once

#include <QByteArray>
#include <QReadWriteLock>
#include <QString>
#include <QThread>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "core/MonotonicClock.h"
#include "platform/NetworkInterfaces.h"

// The network announcement: once a second a UDP datagram carrying the
// file-name prefix goes to the multicast group 230.0.0.1, port 4446, out of
// every interface whose name starts with "wlan", so that the PC application
// finds the device (it learns the address from the datagram's source). The
// same loop watches whether the device holds an IPv4 address and reports
// each change (connected). In simulation the datagrams go to 127.0.0.1 only
// (port KELVRA_ANNOUNCE_PORT, else 4446), one per simulated WLAN interface.
// The loop runs in the object's own thread; its slots run in the thread the
// controller moved it to (the Bluetooth restart script waits there).
class wifiBroadcastThread : public QThread {
  Q_OBJECT
 public:
  static constexpr const char* kGruppo = "230.0.0.1";
  static constexpr quint16 kPorta = 4446;
  static constexpr int kTtl = 10;
  static constexpr int kPeriodoMs = 1000;
  // erroreInvio() after more than this many passes without an address.
  static constexpr int kPassiSenzaIndirizzo = 75;

  // What the loop works with: the device's by default, a test's own.
  struct Ambiente {
    std::function<std::vector<NetworkInterfaces::Interface>()> interfacce = &NetworkInterfaces::list;
    // One datagram out of the named interface; whether it went. Empty: the
    // loop's own socket.
    std::function<bool(const QByteArray& datagramma, const std::string& interfaccia)> invia;
    MonotonicMs adessoMs = monotonicClockMs;
    // Returns once the clock reads fino (or the object goes). Empty: a real wait.
    std::function<void(std::int64_t fino)> attendiFino;
  };

  wifiBroadcastThread();
  explicit wifiBroadcastThread(Ambiente ambiente);
  // Ends the loop and waits for it (tests only: the program never ends it).
  ~wifiBroadcastThread() override;

  // The datagram of a prefix: its UTF-8 bytes up to the first NUL.
  static QByteArray datagramma(const QString& prefisso);
  // The destination port in simulation.
  static quint16 portaSimulazione();

  // The loop's start (step 1) and one pass; run() calls them, tests too.
  void inizia();
  void passo();

  int riavviiBt() const { return riavviiBt_; }

 signals:
  void connected(bool connesso, QString address);
  void disconnesso();
  void erroreInvio();

 public slots:
  void disableWifi();
  void restartBt();
  void aggiornaPrefisso(QString prefix);
  void attivaTrasmissione(bool attiva);

 protected:
  void run() override;

 private:
  bool inviaDallaPresa(const QByteArray& datagramma, const std::string& interfaccia);
  void attendi(std::int64_t fino);

  Ambiente ambiente_;
  QReadWriteLock lock_;
  QString prefisso_;
  bool trasmissione_ = true;
  // The loop's own state.
  class QUdpSocket* presa_ = nullptr;
  bool trasmissionePrecedente_ = true;
  QString indirizzo_ = QStringLiteral("0.0.0.0");
  bool trovato_ = false;
  bool trovatoPrima_ = false;
  int tentativi_ = 0;
  // The slots' thread's.
  int riavviiBt_ = 0;
  std::atomic<bool> fine_{false};
  std::mutex attesa_;
  std::condition_variable sveglia_;
};
