/*
 * Uploads lap crossings to an Internet service one at a time, with a state machine driven by a
 * timer and by the answers. The slots queue crossings in coda_; each invioDati tick takes at most
 * one step for the front record: ask for a token, send, or count a wait. leggiRisposta moves the
 * state on when an answer comes. A record leaves the queue when it is confirmed, or with the whole
 * queue once uploads are disabled. The methods take no lock, so slots, ticks and answers must run
 * in one thread.
 */
#include "net/GestoreInternet.h"

#include <QDateTime>
#include <QDebug>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

#include "core/Time.h"
#include "net/LapServiceRequests.h"
#include "net/ProtocolFields.h"

namespace {
// A request still open when the state machine gives it up is ended too.
constexpr int kTimeoutRichiestaMs = (GestoreInternet::kTickSenzaRisposta + 1) * GestoreInternet::kTickMs;
}  // namespace

GestoreInternet::GestoreInternet(QNetworkAccessManager* manager, Orologio orologio)
    : QObject(nullptr), manager_(manager), orologio_(std::move(orologio)) {
  if (!orologio_) orologio_ = [] { return localClockMs(QDateTime::currentMSecsSinceEpoch()); };
  // A child timer, not QTimer::singleShot: the owner moves the client to the
  // network thread after this, and only a child moves along with it, so that
  // the first tick, and with it the tick timer, belongs to that thread.
  auto* primo = new QTimer(this);
  primo->setSingleShot(true);
  connect(primo, &QTimer::timeout, this, &GestoreInternet::invioDati);
  connect(primo, &QTimer::timeout, primo, &QObject::deleteLater);
  primo->start(kPrimoTickMs);
  // Both kinds of request end in this one handler, which tells them apart by stato_, not by the
  // reply. Any other request made on the same manager would be read as an answer too.
  connect(manager_, &QNetworkAccessManager::finished, this, &GestoreInternet::handleNetworkData);
  connect(manager_, &QNetworkAccessManager::sslErrors, this, &GestoreInternet::handleSSLErrors);
}

// timer_ is created without a parent, so nothing else deletes it; it is still null if no tick has
// come.
GestoreInternet::~GestoreInternet() { delete timer_; }

void GestoreInternet::nuovaSessione() {
  // The clock's value is read as UTC so that its hours and minutes come out unchanged, with no
  // second time zone shift.
  const QDateTime ora = QDateTime::fromMSecsSinceEpoch(orologio_(), Qt::UTC);
  sessione_ = QString::asprintf("%04d-%02d-%02dT%02d:%02d", ora.date().year(), ora.date().month(),
                                ora.date().day(), ora.time().hour(), ora.time().minute())
                  .toStdString();
  giro_ = 1;
  qDebug("Gestore internet:Inizio sessione =%s", sessione_.c_str());
}

// Session and lap number are copied now, so a record still waiting keeps its own when a new
// session or lap begins.
void GestoreInternet::accoda(int settore, unsigned tempo, double velocita) {
  coda_.push_back(std::make_unique<DatiAttraversamento>(sessione_, giro_, tempo, settore, velocita));
}

void GestoreInternet::nuovoSplit1(uint tempoAttraversamento) {
  if (abilitato_) accoda(1, tempoAttraversamento, 0);
}

void GestoreInternet::nuovoSplit2(uint tempoAttraversamento) {
  if (abilitato_) accoda(2, tempoAttraversamento, 0);
}

void GestoreInternet::nuovoSplit3(uint tempoAttraversamento) {
  if (abilitato_) accoda(3, tempoAttraversamento, 0);
}

void GestoreInternet::nuovoTragardo(uint tempoAttraversamento, double speed) {
  if (!abilitato_) return;
  accoda(0, tempoAttraversamento, speed);
  // Raised after queueing: the splits of lap 1 and the finish crossing that ends it all carry 1,
  // and the next split carries 2.
  ++giro_;
}

void GestoreInternet::nuoviDatiCircuiti(QString nome, int _latitudine, int _longitudine, int _verso) {
  qDebug("Gestore internet: aggiorno dati di %s", qUtf8Printable(nome));
  circuito_ = nome.toStdString();
  latitudine_ = _latitudine;
  longitudine_ = _longitudine;
  verso_ = _verso;
}

void GestoreInternet::aggiornaCredenziali(bool abilita, bool pubblici, QString _utente, QString _password) {
  qDebug("Gestore internet: Aggiorno credenziali internet");
  abilitato_ = abilita;
  pubblici_ = pubblici;
  utente_ = _utente.toStdString();
  password_ = _password.toStdString();
  // Makes the next record wait for a login with the new credentials. An answer to an older request
  // that arrives in this state is ignored.
  stato_ = kLogin;
}

// Queued records are not dropped here but at the next tick, so enabling again before it keeps
// them.
void GestoreInternet::abilitaConnessione(bool abilita) { abilitato_ = abilita; }

void GestoreInternet::aggiornaNumeroIntertempi(uint numero) { numeroIntertempi_ = numero; }

// The timer is single-shot and started again at the end of each tick, so ticks never overlap. With
// an empty queue the state stays as it is, and no login is made until there is something to send.
void GestoreInternet::invioDati() {
  if (timer_ == nullptr) {
    timer_ = new QTimer();
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, &GestoreInternet::invioDati);
  }
  if (abilitato_) {
    if (!coda_.empty()) {
      const DatiAttraversamento copia = *coda_.front();
      switch (stato_) {
        case kLogin:
          tickAttesa_ = 0;
          stato_ = kAttesaToken;
          richiediToken();
          break;
        case kAttesaToken:
          // With N for kTickSenzaRisposta, the first N ticks after the request only wait and tick
          // N+1 gives up; the request's own time limit is N+1 ticks as well.
          if (++tickAttesa_ > kTickSenzaRisposta) stato_ = kLogin;
          break;
        case kInvio:
          stato_ = kAttesaConferma;
          tickAttesa_ = 0;
          inviaRecord(copia);
          break;
        case kAttesaConferma:
          // The same record goes again.
          if (++tickAttesa_ > kTickSenzaRisposta) stato_ = kInvio;
          break;
        case kRicomincia:
          stato_ = kLogin;
          break;
      }
    }
    if (stato_ == kRicomincia) {
      timer_->start(kRipresaMs);
      return;
    }
  } else if (!coda_.empty()) {
    coda_.clear();
  }
  timer_->start(kTickMs);
}

void GestoreInternet::richiediToken() {
  qDebug("Richiedo token");
  // The body carries the password: never logged.
  LapServiceRequests::invia(*manager_, LapServiceRequests::kPercorsoLogin,
                            LapServiceRequests::corpoLogin(utente_, password_), token_, kTimeoutRichiestaMs);
}

// Session, lap, sector, time and speed come from the queued record; circuit, visibility and number
// of splits are those in force when it is sent. The log shows one sector more than the splits: two
// splits make three sectors.
void GestoreInternet::inviaRecord(const DatiAttraversamento& dati) {
  LapServiceRequests::Contesto c;
  c.numeroRichiesta = numeroRichiesta_;
  c.pubblici = pubblici_;
  c.numeroIntertempi = numeroIntertempi_;
  c.circuito = circuito_;
  c.latitudine = latitudine_;
  c.longitudine = longitudine_;
  c.verso = verso_;
  qDebug("Creo post");
  qDebug(" Sessione=%s", dati.getSessione().c_str());
  const std::string tempo = LapServiceRequests::tempoTesto(dati.getTempo());
  qDebug(" Formati Lap=%d Ttrag=%d Speed=%03.02f Richiesta=%d Laptime=%s Sector=%s Pubblici=%s N.Settori=%u",
         dati.getGiro(), dati.getSettore(), dati.getVelocita(), numeroRichiesta_, tempo.c_str(),
         tempo.c_str(), pubblici_ ? "True" : "False", numeroIntertempi_ + 1);
  qDebug(" Nome circuito=%s Latutudine=%d Longitudine=%d", circuito_.c_str(), latitudine_, longitudine_);
  LapServiceRequests::invia(*manager_, LapServiceRequests::kPercorsoGiro,
                            LapServiceRequests::corpoGiro(dati, c), token_, kTimeoutRichiestaMs);
}

void GestoreInternet::handleNetworkData(QNetworkReply* reply) {
  if (reply == nullptr) return;
  // The reply is still emitting its signal, so it may only be deleted later, from the event loop;
  // until then its text can be read. Failed and timed-out requests arrive here too: the HTTP
  // status is only logged, and the text decides.
  reply->deleteLater();
  const QByteArray testo = LapServiceRequests::testoRisposta(*reply);
  qDebug("Status code=%d", reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt());
  leggiRisposta(testo);
}

// Reads the text according to stato_ and ignores it when no answer is awaited. While a token is
// awaited the text is not logged, as it would show the token.
void GestoreInternet::leggiRisposta(QByteArray testo) {
  // An answer is up to 64 KB, one every tick: its beginning is enough.
  if (stato_ != kAttesaToken) qDebug("ricevuto:%s", ProtocolFields::perLog(testo).constData());
  if (stato_ == kAttesaToken) {
    // The text before the token is 10 bytes long, so the token fills bytes 10 to 49 and the answer
    // must have at least 50.
    if (!testo.startsWith("{\"token\"")) {
      stato_ = kLogin;
      return;
    }
    // The token's 40 characters follow {"token":" ; a shorter answer keeps the old one.
    if (testo.size() > 49) token_ = testo.mid(10, kLunghezzaToken).toStdString();
    qDebug("Gestore internet: token ricevuto");
    stato_ = kInvio;
    return;
  }
  if (stato_ != kAttesaConferma) return;
  if (!testo.startsWith("{\"id\":")) {
    // The record stays at the front of the queue and is sent again after a new login.
    stato_ = kRicomincia;
    return;
  }
  // toLongLong would fail on the closing brace. {"id":123} becomes {"id":123 and the number is
  // read from byte 6. If numeroRichiesta_ is 120, 123 confirms: the record goes and the number
  // becomes 121. An id of 119 would leave both as they are.
  if (testo.endsWith('}')) testo.chop(1);
  if (testo.size() > 6) {
    bool numerico = false;
    long long id = testo.mid(6, 10).toLongLong(&numerico);
    if (!numerico) id = 0;
    // A confirmation below the request number is a stale one.
    if (id >= numeroRichiesta_ && !coda_.empty()) {
      coda_.pop_front();
      ++numeroRichiesta_;
    }
  }
  // Also reached without a confirmation; the same record is then sent again at the next tick.
  stato_ = kInvio;
}

// The errors are not ignored through Qt, so the connection fails. The finished signal that follows
// changes nothing in this state, as leggiRisposta acts only while an answer is awaited.
void GestoreInternet::handleSSLErrors(QNetworkReply*, const QList<QSslError>&) {
  qDebug("handle error");
  stato_ = kRicomincia;
}
