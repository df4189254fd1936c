/*
 * Plays the lap service on the local machine: an HTTPS server that answers a login and a lap
 * upload with JSON and can be told to refuse, drop answers or be down. incomingConnection sets up
 * TLS, servi gathers bytes until a request is whole, rispondi decides the answer and annota
 * records it. Each connection is closed after its answer. The accepted laps, the counters of
 * dropped answers and the clock started at construction are shared by all connections.
 */
#include "sim/LapServiceStandIn.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QSslConfiguration>
#include <QSslSocket>

namespace {

// Any status but 200 and 400 is worded "Unauthorized", so a new status needs its own reason here.
QByteArray risposta(int stato, const QByteArray& corpo) {
  const char* motivo = stato == 200 ? "OK" : stato == 400 ? "Bad Request" : "Unauthorized";
  return "HTTP/1.1 " + QByteArray::number(stato) + ' ' + motivo +
         "\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: " +
         QByteArray::number(corpo.size()) + "\r\n\r\n" + corpo;
}

// The name matches in any case and the first match wins. Lines are split at the line feed, so
// trimming also removes the carriage return; a missing header gives an empty value.
QByteArray intestazione(const QByteArray& intestazioni, const QByteArray& nome) {
  for (const QByteArray& riga : intestazioni.split('\n')) {
    const int due = riga.indexOf(':');
    if (due > 0 && riga.left(due).trimmed().toLower() == nome.toLower()) return riga.mid(due + 1).trimmed();
  }
  return {};
}

}  // namespace

LapServiceStandIn::LapServiceStandIn(Opzioni opzioni, const QSslCertificate& certificato,
                                     const QSslKey& chiave, const QString& log)
    : opzioni_(std::move(opzioni)), certificato_(certificato), chiave_(chiave) {
  if (!log.isEmpty()) log_ = std::fopen(log.toLocal8Bit().constData(), "w");
  // The down period and the log's "ms" both count from here.
  avvio_.start();
}

LapServiceStandIn::~LapServiceStandIn() {
  if (log_ != nullptr) std::fclose(log_);
}

bool LapServiceStandIn::ascolta(quint16 porta) { return listen(QHostAddress::LocalHost, porta); }

bool LapServiceStandIn::isGiu() const {
  if (giuOra_) return true;
  const qint64 t = avvio_.elapsed();
  // The end is exclusive: 5000 for 2000 ms is down from 5000 to 6999. A negative start means no
  // such period.
  return opzioni_.giuDaMs >= 0 && t >= opzioni_.giuDaMs && t < opzioni_.giuDaMs + opzioni_.giuPerMs;
}

void LapServiceStandIn::incomingConnection(qintptr descrittore) {
  auto* presa = new QSslSocket(this);
  if (!presa->setSocketDescriptor(descrittore)) {
    delete presa;
    return;
  }
  // Tested once, as the connection arrives: one accepted earlier is still served when the down
  // period begins. Aborting before the handshake leaves the client without any answer.
  if (isGiu()) {
    annota("(down)", 0, {}, false);
    presa->abort();
    presa->deleteLater();
    return;
  }
  // Certificate and key must be in place before startServerEncryption begins the handshake.
  presa->setLocalCertificate(certificato_);
  presa->setPrivateKey(chiave_);
  presa->setPeerVerifyMode(QSslSocket::VerifyNone);
  connect(presa, &QSslSocket::disconnected, presa, &QObject::deleteLater);
  connect(presa, &QSslSocket::readyRead, this, [this, presa] { servi(presa); });
  presa->startServerEncryption();
}

void LapServiceStandIn::servi(QSslSocket* presa) {
  // A request may arrive in several pieces, so the bytes so far are kept on the socket itself and
  // go away with it.
  QByteArray ricevuti = presa->property("ricevuti").toByteArray() + presa->readAll();
  if (ricevuti.size() > kRichiestaMassima) {
    presa->abort();
    return;
  }
  presa->setProperty("ricevuti", ricevuti);
  const int fine = ricevuti.indexOf("\r\n\r\n");
  if (fine < 0) return;
  const QByteArray intestazioni = ricevuti.left(fine);
  // A missing length converts to 0, which means no body. With the headers ending at 200 and a
  // length of 50, the request is whole at 254 bytes.
  const int lunghezza = intestazione(intestazioni, "Content-Length").toInt();
  if (ricevuti.size() < fine + 4 + lunghezza) return;
  const QByteArray corpo = ricevuti.mid(fine + 4, lunghezza);
  const QList<QByteArray> prima = intestazioni.left(intestazioni.indexOf("\r\n")).split(' ');
  rispondi(presa, prima.size() > 1 ? prima[1] : QByteArray(), intestazioni, corpo);
}

void LapServiceStandIn::rispondi(QSslSocket* presa, const QByteArray& percorso,
                                 const QByteArray& intestazioni, const QByteArray& corpo) {
  // A body that is not a JSON object yields an empty one, so its fields read as empty strings.
  const QJsonObject json = QJsonDocument::fromJson(corpo).object();
  int stato = 400;
  QByteArray testo = R"({"detail":"Not found."})";
  bool ripetuto = false;
  bool scarta = false;
  if (percorso == "/_api/login") {
    // The counter rises with each login, refused ones too: with 2 to drop, the first two get no
    // answer and the third does.
    scarta = login_++ < opzioni_.scartaRisposteLogin;
    if (!opzioni_.rifiutaLogin && json.value("username").toString() == opzioni_.utente &&
        json.value("password").toString() == opzioni_.password) {
      stato = 200;
      testo = R"({"token":")" + opzioni_.token + R"("})";
    } else {
      testo = R"({"non_field_errors":["Unable to log in with provided credentials."]})";
    }
  } else if (percorso == "/_api/load_lap") {
    scarta = caricamenti_++ < opzioni_.scartaRisposteGiro;
    if (intestazione(intestazioni, "Authorization") != "Token " + opzioni_.token) {
      stato = 401;
      testo = R"({"detail":"Invalid token."})";
    } else {
      stato = 200;
      const QString id = json.value("id_request").toString();
      // A lap is known by its id_request and stored once; a repeat gets the same answer. A lap
      // whose answer is dropped is stored all the same, so the client's next try counts as
      // repeated.
      for (const QJsonObject& g : giri_) ripetuto = ripetuto || g.value("id_request").toString() == id;
      if (!ripetuto) giri_.push_back(json);
      testo = R"({"id":)" + id.toUtf8() + "}";
      if (!opzioni_.rispostaGiro.isEmpty()) testo = opzioni_.rispostaGiro;
    }
  }
  // A dropped answer is recorded with status 0, like a connection refused while down.
  annota(percorso, scarta ? 0 : stato, corpo, ripetuto);
  if (scarta) {
    presa->abort();
    return;
  }
  presa->write(risposta(stato, testo));
  // Closes once the bytes still waiting have been written, where abort would discard them.
  presa->disconnectFromHost();
}

void LapServiceStandIn::annota(const QByteArray& percorso, int stato, const QByteArray& corpo,
                               bool ripetuto) {
  QJsonObject voce{
      {"ms", double(avvio_.elapsed())}, {"path", QString::fromUtf8(percorso)}, {"status", stato}};
  QJsonObject json = QJsonDocument::fromJson(corpo).object();
  // The account's password is no line of a log.
  if (json.contains("password")) json["password"] = "********";
  if (!corpo.isEmpty()) voce["body"] = json;
  if (ripetuto) voce["repeated"] = true;
  // The parsed body loses its original key order and spacing, so laps also keep the text as
  // received.
  if (percorso == "/_api/load_lap") voce["raw"] = QString::fromUtf8(corpo);
  registro_.push_back(voce);
  if (log_ != nullptr) {
    std::fprintf(log_, "%s\n", QJsonDocument(voce).toJson(QJsonDocument::Compact).constData());
    std::fflush(log_);
  }
  // Sent after the entry is in registro_, so a receiver finds it there, but before rispondi writes
  // the answer.
  emit richiestaRicevuta();
}
