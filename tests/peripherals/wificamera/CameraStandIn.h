#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QMap>
#include <QObject>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>
#include <vector>

// The camera on loopback: an HTTP server on a free port that records each
// request as "METHOD PATH" and answers with the body set for its path (an
// empty one otherwise), or holds its answer while held; and a UDP socket on
// a free port for the wake-on-LAN packets.
class CameraStandIn : public QObject {
 public:
  CameraStandIn() {
    server_.listen(QHostAddress::LocalHost, 0);
    connect(&server_, &QTcpServer::newConnection, this, [this] {
      while (QTcpSocket* s = server_.nextPendingConnection()) {
        connect(s, &QTcpSocket::readyRead, this, [this, s] { leggi(s); });
        connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
      }
    });
    wol_.bind(QHostAddress(QHostAddress::LocalHost), 0);
    connect(&wol_, &QUdpSocket::readyRead, this, [this] {
      while (wol_.hasPendingDatagrams()) {
        QByteArray d(static_cast<int>(wol_.pendingDatagramSize()), '\0');
        wol_.readDatagram(d.data(), d.size());
        pacchetti.push_back(d);
      }
    });
  }
  quint16 portaHttp() const { return server_.serverPort(); }
  quint16 portaWol() const { return wol_.localPort(); }
  // Answers every request held so far, and those to come.
  void rilascia() {
    trattieni = false;
    for (QTcpSocket* s : inAttesa_) rispondi(s, inAttesaPercorsi_.takeFirst());
    inAttesa_.clear();
  }

  QStringList richieste;
  std::vector<QByteArray> pacchetti;
  QMap<QByteArray, QByteArray> corpi;
  bool trattieni = false;

 private:
  void leggi(QTcpSocket* s) {
    buffer_[s] += s->readAll();
    const QByteArray& b = buffer_[s];
    if (!b.contains("\r\n\r\n")) return;
    const QList<QByteArray> riga = b.left(b.indexOf("\r\n")).split(' ');
    const QByteArray percorso = riga.value(1);
    richieste << QString::fromLatin1(riga.value(0) + " " + percorso);
    buffer_.remove(s);
    if (trattieni) {
      inAttesa_.push_back(s);
      inAttesaPercorsi_.push_back(riga.value(0) == "HEAD" ? QByteArray() : percorso);
      return;
    }
    rispondi(s, riga.value(0) == "HEAD" ? QByteArray() : percorso);
  }
  void rispondi(QTcpSocket* s, const QByteArray& percorso) {
    const QByteArray corpo = corpi.value(percorso);
    s->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(corpo.size()) +
             "\r\nConnection: close\r\n\r\n" + corpo);
    s->disconnectFromHost();
  }

  QTcpServer server_;
  QUdpSocket wol_;
  QMap<QTcpSocket*, QByteArray> buffer_;
  std::vector<QTcpSocket*> inAttesa_;
  QList<QByteArray> inAttesaPercorsi_;
};
