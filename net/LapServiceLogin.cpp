/*
 * Sends the account page's login request and turns what its own access manager reports, an answer,
 * a TLS refusal or an address that cannot be used, into signals that carry an HTTP status and a
 * body text.
 */
#include "net/LapServiceLogin.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

#include "net/LapServiceRequests.h"

namespace {
constexpr int kTimeoutMs = 60000;

int statoHttp(QNetworkReply* reply) {
  // With no HTTP answer the attribute is an invalid QVariant, which reads as 0.
  return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}
}  // namespace

LapServiceLogin::LapServiceLogin(QObject* parent)
    : LapServiceLoginAccess(parent), manager_(new QNetworkAccessManager(this)) {
  connect(manager_, &QNetworkAccessManager::finished, this, [this](QNetworkReply* reply) {
    // Deletion waits for the event loop, so the body can still be read below.
    reply->deleteLater();
    emit finished(statoHttp(reply), LapServiceRequests::testoRisposta(*reply));
  });
  connect(manager_, &QNetworkAccessManager::sslErrors, this,
          [this](QNetworkReply* reply, const QList<QSslError>&) {
            emit sslErrors(statoHttp(reply), LapServiceRequests::testoRisposta(*reply));
          });
}

void LapServiceLogin::richiediToken(const std::string& utente, const std::string& password) {
  QNetworkReply* reply =
      LapServiceRequests::invia(*manager_, LapServiceRequests::kPercorsoLogin,
                                LapServiceRequests::corpoLogin(utente, password), {}, kTimeoutMs);
  // A base address that cannot be used answers at once, as a failure.
  if (reply == nullptr) emit finished(0, QByteArray());
}
