#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QTcpServer>
#include <cstdio>
#include <vector>

class QSslSocket;

// A stand-in of the online lap service on loopback, over HTTPS with a
// certificate made for the test or the simulation (only they trust it):
// POST /_api/login answers {"token":"..."} for its one account and a
// "non_field_errors" object otherwise; POST /_api/load_lap with that token
// keeps the lap and answers {"id":N} with the request's "id_request". It
// can refuse every login, drop answers (the connection closed unanswered)
// and be down for a while (every connection closed at once). Each request
// goes to the log as one JSON object a line: "ms", "path", "status" (0 for
// no answer), "body" (the request's JSON, the password masked), for an
// upload "raw" (its bytes) and, for a lap sent again, "repeated". A request is at most 64 KB. Runs on the
// event loop of the thread that created it.
class LapServiceStandIn : public QTcpServer {
  Q_OBJECT
 public:
  static constexpr int kRichiestaMassima = 65536;

  struct Opzioni {
    QString utente = QStringLiteral("rider");
    QString password = QStringLiteral("secret");
    QByteArray token = "0123456789abcdef0123456789abcdef01234567";
    bool rifiutaLogin = false;
    // Answers to leave out: the first N uploads, the first N logins.
    int scartaRisposteGiro = 0;
    int scartaRisposteLogin = 0;
    // Down from this many ms after the start for this many ms (-1: never).
    int giuDaMs = -1;
    int giuPerMs = 0;
    // An answer of its own to every upload (any bytes; empty: the service's).
    QByteArray rispostaGiro;
  };

  LapServiceStandIn(Opzioni opzioni, const QSslCertificate& certificato, const QSslKey& chiave,
                    const QString& log = QString());
  ~LapServiceStandIn() override;

  // Listens on 127.0.0.1 (port 0: one the system picks).
  bool ascolta(quint16 porta);

  // What it kept: each lap's body, once per request number.
  const std::vector<QJsonObject>& giri() const { return giri_; }
  const std::vector<QJsonObject>& registro() const { return registro_; }
  void setGiu(bool giu) { giuOra_ = giu; }
  void setOpzioni(const Opzioni& opzioni) { opzioni_ = opzioni; }

 signals:
  void richiestaRicevuta();

 protected:
  void incomingConnection(qintptr descrittore) override;

 private:
  bool isGiu() const;
  void servi(QSslSocket* presa);
  void rispondi(QSslSocket* presa, const QByteArray& percorso, const QByteArray& intestazioni,
                const QByteArray& corpo);
  void annota(const QByteArray& percorso, int stato, const QByteArray& corpo, bool ripetuto);

  Opzioni opzioni_;
  QSslCertificate certificato_;
  QSslKey chiave_;
  std::FILE* log_ = nullptr;
  QElapsedTimer avvio_;
  bool giuOra_ = false;
  int login_ = 0;
  int caricamenti_ = 0;
  std::vector<QJsonObject> giri_;
  std::vector<QJsonObject> registro_;
};
