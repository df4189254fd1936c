/*
 * Runs the mail dialogue as a state machine driven by three things: reply lines, the poll timer
 * and the command time-out. A round goes from greeting to login, select, search and fetch, then to
 * the seen mark if a mail matches, and rests in IDLE; ending IDLE leads back to select on the same
 * connection. readyRead cuts the data into lines, esamina decides whether a line ends the current
 * reply, and completa sends the next command. Failures park the machine in kFallito until a poll
 * reconnects.
 */
#include "net/mail/Imap.h"

#include <QSslSocket>
#include <QTimer>
#include <utility>

#include "core/AcquisitionSettings.h"
#include "net/mail/ImapSyntax.h"
#include "net/mail/MailAccount.h"

namespace {

// The socket holds no more than this between two reads.
constexpr qint64 kBufferSocket = 256 * 1024;

// IDLE and its end share 07 because the server answers DONE with the tag of the IDLE command. No
// command is sent with 00, the tag of the states that wait for no tagged reply.
const char* tagDi(int stato) {
  switch (stato) {
    case Imap::kLogin:
      return "02";
    case Imap::kSelect:
      return "03";
    case Imap::kSearch:
      return "04";
    case Imap::kFetch:
      return "05";
    case Imap::kSegnaLetto:
      return "06";
    case Imap::kIdle:
    case Imap::kFineIdle:
      return "07";
    default:
      return "00";
  }
}

// Cut to 200 bytes, so that a long server line cannot swell the log.
QByteArray perLog(QByteArray riga) {
  while (riga.endsWith('\n') || riga.endsWith('\r')) riga.chop(1);
  return riga.left(200);
}

}  // namespace

Imap::Imap(QString user, QString password, QString host, QString codice, WifiConnessa wifiConnessa, int port,
           int timeoutMs, QObject* parent)
    : ImapClientAccess(parent),
      wifiConnessa_(std::move(wifiConnessa)),
      timeoutComando_(timeoutMs),
      port_(port),
      socket_(new QSslSocket(this)),
      user_(std::move(user)),
      password_(std::move(password)),
      host_(std::move(host)),
      codice_(std::move(codice)),
      timerComando_(new QTimer(this)),
      timerPoll_(new QTimer(this)) {
  socket_->setReadBufferSize(kBufferSocket);
  connect(socket_, &QSslSocket::readyRead, this, &Imap::readyRead);
  connect(socket_, &QSslSocket::connected, this, &Imap::connected);
  connect(socket_, &QSslSocket::disconnected, this, &Imap::disconnected);
  connect(socket_, &QSslSocket::errorOccurred, this, &Imap::errorReceived);
  // Only logs the errors; nothing here tells the socket to go on in spite of them.
  connect(socket_, qOverload<const QList<QSslError>&>(&QSslSocket::sslErrors), this,
          [](const QList<QSslError>& errori) {
            for (const QSslError& e : errori) qWarning("IMAP: TLS: %s", qPrintable(e.errorString()));
          });
  timerComando_->setObjectName("timerComando");
  timerComando_->setSingleShot(true);
  connect(timerComando_, &QTimer::timeout, this, &Imap::timerExpired);
  timerPoll_->setObjectName("timerPoll");
  timerPoll_->setInterval(kIntervalloPoll);
  connect(timerPoll_, &QTimer::timeout, this, &Imap::aggiornaLettura);
}

void Imap::attivaLettura(bool on) {
  if (on == letturaAttiva_) return;
  if (on) {
    stato_ = kAttesaSaluto;
    letturaAttiva_ = true;
    // In test mode switching on opens nothing and starts no poll: the connection waits for a call
    // of aggiornaLettura.
    if (test_) return;
    if (!timerPoll_->isActive()) timerPoll_->start();
    aggiornaLettura();
    return;
  }
  letturaAttiva_ = false;
  timerPoll_->stop();
  timerComando_->stop();
  socket_->abort();
  stato_ = kAttesaSaluto;
}

QString Imap::statoTls() const {
  return QString("TLS %1 %2 %3")
      .arg(QSslSocket::supportsSsl() ? "true" : "false", QSslSocket::sslLibraryBuildVersionString(),
           QSslSocket::sslLibraryVersionString());
}

void Imap::setImapTest() {
  test_ = true;
  timerPoll_->stop();
}

void Imap::aggiornaLettura() {
  if (!letturaAttiva_ || !wifiConnessa_ || !wifiConnessa_()) return;
  // In the states between these two branches a command is still under way, and the poll leaves it
  // to its reply or its time-out.
  if (stato_ == kIdle) {
    scrivi(QByteArray("DONE\r\n"));
    timerComando_->start(timeoutComando_);
    stato_ = kFineIdle;
  } else if (stato_ == kAttesaSaluto || stato_ == kFallito) {
    stato_ = kAttesaSaluto;
    apri();
  }
}

void Imap::apri() {
  // A connection still open (a server that has not greeted yet) is not
  // opened twice.
  if (socket_->state() != QAbstractSocket::UnconnectedState) return;
  // Half a line or an unsent command piece from the previous connection would otherwise be mixed
  // into the new dialogue.
  linee_.clear();
  inAttesa_.clear();
  MailAccount::configuraTls(*socket_, "IMAP:");
  socket_->connectToHostEncrypted(host_, quint16(port_));
  // The greeting is due within the command time-out too.
  timerComando_->start(timeoutComando_);
}

void Imap::ricaricaCredenziali() {
  user_ = MailAccount::indirizzoUtente();
  password_ = QString::fromStdString(acquisitionSettings.getPasswordIMAPCached());
  codice_ = QString::fromStdString(acquisitionSettings.getCodiceMessaggi());
  // The abort comes before the poll step because apri does nothing while the socket is still in
  // use.
  socket_->abort();
  timerComando_->stop();
  stato_ = kAttesaSaluto;
  if (!test_) aggiornaLettura();
}

// The first piece goes out now, the others one by one as the server asks for them. A one-piece
// command thereby also empties inAttesa_.
void Imap::scrivi(const std::vector<QByteArray>& pezzi) {
  if (pezzi.empty()) return;
  inAttesa_.assign(pezzi.begin() + 1, pezzi.end());
  socket_->write(pezzi.front());
  socket_->flush();
}

void Imap::comandoConTimer(const std::vector<QByteArray>& pezzi, Stato prossimo) {
  scrivi(pezzi);
  timerComando_->start(timeoutComando_);
  stato_ = prossimo;
}

void Imap::readyRead() {
  // While reading is off the data stays in the socket.
  if (!letturaAttiva_) return;
  linee_.append(socket_->readAll());
  QByteArray riga;
  for (;;) {
    const bool intera = linee_.next(riga);
    // A dropped line is dealt with before the line just read, so that a reply already failed is
    // not examined further.
    if (linee_.takeDropped() > 0 && !rigaPersa()) return;
    if (!intera || !esamina(riga)) return;
  }
}

bool Imap::rigaPersa() {
  // A header with a line beyond what is held is passed over like one
  // without the code: one such mail never stops the others.
  if (stato_ == kFetch) {
    intestazione_.rigaPersa();
    return true;
  }
  fallisci("riga di risposta troppo lunga");
  return false;
}

bool Imap::esamina(const QByteArray& riga) {
  // The "+" that answers IDLE finds no piece waiting and falls through to the states below.
  if (riga.startsWith('+') && !inAttesa_.empty()) {
    socket_->write(inAttesa_.front());
    inAttesa_.erase(inAttesa_.begin());
    socket_->flush();
    return true;
  }
  switch (stato_) {
    // The greeting carries no tag of ours, so the first line received counts as complete.
    case kAttesaSaluto:
      completa(riga);
      return stato_ != kFallito;
    case kSearch:
      if (ImapSyntax::isRigaSearch(riga)) {
        int scartati = 0;
        // The numbers are only kept here; the tagged 04 line that follows ends the search and
        // starts the fetch.
        trovati_ = ImapSyntax::numeriSearch(riga, &scartati);
        if (scartati > 0)
          ricercaNonNumerica_.evento(std::to_string(scartati) + ": " + perLog(riga).toStdString());
        return true;
      }
      break;
    case kFetch:
      // No return here: each line is collected and then still checked for the 05 tag that closes
      // the fetch.
      intestazione_.aggiungi(riga);
      break;
    case kIdle:
      if (riga.contains("EXISTS")) {
        completa(riga);
        return stato_ != kFallito;
      }
      break;
    case kFallito:
      return false;
    default:
      break;
  }
  if (ImapSyntax::completaCon(riga, tagDi(stato_))) {
    completa(riga);
    return stato_ != kFallito;
  }
  return true;
}

void Imap::completa(const QByteArray& ultima) {
  timerComando_->stop();
  // The fetch is left out because its outcome is judged by the header collected, and a refused one
  // shows up as a missing subject.
  const bool richiedeOk = stato_ == kLogin || stato_ == kSelect || stato_ == kSearch ||
                          stato_ == kSegnaLetto || stato_ == kFineIdle;
  if (richiedeOk && !ImapSyntax::esitoOk(ultima)) {
    fallisci("risposta rifiutata", ultima);
    return;
  }
  switch (stato_) {
    case kAttesaSaluto:
      comandoConTimer(ImapSyntax::comando("02 login", {user_.toUtf8(), password_.toUtf8()}), kLogin);
      break;
    case kLogin:
      emit autenticato();
      // The state stays kLogin with the command timer stopped, so later polls send nothing.
      if (test_) return;
      comandoConTimer({"03 select INBOX\r\n"}, kSelect);
      break;
    case kSelect:
      // A server may report no match without a search line, and the numbers of the previous round
      // would then be fetched again.
      trovati_.clear();
      comandoConTimer(ImapSyntax::comando("04 search UNSEEN SUBJECT", {codice_.toUtf8()}), kSearch);
      break;
    case kSearch:
      if (trovati_.empty()) {
        idle();
      } else {
        fetchUltimo();
      }
      break;
    case kFetch: {
      const ImapSyntax::Intestazione intestazione = intestazione_.leggi();
      intestazione_ = {};
      if (!intestazione.conOggetto && !intestazione.incompleta) {
        fallisci("risposta senza oggetto", ultima);
        return;
      }
      QString testo;
      // With trovati_ at 4, 7, 9, message 9 is fetched first. If it lacks the code it is popped
      // and 7 follows; if 7 has it, its text is emitted, 7 is marked seen and IDLE begins. Message
      // 4 is looked at in a later round, whose UNSEEN search no longer lists 7.
      if (ImapSyntax::testoDopoCodice(intestazione.oggetto, codice_, testo)) {
        emit testoRicevuto(testo, intestazione.mittente);
        // Only the message shown becomes seen: the others wait for their turn.
        comandoConTimer({"06 STORE " + QByteArray::number(numeroFetch_) + " FLAGS (\\Seen)\r\n"},
                        kSegnaLetto);
        return;
      }
      trovati_.pop_back();
      if (trovati_.empty()) {
        idle();
      } else {
        fetchUltimo();
      }
      break;
    }
    case kSegnaLetto:
      idle();
      break;
    case kIdle:
      comandoConTimer({"DONE\r\n"}, kFineIdle);
      break;
    case kFineIdle:
      comandoConTimer({"03 select INBOX\r\n"}, kSelect);
      break;
    default:
      break;
  }
}

// The caller makes sure trovati_ is not empty. The number is kept because the STORE after a match
// needs it.
void Imap::fetchUltimo() {
  numeroFetch_ = trovati_.back();
  intestazione_ = {};
  // PEEK: fetching does not mark a message seen.
  comandoConTimer(
      {"05 fetch " + QByteArray::number(numeroFetch_) + " BODY.PEEK[HEADER.FIELDS (SUBJECT FROM)]<0." +
       QByteArray::number(kMaxIntestazione) + ">\r\n"},
      kFetch);
}

// No time-out is started, since IDLE may rightly stay silent; the timer runs again once DONE is
// sent.
void Imap::idle() {
  scrivi(QByteArray("07 IDLE\r\n"));
  stato_ = kIdle;
}

void Imap::fallisci(const char* perche, const QByteArray& riga) {
  qWarning("IMAP: %s nello stato %d: %s", perche, stato_, perLog(riga).constData());
  timerComando_->stop();
  // Set before the signal and the abort, so that slots run by either already see the failed state.
  stato_ = kFallito;
  emit erroreConnessione();
  socket_->abort();
}

// Unlike fallisci this does not emit erroreConnessione; the next poll reopens from kFallito.
void Imap::timerExpired() {
  qWarning("IMAP: nessuna risposta in %d ms nello stato %d", timeoutComando_, stato_);
  stato_ = kFallito;
  socket_->abort();
}

void Imap::connected() { emit connesso(); }

// The state is not touched. After a link lost in IDLE, the next poll sends DONE, no answer comes,
// the time-out sets kFallito and the poll after that reconnects.
void Imap::disconnected() {
  bool nonAncoraValido = false;
  // A certificate not valid yet often means that the device's clock is behind, hence a signal of
  // its own.
  for (const QSslError& e : socket_->sslHandshakeErrors())
    nonAncoraValido = nonAncoraValido || e.error() == QSslError::CertificateNotYetValid;
  if (nonAncoraValido) {
    emit certificatoScaduto();
    emit erroreConnessione();
  }
  emit disconnesso();
}

// Only logs: after a failed connection attempt the timer started in apri still runs out and sets
// kFallito.
void Imap::errorReceived(QAbstractSocket::SocketError) {
  if (letturaAttiva_) qWarning("IMAP: errore di connessione: %s", qPrintable(socket_->errorString()));
}
