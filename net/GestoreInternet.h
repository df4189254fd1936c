#pragma once

#include <QList>
#include <QObject>
#include <QSslError>
#include <QString>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "net/DatiAttraversamento.h"

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

// The online lap service's client: every finish and split crossing of a
// timed session becomes a record in a queue kept in memory; a tick every 5 s
// logs in for a token and then posts the oldest record, which goes only once
// the service has confirmed it (an "id" at least the request number). No
// record is dropped because of an error: only switching the upload off
// empties the queue. Lives in the network thread with its access manager;
// the controller's signals reach its slots queued.
class GestoreInternet : public QObject {
  Q_OBJECT
 public:
  enum Stato { kLogin = 0, kAttesaToken = 1, kInvio = 2, kAttesaConferma = 3, kRicomincia = 4 };
  static constexpr int kTickMs = 5000;
  static constexpr int kPrimoTickMs = 100;
  static constexpr int kRipresaMs = 100;
  // A request is given up at the 150th tick without an answer.
  static constexpr int kTickSenzaRisposta = 149;
  static constexpr int kLunghezzaToken = 40;

  // The local clock's milliseconds since the epoch, for the session text.
  using Orologio = std::function<std::int64_t()>;

  explicit GestoreInternet(QNetworkAccessManager* manager, Orologio orologio = {});
  ~GestoreInternet() override;

  // What tests read.
  int stato() const { return stato_; }
  int numeroRichiesta() const { return numeroRichiesta_; }
  std::size_t inCoda() const { return coda_.size(); }
  const DatiAttraversamento* primo() const { return coda_.empty() ? nullptr : coda_.front().get(); }
  const std::string& sessione() const { return sessione_; }
  int giro() const { return giro_; }
  const QTimer* timer() const { return timer_; }
  // The answer rules on an answer's text (the body up to its first NUL):
  // in state 1 a token, in state 3 a confirmation; nothing in the others.
  void leggiRisposta(QByteArray testo);

 public slots:
  void nuovaSessione();
  void nuovoSplit1(uint tempoAttraversamento);
  void nuovoSplit2(uint tempoAttraversamento);
  void nuovoSplit3(uint tempoAttraversamento);
  void nuovoTragardo(uint tempoAttraversamento, double speed);
  void nuoviDatiCircuiti(QString nome, int _latitudine, int _longitudine, int _verso);
  void aggiornaCredenziali(bool abilita, bool pubblici, QString _utente, QString _password);
  void abilitaConnessione(bool abilita);
  void aggiornaNumeroIntertempi(uint numero);
  void invioDati();
  void handleNetworkData(QNetworkReply* reply);
  void handleSSLErrors(QNetworkReply* reply, const QList<QSslError>& errori);

 private:
  void accoda(int settore, unsigned tempo, double velocita);
  void richiediToken();
  void inviaRecord(const DatiAttraversamento& dati);

  QNetworkAccessManager* manager_;
  Orologio orologio_;
  std::deque<std::unique_ptr<DatiAttraversamento>> coda_;
  bool abilitato_ = false;
  bool pubblici_ = false;
  std::string utente_ = "utente";
  // No secret is built in: the controller's credentials bring them.
  std::string password_;
  std::string token_;
  std::string circuito_ = "Circuito";
  std::string sessione_ = "1990-01-01T00:00 ";
  int latitudine_ = 0;
  int longitudine_ = 0;
  int verso_ = 0;
  int giro_ = 1;
  int numeroRichiesta_ = 0;
  unsigned numeroIntertempi_ = 0;
  int stato_ = kLogin;
  int tickAttesa_ = 0;
  QTimer* timer_ = nullptr;
};
