#pragma once

#include <QByteArray>
#include <QNetworkRequest>
#include <QString>
#include <string>

class DatiAttraversamento;
class QNetworkAccessManager;
class QNetworkReply;

// The two requests of the online lap service, shared by the upload client
// and the account page's test: a POST with a JSON body to the base address
// of LapServiceSettings and "/_api/login" or "/_api/load_lap". The bodies are
// objects of string members in a fixed order, each value quoted by
// QJsonDocument, so that a quote or a backslash in a name cannot change
// their shape. TLS trusts the settings' certificates; its errors are never
// ignored.
namespace LapServiceRequests {

constexpr const char* kPercorsoLogin = "/_api/login";
constexpr const char* kPercorsoGiro = "/_api/load_lap";
// An answer longer than this is cut off: the service's are a few bytes.
constexpr qint64 kRispostaMassima = 65536;

// What every upload carries besides its record.
struct Contesto {
  int numeroRichiesta = 0;
  bool pubblici = false;
  unsigned numeroIntertempi = 0;
  std::string circuito;
  int latitudine = 0;
  int longitudine = 0;
  int verso = 0;
};

// A text as a JSON string, with its quotes.
QByteArray stringaJson(const QString& testo);
QByteArray corpoLogin(const std::string& utente, const std::string& password);
QByteArray corpoGiro(const DatiAttraversamento& dati, const Contesto& contesto);
// "00:%02u:%02u.%02u" of a time in hundredths: minutes within the hour,
// seconds, hundredths.
std::string tempoTesto(unsigned centesimi);

// Sends the request (the upload with "Authorization: Token " and the token); null (with a log line) when the
// base address cannot be used: not http(s), or in simulation a host other than loopback. The answer is cut at
// kRispostaMassima and a request left unanswered gives up after timeoutMs.
QNetworkReply* invia(QNetworkAccessManager& manager, const char* percorso, const QByteArray& corpo,
                     const std::string& token, int timeoutMs);

// The body of an answer up to its first NUL, as text.
QByteArray testoRisposta(QNetworkReply& reply);

}  // namespace LapServiceRequests
