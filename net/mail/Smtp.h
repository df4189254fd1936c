#pragma once

#include <QAbstractSocket>
#include <QByteArray>
#include <QString>
#include <deque>

#include "core/RepeatedLog.h"
#include "net/LineBuffer.h"
#include "pages/connect/MailClientAccess.h"

class QSslSocket;
class QTimer;

// Sends the dashboard's mails over SMTP with TLS from the first byte,
// logging in with AUTH LOGIN: the replies to rider messages, the reading
// confirmations and the requests to the box. A mail handed over by
// replyMail is sent again every 10 s until the server has taken it, at most
// 16 times; mails handed over meanwhile wait in a queue, oldest first. The
// test instance of the mail settings page ends each dialogue once the login
// is accepted. GUI thread only.
class Smtp : public SmtpClientAccess {
  Q_OBJECT
 public:
  // States of a dialogue (the numbers are the client's own; 8 is the start).
  enum Stato {
    kEhlo = 2,
    kAuth = 3,
    kUtente = 4,
    kMailFrom = 5,
    kPassword = 6,
    kRcptTo = 7,
    kSaluto = 8,
    kData = 9,
    kMessaggio = 10,
    kFine = 11,
  };
  static constexpr int kLimiteTentativi = 15;
  // Mails waiting behind the one being sent; beyond this the oldest
  // waiting one is dropped.
  static constexpr std::size_t kMaxCoda = 10;
  static constexpr int kMaxRisposta = 64 * 1024;
  static constexpr const char* kOggetto = "Ostrel Kelvra: message information";

  Smtp(QString user, QString password, QString host, int port, int timeoutMs, QObject* parent = nullptr);

  int stato() const { return stato_; }
  bool isInviata() const { return inviata_; }
  int tentativi() const { return tentativi_; }
  std::size_t inCoda() const { return coda_.size(); }

 public slots:
  // A mail to send, retried until taken: to, then the body.
  void replyMail(QString to, QString body);
  // One dialogue that sends one mail.
  void inviaMail(QString from, QString to, QString subject, QString body) override;
  // The retry step.
  void inviaUltimaMail();
  void ricaricaCredenziali() override;
  void chiudi() override;
  void setSmtpTest() { test_ = true; }

 private slots:
  void readyRead();
  void connected();
  void disconnected();
  void errorReceived(QAbstractSocket::SocketError errore);

 private:
  struct Mail {
    QString to;
    QString body;
  };
  void avvia(const Mail& mail);
  // The current mail is done (taken or given up): the next waiting one.
  void prossima();
  void risposta(const QByteArray& codice);
  void scrivi(const QByteArray& riga);

  int intervalloRitentativo_;
  QSslSocket* socket_;
  QByteArray messaggio_;
  QString mittente_, destinatario_;
  LineBuffer linee_{"\n", kMaxRisposta};
  QByteArray rispostaTesto_;
  QString user_, password_, host_;
  int port_;
  int stato_ = kFine;
  bool inviata_ = false;
  int tentativi_ = 0;
  // The mail of replyMail being sent, and the ones waiting behind it.
  bool inCorso_ = false;
  Mail ultima_;
  std::deque<Mail> coda_;
  QTimer* timerRitentativo_;
  bool test_ = false;
  // One a delivery: a server may dribble its replies.
  RepeatedLog readyReadLog_{"SMTP:ReadyRead"};
};
