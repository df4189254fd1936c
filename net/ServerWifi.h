#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/RepeatedLogs.h"
#include "net/CableCommands.h"
#include "net/CircuitUpload.h"
#include "net/LineBuffer.h"
#include "net/SessionList.h"
#include "net/SessionStream.h"
#include "net/SettingsReapply.h"

class DataFileManager;
class PcLinkAccess;
class QTcpServer;
class QTcpSocket;

// The device's end of the data-exchange protocol that the PC or phone
// application speaks: over WiFi a TCP server on port 3333 (or the port
// KELVRA_EXCHANGE_PORT names) serving one client at a time with lines ended
// by LF, and the executor of the USB cable's lines, so that the settings
// lines of both links go through one entry point. Lives in the GUI thread.
//
// One client at a time. A client that arrives while another is served
// waits up to kAttesaMs: a client that closed and connects again at once
// arrives before its old link's end has been seen, and is served as soon
// as it is; a second client is closed when the time is up. Unless the one
// served has neither sent nor taken a byte for kSilenzioMs (a half-open
// link, a client gone without a word): then the new one takes its place
// at once. Each kind of line a client can make the server log (each
// command word its own) is written at most once a second, with the count of
// those not written. A received line may be 64 KB long at most (longer ones
// are dropped whole). Replies queue in the socket only up to a bound: while
// the client does not take them no further line is handled, and a session
// download goes out a piece at a time, so memory stays flat and the GUI
// thread stays free; a client's lines are handled a round at a time, a
// round ending after kRighePerGiro lines or kGiroMs, and the cable's one
// at a time (CableThread), so no peer holds the GUI thread. A session
// number is read against the last list the same link sent (this server,
// on any of its connections; the cable, on any of its openings): see
// SessionList.
// No failure leaves a slot: it is logged and the link goes on.
class ServerWifi : public QObject {
  Q_OBJECT

 public:
  static constexpr quint16 kPorta = 3333;
  static constexpr int kRigaMax = 64 * 1024;
  static constexpr qint64 kSilenzioMs = 30000;
  static constexpr int kAttesaMs = 1000;
  // Lines handled, and the time taken, before the event loop runs again.
  static constexpr int kRighePerGiro = 64;
  static constexpr qint64 kGiroMs = 10;

  explicit ServerWifi(PcLinkAccess& cockpit, QObject* parent = nullptr);
  ~ServerWifi() override;

  // Listens on every local address (in simulation on loopback only); a
  // port that cannot be had is tried again every few seconds.
  void avviaAscolto();
  // The port listened on, 0 when not listening.
  quint16 porta() const;
  void setDataFileManager(DataFileManager* dati);
  // Set while the race screen copies data to the USB key.
  void setDownloadInCorso(bool inCorso) { downloadInCorso_ = inCorso; }
  bool isDownloadInCorso() const { return downloadInCorso_; }
  // The monotonic clock of the keep-alive, the rounds and the logs, in ms
  // (tests give their own).
  void setOrologio(std::function<qint64()> adessoMs) { adessoMs_ = std::move(adessoMs); }

  // A session copy's progress to the PC application: "$Perc,<p>,", on the
  // cable only (dropped while it is not connected), never to the TCP client.
  void inviaPercentuale(int percentuale);

  // KELVRA_EXCHANGE_PORT when it names a port (0: one the system picks),
  // else 3333.
  static quint16 portaConfigurata();

 signals:
  void aggiornaSfondo();
  void aggiornaSensoriTpms();

 public slots:
  void on_newConnection();
  void on_readyRead();
  void on_disconnected();
  // One settings line, from WiFi or the cable.
  void gestisciImportazioni(QString frase);
  // One command line of the cable.
  void gestisciComandiUsb(QString frase);

 private:
  void on_bytesWritten();
  void accetta(QTcpSocket* socket);
  void servi(QTcpSocket* socket);
  // Closes the client served and forgets it.
  void lascia();
  // The client waiting: closed when the one served is still there.
  void fineAttesa();
  bool silenzioso() const;
  // Runs a handler; one that comes while another runs (a copy to the USB
  // key lets events through) waits for it to end.
  void esegui(const std::function<void()>& lavoro);
  // Handles the client's lines now, or once the handler that runs has ended
  // (once, however often it is asked meanwhile).
  void pianificaProcessa();
  void processa();
  // One line of the client; false when no further line is to be handled.
  bool eseguiRiga(const QByteArray& riga);
  void importa(const QByteArray& riga);
  void scrivi(const QByteArray& byte);

  void avanzaDownload();

  void inviaListaFile();
  void inviaTraguardi();
  void cancellaFile(std::optional<int> n);
  void inviaFile(std::optional<int> n);
  void inviaSettaggi();
  void settaggiInviati();

  PcLinkAccess& cockpit_;
  QTcpServer* server_;
  QPointer<QTcpSocket> client_;
  QPointer<QTcpSocket> inAttesa_;
  QTimer attesa_;
  DataFileManager* dati_ = nullptr;
  SettingsReapply riapplica_{[this] { return adessoMs_(); }};
  CableCommands cavo_;
  CircuitUpload circuiti_;
  // The sessions of the last list this server sent, whichever client it went to.
  SessionList sessioni_;
  LineBuffer linee_{"\n", kRigaMax};
  std::unique_ptr<SessionStream> download_;
  bool downloadInCorso_ = false;

  QElapsedTimer orologio_;
  std::function<qint64()> adessoMs_;
  qint64 ultimoTraffico_ = 0;
  QTimer riprovaAscolto_;
  bool ascoltoFallito_ = false;

  // What clients make the server log.
  RepeatedLogs log_{[this] { return adessoMs_(); }};

  bool occupato_ = false;
  bool processaInAttesa_ = false;
  bool avanzaInAttesa_ = false;
  // The handlers waiting for the one that runs: one of each kind at most
  // (the client's lines, the download, the cable's line), whatever a peer sends.
  std::deque<std::function<void()>> rinviati_;
};
