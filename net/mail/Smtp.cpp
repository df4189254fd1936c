/*
 * Sends mails through one TLS socket as a state machine driven by the server's replies. replyMail
 * starts a mail or queues it; readyRead gathers a whole reply and hands its code to risposta,
 * which compares it with attesa and writes the next command. A single-shot timer runs beside the
 * dialogue and starts it anew until inviata_ is set. The close of the connection then brings on
 * the next waiting mail.
 */
#include "net/mail/Smtp.h"

#include <QSslSocket>
#include <QTimer>
#include <utility>

#include "core/AcquisitionSettings.h"
#include "net/mail/MailAccount.h"
#include "net/mail/SmtpSyntax.h"

namespace {

constexpr qint64 kBufferSocket = 256 * 1024;

// The reply code each state awaits.
const char* attesa(int stato) {
  switch (stato) {
    case Smtp::kSaluto:
      return "220";
    case Smtp::kEhlo:
    case Smtp::kMailFrom:
    case Smtp::kRcptTo:
    case Smtp::kMessaggio:
      return "250";
    case Smtp::kAuth:
    case Smtp::kUtente:
      return "334";
    case Smtp::kPassword:
      return "235";
    case Smtp::kData:
      return "354";
    default:
      return "";
  }
}

// Puts a reply of several lines on one log line, cut at 400 bytes.
QByteArray perLog(QByteArray testo) {
  testo.replace("\r\n", " | ");
  return testo.left(400);
}

}  // namespace

Smtp::Smtp(QString user, QString password, QString host, int port, int timeoutMs, QObject* parent)
    : SmtpClientAccess(parent),
      intervalloRitentativo_(timeoutMs),
      socket_(new QSslSocket(this)),
      user_(std::move(user)),
      password_(std::move(password)),
      host_(std::move(host)),
      port_(port),
      timerRitentativo_(new QTimer(this)) {
  socket_->setReadBufferSize(kBufferSocket);
  connect(socket_, &QSslSocket::readyRead, this, &Smtp::readyRead);
  connect(socket_, &QSslSocket::connected, this, &Smtp::connected);
  connect(socket_, &QSslSocket::disconnected, this, &Smtp::disconnected);
  connect(socket_, &QSslSocket::errorOccurred, this, &Smtp::errorReceived);
  connect(socket_, qOverload<const QList<QSslError>&>(&QSslSocket::sslErrors), this,
          [](const QList<QSslError>& errori) {
            // Only logs: as the errors are not ignored, Qt ends the handshake.
            for (const QSslError& e : errori) qWarning("SMTP: TLS: %s", qPrintable(e.errorString()));
          });
  connect(socket_, &QSslSocket::stateChanged, this,
          [](QAbstractSocket::SocketState s) { qDebug("SMTP:stateChanged %d", int(s)); });
  timerRitentativo_->setObjectName("timerRitentativo");
  timerRitentativo_->setSingleShot(true);
  connect(timerRitentativo_, &QTimer::timeout, this, &Smtp::inviaUltimaMail);
}

void Smtp::replyMail(QString to, QString body) {
  // Uses the same cleaning as the envelope, so a recipient of "<>" counts as none.
  if (SmtpSyntax::indirizzo(to).isEmpty()) {
    qWarning("SMTP: mail senza destinatario scartata");
    return;
  }
  if (inCorso_) {
    // The mail being sent is in ultima_, not in the queue, so dropping the front never touches it.
    if (coda_.size() >= kMaxCoda) {
      qWarning("SMTP: coda piena, scartata la mail per %s", qPrintable(coda_.front().to));
      coda_.pop_front();
    }
    coda_.push_back({std::move(to), std::move(body)});
    return;
  }
  avvia({std::move(to), std::move(body)});
}

void Smtp::avvia(const Mail& mail) {
  // What is left of the dialogue before (its mail taken or given up) goes.
  if (socket_->state() != QAbstractSocket::UnconnectedState) socket_->abort();
  // Set after the abort, which can emit disconnected at once. Both callers come here with inCorso_
  // false, so that signal schedules no further mail.
  inCorso_ = true;
  tentativi_ = 0;
  ultima_ = mail;
  // Runs from before the connection, so it also covers a server that never answers. The test
  // instance makes no further tries.
  if (!test_) timerRitentativo_->start(intervalloRitentativo_);
  inviaMail(MailAccount::indirizzoUtente(), ultima_.to, kOggetto, ultima_.body);
}

void Smtp::inviaMail(QString from, QString to, QString subject, QString body) {
  inviata_ = false;
  messaggio_ = SmtpSyntax::dati(from, to, subject, body);
  mittente_ = SmtpSyntax::indirizzo(from);
  destinatario_ = SmtpSyntax::indirizzo(to);
  stato_ = kSaluto;
  // An open dialogue goes on; its next reply decides.
  if (socket_->state() != QAbstractSocket::UnconnectedState) return;
  // Remains of a broken dialogue would otherwise be read as part of the new greeting.
  linee_.clear();
  rispostaTesto_.clear();
  MailAccount::configuraTls(*socket_, "SMTP:");
  socket_->connectToHostEncrypted(host_, quint16(port_));
}

void Smtp::inviaUltimaMail() {
  if (inviata_ || !inCorso_) return;
  ++tentativi_;
  // Needed before inviaMail, which opens a connection only on an unconnected socket.
  socket_->abort();
  // avvia makes the first sending and time-outs 1 to 15 repeat it; the 16th gives up and turns to
  // the queue.
  if (tentativi_ > kLimiteTentativi) {
    qWarning("SMTP: mail per %s non inviata dopo %d invii", qPrintable(ultima_.to), tentativi_);
    prossima();
    return;
  }
  timerRitentativo_->start(intervalloRitentativo_);
  qDebug("SMTP: invio di nuovo, numero invio=%d", tentativi_);
  inviaMail(MailAccount::indirizzoUtente(), ultima_.to, kOggetto, ultima_.body);
}

void Smtp::prossima() {
  inCorso_ = false;
  if (coda_.empty()) return;
  // Copied, because pop_front destroys the element that avvia still has to read.
  const Mail mail = coda_.front();
  coda_.pop_front();
  avvia(mail);
}

void Smtp::ricaricaCredenziali() {
  user_ = MailAccount::indirizzoUtente();
  password_ = QString::fromStdString(acquisitionSettings.getPasswordIMAPCached());
}

void Smtp::chiudi() {
  // Set first, so a reply that still arrives leads to no further command.
  stato_ = kFine;
  socket_->disconnectFromHost();
}

void Smtp::scrivi(const QByteArray& riga) {
  socket_->write(riga);
  socket_->flush();
}

void Smtp::readyRead() {
  readyReadLog_.evento();
  linee_.append(socket_->readAll());
  // A reply is handled once its final line is here, however it was split.
  QByteArray riga;
  while (linee_.next(riga)) {
    // A reply may span lines: "250-SIZE" is only gathered, and a following "250 HELP" completes it
    // and triggers one call of risposta.
    rispostaTesto_ += riga;
    if (rispostaTesto_.size() > kMaxRisposta) break;
    if (!SmtpSyntax::rigaFinale(riga)) continue;
    const QByteArray codice = SmtpSyntax::codice(riga);
    qDebug("SMTP:Server response code:%s", codice.constData());
    qDebug("SMTP:Server response: %s", perLog(rispostaTesto_).constData());
    rispostaTesto_.clear();
    risposta(codice);
    // A dialogue that ended takes no further lines.
    if (socket_->state() != QAbstractSocket::ConnectedState) return;
  }
  // Covers both a single line too long for the buffer and a reply of many lines that never ends.
  // The timer keeps running, so a mail from replyMail is tried again.
  if (linee_.takeDropped() > 0 || rispostaTesto_.size() > kMaxRisposta) {
    qWarning("SMTP: risposta del server troppo lunga");
    stato_ = kFine;
    emit erroreConnessione();
    socket_->abort();
  }
}

void Smtp::risposta(const QByteArray& codice) {
  // The answer to QUIT arrives here and closes the connection.
  if (stato_ == kFine) {
    socket_->disconnectFromHost();
    return;
  }
  if (codice != attesa(stato_)) {
    qWarning("SMTP: risposta %s inattesa nello stato %d", codice.constData(), stato_);
    // The retry timer is not stopped, so a refused mail from replyMail goes out again at the next
    // time-out.
    stato_ = kFine;
    socket_->disconnectFromHost();
    emit erroreConnessione();
    return;
  }
  switch (stato_) {
    case kSaluto:
      qDebug("SMTP: invio EHLO localhost");
      scrivi("EHLO localhost\r\n");
      stato_ = kEhlo;
      break;
    case kEhlo:
      qDebug("SMTP: invio Auth");
      scrivi("AUTH LOGIN\r\n");
      stato_ = kAuth;
      break;
    case kAuth:
      qDebug("SMTP: invio Username");
      // AUTH LOGIN asks for the user name and then the password, each with a 334 and each answered
      // in Base64.
      scrivi(user_.toUtf8().toBase64() + "\r\n");
      stato_ = kUtente;
      break;
    case kUtente:
      qDebug("SMTP: invio Pass");
      scrivi(password_.toUtf8().toBase64() + "\r\n");
      stato_ = kPassword;
      break;
    case kPassword:
      emit autenticato();
      if (test_) {
        stato_ = kFine;
        socket_->disconnectFromHost();
        return;
      }
      qDebug("SMTP: invio MAIL FROM:<%s", qPrintable(mittente_));
      scrivi("MAIL FROM:<" + mittente_.toUtf8() + ">\r\n");
      stato_ = kMailFrom;
      break;
    case kMailFrom:
      qDebug("SMTP: invio RCPT TO:<%s", qPrintable(destinatario_));
      scrivi("RCPT TO:<" + destinatario_.toUtf8() + ">\r\n");
      stato_ = kRcptTo;
      break;
    case kRcptTo:
      qDebug("SMTP: invio Data");
      scrivi("DATA\r\n");
      stato_ = kData;
      break;
    case kData:
      qDebug("SMTP: invio Message");
      // messaggio_ already carries the end-of-data mark, so a single 250 answers all of it.
      scrivi(messaggio_);
      stato_ = kMessaggio;
      break;
    case kMessaggio:
      qDebug("SMTP: invio Quit, mail inviata");
      scrivi("QUIT\r\n");
      // The 250 after the data means the server has taken the mail. Set now and not at QUIT's
      // answer, so that losing the connection from here on does not send it twice.
      inviata_ = true;
      timerRitentativo_->stop();
      stato_ = kFine;
      break;
    default:
      break;
  }
}

void Smtp::connected() {
  qDebug("SMTP:Connected ");
  emit connesso();
}

void Smtp::disconnected() {
  qDebug("SMTP:Disconneted");
  // The next waiting mail goes once the dialogue of the one taken is over,
  // from the event loop: the socket is still finishing its close here.
  if (inCorso_ && inviata_)
    QTimer::singleShot(0, this, [this] {
      // Tested again because the state may have changed before the event loop ran this; a mail
      // started meanwhile has cleared inviata_.
      if (inCorso_ && inviata_) prossima();
    });
}

void Smtp::errorReceived(QAbstractSocket::SocketError) {
  qWarning("SMTP: errore ricevuto: %s", qPrintable(socket_->errorString()));
  // Leaves the socket unconnected for the next try, which the timer starts.
  socket_->abort();
}
