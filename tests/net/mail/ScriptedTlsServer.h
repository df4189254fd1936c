#pragma once

#include <QByteArray>
#include <QFile>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <functional>
#include <vector>

// A misbehaving mail server for the bad-input cases, which no packaged
// server plays: TLS on a free loopback port with the test's certificate, a
// greeting, and an answer of its script to each line it receives. Counts
// its connections; what it sends may be any bytes.
class ScriptedTlsServer : public QTcpServer {
 public:
  using Risposta = std::function<QByteArray(const QByteArray& riga)>;

  ScriptedTlsServer(const QString& cert, const QString& key, QByteArray saluto, Risposta risposta)
      : saluto_(std::move(saluto)), risposta_(std::move(risposta)) {
    QFile c(cert), k(key);
    c.open(QIODevice::ReadOnly);
    k.open(QIODevice::ReadOnly);
    cert_ = QSslCertificate(c.readAll());
    key_ = QSslKey(k.readAll(), QSsl::Ec);
    listen(QHostAddress::LocalHost, 0);
  }

  int connessioni() const { return connessioni_; }
  const std::vector<QByteArray>& righe() const { return righe_; }

 protected:
  void incomingConnection(qintptr descrittore) override {
    ++connessioni_;
    auto* s = new QSslSocket(this);
    s->setSocketDescriptor(descrittore);
    s->setLocalCertificate(cert_);
    s->setPrivateKey(key_);
    connect(s, &QSslSocket::encrypted, s, [this, s] {
      if (!saluto_.isEmpty()) s->write(saluto_);
    });
    connect(s, &QSslSocket::readyRead, s, [this, s] {
      while (s->canReadLine()) {
        const QByteArray riga = s->readLine();
        righe_.push_back(riga);
        const QByteArray r = risposta_(riga);
        if (r == "CLOSE") {
          s->disconnectFromHost();
          return;
        }
        s->write(r);
      }
    });
    connect(s, &QSslSocket::disconnected, s, &QObject::deleteLater);
    s->startServerEncryption();
  }

 private:
  QByteArray saluto_;
  Risposta risposta_;
  QSslCertificate cert_;
  QSslKey key_;
  int connessioni_ = 0;
  std::vector<QByteArray> righe_;
};
