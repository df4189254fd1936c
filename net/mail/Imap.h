#pragma once

#include <QAbstractSocket>
#include <QByteArray>
#include <QString>
#include <functional>
#include <vector>

#include "core/RepeatedLog.h"
#include "net/LineBuffer.h"
#include "net/mail/ImapSyntax.h"
#include "pages/connect/MailClientAccess.h"

class QSslSocket;
class QTimer;

// Brings the pit box's messages to the rider: over IMAP with TLS from the
// first byte, it looks in INBOX for unseen mails whose subject begins with
// the access code, hands over the text after the code and the sender's
// address (testoRicevuto), and marks that one mail seen. Between searches
// it waits in IDLE, ended every 10 s by the poll or at once by a new
// message. It works only while reading is on and the WiFi reports a
// connection. One command at a time, each with a 5 s time-out; any failure
// closes the connection and the next poll starts over. GUI thread only.
class Imap : public ImapClientAccess {
  Q_OBJECT
 public:
  // Asked before every poll.
  using WifiConnessa = std::function<bool()>;

  // States (the numbers are the client's own).
  enum Stato {
    kAttesaSaluto = 0,
    kLogin = 1,
    kSelect = 2,
    kSearch = 3,
    kFetch = 5,
    kSegnaLetto = 6,
    kIdle = 7,
    kFineIdle = 8,
    kFallito = 10,
  };
  static constexpr int kIntervalloPoll = 10000;
  // A reply line longer than this is not held: a server cannot make the
  // client hold more. It fails the reply, except within a fetched header,
  // where it only leaves the header incomplete.
  static constexpr int kMaxRiga = 64 * 1024;
  // The most of a message's header the server is asked for: room for a
  // subject and a sender, whatever size the mail's header has.
  static constexpr int kMaxIntestazione = 4 * ImapSyntax::kMaxCampo;

  Imap(QString user, QString password, QString host, QString codice, WifiConnessa wifiConnessa, int port,
       int timeoutMs, QObject* parent = nullptr);

  int stato() const { return stato_; }
  QString statoTls() const override;
  bool isLetturaAttiva() const { return letturaAttiva_; }

 public slots:
  void attivaLettura(bool on) override;
  // The poll step.
  void aggiornaLettura() override;
  // The account as stored now; reconnects.
  void ricaricaCredenziali() override;
  // Test mode: the page's instance, which stops after the login.
  void setImapTest();
  // No complete reply in time.
  void timerExpired();

 private slots:
  void readyRead();
  void connected();
  void disconnected();
  void errorReceived(QAbstractSocket::SocketError errore);

 private:
  void apri();
  void scrivi(const std::vector<QByteArray>& pezzi);
  void scrivi(const QByteArray& riga) { scrivi(std::vector<QByteArray>{riga}); }
  void comandoConTimer(const std::vector<QByteArray>& pezzi, Stato prossimo);
  // One reply line in the current state; false once the reply failed.
  bool esamina(const QByteArray& riga);
  // A line beyond kMaxRiga was dropped; false once the reply failed.
  bool rigaPersa();
  void completa(const QByteArray& ultima);
  void fallisci(const char* perche, const QByteArray& riga = {});
  void fetchUltimo();
  void idle();

  WifiConnessa wifiConnessa_;
  int timeoutComando_;
  int port_;
  QSslSocket* socket_;
  QString user_, password_, host_, codice_;
  std::vector<int> trovati_;
  // The fetch reply's header, and the number of the message fetched.
  ImapSyntax::LettoreIntestazione intestazione_;
  int numeroFetch_ = 0;
  LineBuffer linee_{"\n", kMaxRiga};
  // The rest of a command after a literal, sent at each continuation.
  std::vector<QByteArray> inAttesa_;
  int stato_ = kAttesaSaluto;
  QTimer* timerComando_;
  QTimer* timerPoll_;
  bool letturaAttiva_ = false;
  bool test_ = false;
  // A server may send any number of search lines.
  RepeatedLog ricercaNonNumerica_{"IMAP: elementi non numerici nella ricerca: "};
};
