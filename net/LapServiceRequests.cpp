/*
 * Builds the JSON bodies of the login and lap requests, posts them and reads the answers. A caller
 * makes a body with corpoLogin or corpoGiro and passes it to invia, which checks the address, adds
 * the headers, timeout and TLS settings and returns the running reply or null. testoRisposta then
 * takes the text out of the reply. Address and certificates are read from lapServiceSettings at
 * each call, so a changed setting counts from the next request.
 */
#include "net/LapServiceRequests.h"

#include <QDebug>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QUrl>
#include <cstdio>

#include "core/LapServiceSettings.h"
#include "net/DatiAttraversamento.h"
#include "platform/RootFolder.h"

namespace LapServiceRequests {

QByteArray stringaJson(const QString& testo) {
  // A one-string array written compact is "[" the quoted string "]".
  const QByteArray array = QJsonDocument(QJsonArray{testo}).toJson(QJsonDocument::Compact);
  return array.mid(1, array.size() - 2);
}

namespace {

QByteArray coppia(const char* chiave, const QString& valore) {
  return stringaJson(QString::fromLatin1(chiave)) + ':' + stringaJson(valore);
}

QString utf8(const std::string& testo) { return QString::fromUtf8(testo.data(), int(testo.size())); }

QString numero(int n) { return QString::asprintf("%d", n); }

QUrl indirizzo(const char* percorso) {
  const QUrl url(QString::fromStdString(lapServiceSettings.getBaseAddress()) + QString::fromLatin1(percorso));
  // An empty QUrl is the refusal in both checks, and invia turns it into null before a request
  // exists.
  if (!url.isValid() || (url.scheme() != "https" && url.scheme() != "http")) {
    qDebug("Gestore internet: indirizzo del servizio non valido: %s",
           lapServiceSettings.getBaseAddress().c_str());
    return {};
  }
  // What a simulation sends stays on this machine.
  if (RootFolder::isSimulation() && !QHostAddress(url.host()).isLoopback() && url.host() != "localhost") {
    qDebug("Gestore internet: in simulazione solo indirizzi locali, non %s", qPrintable(url.host()));
    return {};
  }
  return url;
}

}  // namespace

QByteArray corpoLogin(const std::string& utente, const std::string& password) {
  return '{' + coppia("username", utf8(utente)) + ',' + coppia("password", utf8(password)) + '}';
}

std::string tempoTesto(unsigned centesimi) {
  // The hour is dropped: laps are shorter.
  const unsigned minuti = centesimi / 6000u % 60u;
  const unsigned secondi = centesimi / 100u % 60u;
  char testo[32];
  std::snprintf(testo, sizeof testo, "00:%02u:%02u.%02u", minuti, secondi, centesimi % 100u);
  return testo;
}

QByteArray corpoGiro(const DatiAttraversamento& dati, const Contesto& c) {
  const QString sessione = utf8(dati.getSessione());
  const QString tempo = QString::fromStdString(tempoTesto(dati.getTempo()));
  // Session and time are each sent under two names, and numbers go as quoted text, because coppia
  // writes only strings.
  const QByteArray coppie[] = {
      coppia("event_date", sessione),
      coppia("session", sessione),
      coppia("lap_number", numero(dati.getGiro())),
      coppia("sector", numero(dati.getSettore())),
      coppia("lap_time", tempo),
      coppia("sector_time", tempo),
      coppia("id_request", numero(c.numeroRichiesta)),
      coppia("max_speed", QString::asprintf("%03.02f", dati.getVelocita())),
      coppia("is_public", c.pubblici ? "True" : "False"),
      coppia("nr_of_sectors", QString::asprintf("%u", c.numeroIntertempi + 1)),
      coppia("circuit_name", utf8(c.circuito)),
      coppia("latitude", numero(c.latitudine)),
      coppia("longitude", numero(c.longitudine)),
      coppia("direction", numero(c.verso)),
  };
  QByteArray corpo = "{";
  // The body holds just "{" before the first pair, so a comma goes in front of the later ones
  // only.
  for (const QByteArray& p : coppie) corpo += (corpo.size() > 1 ? "," : "") + p;
  return corpo + '}';
}

QNetworkReply* invia(QNetworkAccessManager& manager, const char* percorso, const QByteArray& corpo,
                     const std::string& token, int timeoutMs) {
  const QUrl url = indirizzo(percorso);
  if (url.isEmpty()) return nullptr;
  QNetworkRequest richiesta(url);
  richiesta.setRawHeader("Content-Type", "application/json");
  // The comparison is of texts, not pointers; the login goes out without a token header.
  if (std::string(percorso) == kPercorsoGiro)
    richiesta.setRawHeader("Authorization", "Token " + QByteArray::fromStdString(token));
  richiesta.setRawHeader("Content-Length", QByteArray::number(corpo.size()));
  richiesta.setTransferTimeout(timeoutMs);
  const QString certificati = QString::fromStdString(lapServiceSettings.getCaCertificates());
  if (!certificati.isEmpty()) {
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    const QList<QSslCertificate> lista = QSslCertificate::fromPath(certificati, QSsl::Pem);
    if (lista.isEmpty()) qWarning("Gestore internet: certificati non leggibili: %s", qPrintable(certificati));
    // An unreadable path leaves the list empty, and it still replaces the system's authorities: an
    // https server then fails verification instead of being checked against the defaults.
    tls.setCaCertificates(lista);
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    richiesta.setSslConfiguration(tls);
  }
  QNetworkReply* reply = manager.post(richiesta, corpo);
  // The reply is also the connection's context, so the lambda cannot outlive the pointer it
  // captures.
  QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 ricevuti, qint64) {
    if (ricevuti > kRispostaMassima) reply->abort();
  });
  return reply;
}

QByteArray testoRisposta(QNetworkReply& reply) {
  // Reading consumes the bytes: a second call on the same reply gets only what is left or has come
  // since.
  QByteArray corpo = reply.read(kRispostaMassima);
  const int nul = corpo.indexOf('\0');
  if (nul >= 0) corpo.truncate(nul);
  return corpo;
}

}  // namespace LapServiceRequests
