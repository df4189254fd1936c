/*
 * Plays a heart-rate strap, a camera and a Bluetooth adapter to programs that connect to a local
 * socket and talk in text lines. The first line of a connection fixes its type, SCANNER, LINK or
 * ADAPTER, and riga sends later lines to the code for that type. fascia_ and camera_ hold the
 * devices' state, shared by the connections; esegui changes it from scenario commands and tells or
 * drops the connections concerned. Delayed answers go through dopo, and connecting and notifying
 * check the state again after the wait. avvia has to succeed before clients can be served.
 */
#include "sim/SimulatedBluetooth.h"

#include <QBluetoothUuid>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QTimer>
#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/BleSimProtocol.h"

using namespace BleSimProtocol;

namespace {

const QBluetoothUuid kServizioBattito(QBluetoothUuid::HeartRate);
const QBluetoothUuid kMisuraBattito(QBluetoothUuid::HeartRateMeasurement);
const QBluetoothUuid kPosizioneSensore(QBluetoothUuid::BodySensorLocation);
const QBluetoothUuid kServizioBatteria(QBluetoothUuid::BatteryService);
const QBluetoothUuid kLivelloBatteria(QBluetoothUuid::BatteryLevel);
const QBluetoothUuid kConfigurazione(QBluetoothUuid::ClientCharacteristicConfiguration);
const QBluetoothUuid kServizioComando(quint16(0xFEA6));
const QBluetoothUuid kComando(QStringLiteral("b5f90072-aa8d-11e3-9046-0002a5d5c51b"));
const QBluetoothUuid kRichiesta(QStringLiteral("b5f90076-aa8d-11e3-9046-0002a5d5c51b"));
const QBluetoothUuid kRisposta(QStringLiteral("b5f90077-aa8d-11e3-9046-0002a5d5c51b"));
const QBluetoothUuid kServizioNome(QStringLiteral("b5f90001-aa8d-11e3-9046-0002a5d5c51b"));
const QBluetoothUuid kNome(QStringLiteral("b5f90002-aa8d-11e3-9046-0002a5d5c51b"));
const QBluetoothUuid kNomeBis(QStringLiteral("b5f90003-aa8d-11e3-9046-0002a5d5c51b"));

// Paces both the advertisements of a scan and the strap's heart-rate notifications.
constexpr int kPeriodoMs = 1000;
constexpr int kPassoInondazioneMs = 10;
constexpr int kDispositiviInondazione = 1000;
constexpr int kAttesaPairingMs = 500;
// The pairing error of Qt Bluetooth's local device.
constexpr int kErrorePairing = 1;

// std::stol throws for a word that is no number or does not fit a long, and both end as false.
// fine must reach the end of the word, so "12x" is refused.
bool intero(const std::string& testo, long minimo, long massimo, int& valore) {
  try {
    std::size_t fine = 0;
    const long v = std::stol(testo, &fine);
    if (fine != testo.size() || v < minimo || v > massimo) return false;
    valore = static_cast<int>(v);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// The words after it, joined by a blank, with \xNN for any byte.
bool testoDa(const std::vector<std::string>& parole, std::size_t da, QByteArray& testo) {
  if (da >= parole.size()) return false;
  std::string unito;
  for (std::size_t i = da; i < parole.size(); ++i) unito += (i > da ? " " : "") + parole[i];
  return SimulatedBluetooth::testoEscape(unito, testo);
}

// The first byte holds the flags of the Bluetooth heart-rate measurement; its lowest bit says
// whether the rate takes one byte or two, low byte first. In hex, 72 becomes 16 48 and 300 becomes
// 17 2C 01.
QByteArray misura(int bpm) {
  QByteArray valore;
  if (bpm <= 255) {
    valore += char(0x16);
    valore += static_cast<char>(bpm);
  } else {
    valore += char(0x17);
    valore += static_cast<char>(bpm & 0xFF);
    valore += static_cast<char>(bpm >> 8);
  }
  return valore;
}

// i goes into the last two bytes, high byte first: 999 is 0x3E7 and ends the address in 03:E7.
QString indirizzoInondazione(int i) {
  return QString::asprintf("F1:00:00:00:%02X:%02X", (i >> 8) & 0xFF, i & 0xFF);
}

}  // namespace

// One connection of the dashboard's seam: a child of its socket, and the
// context of its timers and pending answers, which so end with it.
struct SimulatedBluetooth::Cliente : QObject {
  enum class Stato { kScollegato, kInConnessione, kCollegato };
  explicit Cliente(QLocalSocket* s) : QObject(s), socket(s) {}
  QLocalSocket* socket;
  QObject* const contesto = this;
  QByteArray tipo;
  // Not owned: points at fascia_ or camera_, or stays null when the link's address was neither of
  // theirs as it opened.
  Periferica* periferica = nullptr;
  bool casuale = false;
  Stato stato = Stato::kScollegato;
  bool notifiche = false;
  bool scansione = false;
  // Drives the advertisements on a SCANNER connection and the heart beats on a LINK one; a
  // connection keeps its type, so the two uses never meet.
  QTimer* periodico = nullptr;
  QTimer* fineScansione = nullptr;
  QTimer* flap = nullptr;
};

// Turns \xNN into its byte and copies the rest: A\x20B gives A, a blank and B. A tail too short
// for two digits is copied as it is, while two characters that are no hex number make the answer
// false, with testo only partly filled.
bool SimulatedBluetooth::testoEscape(const std::string& unito, QByteArray& testo) {
  testo.clear();
  for (std::size_t i = 0; i < unito.size(); ++i) {
    if (unito[i] == '\\' && i + 3 < unito.size() && unito[i + 1] == 'x') {
      bool ok = false;
      const int byte = QByteArray::fromStdString(unito.substr(i + 2, 2)).toInt(&ok, 16);
      if (!ok) return false;
      testo += static_cast<char>(byte);
      i += 3;
      continue;
    }
    testo += unito[i];
  }
  return true;
}

bool SimulatedBluetooth::isComando(const std::string& parola) {
  return parola == "strap" || parola == "camera" || parola == "ble";
}

// primo is the index of the device word: 0 on a line for the start, 2 after "at SECONDS". resto
// counts the words after the verb; only a name may have several. c is filled along the way, so it
// counts only when the answer is true.
bool SimulatedBluetooth::leggi(const std::vector<std::string>& p, std::size_t primo, Comando& c) {
  if (primo + 1 >= p.size() || !isComando(p[primo])) return false;
  c.chi = p[primo];
  c.cosa = p[primo + 1];
  const std::size_t resto = p.size() - primo - 2;
  const std::string valore = resto > 0 ? p[primo + 2] : std::string();
  if (c.chi == "ble") {
    if (resto != 1) return false;
    if (c.cosa == "scan") return intero(valore, 1, 600, c.valore);
    if (c.cosa == "flood") return intero(valore, 0, 100000, c.valore);
    return false;
  }
  const std::string& cosa = c.cosa;
  if (cosa == "present" || cosa == "absent" || cosa == "silent" || cosa == "talking" || cosa == "drop")
    return resto == 0;
  if (cosa == "slow" || cosa == "flap") return resto == 1 && intero(valore, 0, 60000, c.valore);
  if (cosa == "name") return testoDa(p, primo + 2, c.testo);
  if (cosa == "address") {
    QString indirizzo;
    c.testo = QByteArray::fromStdString(valore);
    return resto == 1 && BleSimProtocol::indirizzo(c.testo, indirizzo);
  }
  if (c.chi == "strap" && cosa == "bpm") return resto == 1 && intero(valore, 0, 65535, c.valore);
  if (c.chi == "camera" && cosa == "battery") return resto == 1 && intero(valore, 0, 255, c.valore);
  const struct {
    const char* chi;
    const char* cosa;
    const char* si;
    const char* no;
  } interruttori[] = {{"strap", "random", "on", "off"},
                      {"camera", "recording", "on", "off"},
                      {"camera", "paired", "on", "off"},
                      {"camera", "pairing", "accept", "refuse"}};
  // Device and verb must both match a row, so "strap recording on" finds none and is refused. The
  // first word of a pair gives 1, the second 0.
  for (const auto& i : interruttori) {
    if (c.chi != i.chi || cosa != i.cosa || resto != 1) continue;
    if (valore != i.si && valore != i.no) return false;
    c.valore = valore == i.si ? 1 : 0;
    return true;
  }
  return false;
}

SimulatedBluetooth::SimulatedBluetooth(const std::string& root, const std::string& logPath)
    : root_(root), percorso_(root + kNodo.boardText()) {
  fascia_.nome = "strap";
  fascia_.indirizzo = QString::fromLatin1(kIndirizzoFascia);
  fascia_.nomeAnnunciato = "Polar H10 SIM";
  camera_.nome = "camera";
  camera_.indirizzo = QString::fromLatin1(kIndirizzoCamera);
  camera_.nomeAnnunciato = "GoPro SIM";
  // A LINK must therefore ask for the camera with address type 1, or rigaLink leaves the
  // connection waiting.
  camera_.casuale = true;
  if (!logPath.empty()) {
    QDir().mkpath(QFileInfo(QString::fromStdString(logPath)).absolutePath());
    // A log that cannot be opened is reported and leaves log_ null, which makes registra do
    // nothing; the simulation goes on.
    log_ = std::fopen(logPath.c_str(), "w");
    if (log_ == nullptr)
      std::fprintf(stderr, "boardsim: cannot write %s: %s\n", logPath.c_str(), std::strerror(errno));
  }
  QElapsedTimer orologio;
  orologio.start();
  avvio_ = orologio.msecsSinceReference();
}

// The sockets' signals to this object are cut first: deleting a socket can emit disconnected, and
// its handler would change clienti_ during the loop. Each Cliente goes with its socket, which is
// its parent.
SimulatedBluetooth::~SimulatedBluetooth() {
  for (Cliente* c : clienti_) {
    disconnect(c->socket, nullptr, this, nullptr);
    delete c->socket;
  }
  clienti_.clear();
  server_.close();
  QFile::remove(QString::fromStdString(percorso_));
  if (log_ != nullptr) std::fclose(log_);
}

// Times are milliseconds since construction. Each line is flushed at once, so the log can be
// followed during the run and is not lost in a crash.
void SimulatedBluetooth::registra(const char* chi, const std::string& evento) {
  if (log_ == nullptr) return;
  QElapsedTimer orologio;
  orologio.start();
  std::fprintf(log_, "%lld %s %s\n", static_cast<long long>(orologio.msecsSinceReference() - avvio_), chi,
               evento.c_str());
  std::fflush(log_);
}

bool SimulatedBluetooth::avvia() {
  QDir().mkpath(QFileInfo(QString::fromStdString(percorso_)).absolutePath());
  // A socket file left behind by an earlier run would make listen fail.
  QLocalServer::removeServer(QString::fromStdString(percorso_));
  connect(&server_, &QLocalServer::newConnection, this, &SimulatedBluetooth::nuovoCliente);
  if (!server_.listen(QString::fromStdString(percorso_))) {
    std::fprintf(stderr, "boardsim: cannot listen on %s: %s\n", percorso_.c_str(),
                 server_.errorString().toLocal8Bit().constData());
    return false;
  }
  // The adapter's folder in the system's Bluetooth store, as BlueZ keeps it.
  QDir().mkpath(QString::fromStdString(root_) + "/var/lib/bluetooth/" + kIndirizzoAdattatore);
  // esegui starts and stops this timer, so a "ble flood" command needs a successful avvia first.
  timerInondazione_ = new QTimer(this);
  connect(timerInondazione_, &QTimer::timeout, this, &SimulatedBluetooth::inonda);
  return true;
}

// One newConnection signal may stand for several waiting sockets, so the queue is emptied.
void SimulatedBluetooth::nuovoCliente() {
  while (QLocalSocket* socket = server_.nextPendingConnection()) {
    auto* c = new Cliente(socket);
    clienti_.append(c);
    connect(socket, &QLocalSocket::readyRead, c, [this, c] {
      QByteArray r;
      // One readyRead can bring several lines. The state is tested before each because riga may
      // abort the socket, after which the remaining input no longer counts.
      while (c->socket->state() == QLocalSocket::ConnectedState) {
        const EsitoRiga esito = prossimaRiga(*c->socket, r);
        if (esito == EsitoRiga::kNessuna) return;
        if (esito == EsitoRiga::kTroppoLunga) {
          c->socket->abort();
          return;
        }
        riga(c, r.split(' '));
      }
    });
    connect(socket, &QLocalSocket::disconnected, this, [this, c] {
      clienti_.removeOne(c);
      // Deleted later, because disconnected can fire inside riga, while the reading loop above
      // still uses c and its socket.
      c->socket->deleteLater();
    });
  }
}

void SimulatedBluetooth::invia(Cliente* c, const QByteArray& riga) {
  if (c->socket->state() == QLocalSocket::ConnectedState) c->socket->write(riga + '\n');
}

// The timer's context is the client, so an action never runs after its Cliente is gone and can
// capture c. A client that leaves takes its pending work with it.
void SimulatedBluetooth::dopo(Cliente* c, int ms, std::function<void()> azione) {
  QTimer::singleShot(ms, c->contesto, std::move(azione));
}

SimulatedBluetooth::Periferica* SimulatedBluetooth::periferica(const QString& indirizzo) {
  if (indirizzo.compare(fascia_.indirizzo, Qt::CaseInsensitive) == 0) return &fascia_;
  if (indirizzo.compare(camera_.indirizzo, Qt::CaseInsensitive) == 0) return &camera_;
  return nullptr;
}

// Any word but "strap" means the camera, so esegui deals with "ble" before it calls this.
SimulatedBluetooth::Periferica* SimulatedBluetooth::periferica(const std::string& chi) {
  return chi == "strap" ? &fascia_ : &camera_;
}

// The first line only sets up the connection; an unknown type or a malformed LINK closes it. split
// gives at least one element, so p[0] exists even for an empty line.
void SimulatedBluetooth::riga(Cliente* c, const QList<QByteArray>& p) {
  if (c->tipo.isEmpty()) {
    c->tipo = p[0];
    if (c->tipo == "LINK") {
      QString indirizzo;
      if (p.size() != 3 || !BleSimProtocol::indirizzo(p[1], indirizzo)) {
        c->socket->abort();
        return;
      }
      // An unknown address is no error: the pointer is null and a CONNECT is never answered, as
      // for an absent device.
      c->periferica = periferica(indirizzo);
      c->casuale = p[2] == "1";
    } else if (c->tipo == "ADAPTER") {
      invia(c, QByteArray("ADDRESS ") + kIndirizzoAdattatore);
      if (camera_.accoppiata) invia(c, "STATE " + camera_.indirizzo.toLatin1() + " 1");
    } else if (c->tipo != "SCANNER") {
      c->socket->abort();
    }
    return;
  }
  if (c->tipo == "SCANNER") {
    if (p[0] == "START") avviaScansione(c);
    // A scan stopped by the client ends without FINISHED, which is sent only when the time runs
    // out.
    if (p[0] == "STOP") {
      c->scansione = false;
      if (c->periodico != nullptr) c->periodico->stop();
      if (c->fineScansione != nullptr) c->fineScansione->stop();
    }
  } else if (c->tipo == "LINK") {
    rigaLink(c, p);
  } else if (c->tipo == "ADAPTER") {
    rigaAdattatore(c, p);
  }
}

// The timers are made once and reused. The flag must be set before the direct call of annuncia,
// which otherwise sends nothing; that call spares the client the first second's wait. The duration
// is read here, so "ble scan" acts from the next START.
void SimulatedBluetooth::avviaScansione(Cliente* c) {
  if (c->periodico == nullptr) {
    c->periodico = new QTimer(c->contesto);
    connect(c->periodico, &QTimer::timeout, c->contesto, [this, c] { annuncia(c); });
    c->fineScansione = new QTimer(c->contesto);
    c->fineScansione->setSingleShot(true);
    connect(c->fineScansione, &QTimer::timeout, c->contesto, [this, c] {
      c->scansione = false;
      c->periodico->stop();
      invia(c, "FINISHED");
    });
  }
  c->scansione = true;
  annuncia(c);
  c->periodico->start(kPeriodoMs);
  c->fineScansione->start(scansioneMs_);
}

// Each present device advertises, again every second while the scan runs.
void SimulatedBluetooth::annuncia(Cliente* c) {
  if (!c->scansione) return;
  if (fascia_.presente)
    invia(c, rigaDevice({fascia_.indirizzo, true, {kServizioBattito}, fascia_.nomeAnnunciato}));
  if (camera_.presente)
    invia(c, rigaDevice({camera_.indirizzo, true, {kServizioComando}, camera_.nomeAnnunciato}));
}

// Turns devices a second into devices a tick: 2500 * 10 / 1000 is 25. The division drops
// fractions, and a rate below 100 gives 0, which is raised to 1 so that a slow flood still sends
// something.
void SimulatedBluetooth::inonda() {
  int quanti = inondazione_ * kPassoInondazioneMs / 1000;
  if (quanti == 0) quanti = 1;
  for (int i = 0; i < quanti; ++i) {
    const int n = prossimoInondazione_;
    prossimoInondazione_ = (prossimoInondazione_ + 1) % kDispositiviInondazione;
    const QByteArray riga =
        rigaDevice({indirizzoInondazione(n), n % 10 != 0, {}, "Device " + QByteArray::number(n)});
    for (Cliente* c : clienti_)
      if (c->scansione) invia(c, riga);
  }
}

void SimulatedBluetooth::rigaLink(Cliente* c, const QList<QByteArray>& p) {
  Periferica* d = c->periferica;
  const QByteArray& cosa = p[0];
  if (cosa == "CONNECT") {
    if (c->stato != Cliente::Stato::kScollegato) return;
    c->stato = Cliente::Stato::kInConnessione;
    // An absent device, or one asked for with the wrong address type, never
    // answers: the connection waits, as on the air.
    if (d != nullptr && d->presente && d->casuale == c->casuale) collega(c);
    return;
  }
  if (cosa == "DISCONNECT") {
    // Also cancels a link that is still waiting: a pending collega then finds another state and
    // does nothing.
    scollega(c, c->stato == Cliente::Stato::kCollegato);
    return;
  }
  if (c->stato != Cliente::Stato::kCollegato || d == nullptr) return;
  if (cosa == "SERVICES") {
    dopo(c, d->lentezzaMs, [this, c, d] {
      const bool fascia = d == &fascia_;
      for (const QBluetoothUuid& s : fascia ? QList<QBluetoothUuid>{kServizioBattito, kServizioBatteria}
                                            : QList<QBluetoothUuid>{kServizioComando, kServizioNome})
        invia(c, "SERVICE " + testo(s));
      invia(c, "SERVICESDONE");
    });
  } else if (cosa == "DETAILS" && p.size() == 2) {
    QBluetoothUuid servizio;
    if (!uuid(p[1], servizio)) return;
    // An entry is a characteristic with its value and its descriptors. The values are taken now,
    // before the delay, and a service not listed here gets no answer.
    QList<Caratteristica> caratteristiche;
    if (servizio == kServizioBattito)
      caratteristiche = {{kMisuraBattito, {}, {kConfigurazione}}, {kPosizioneSensore, QByteArray(1, 1), {}}};
    else if (servizio == kServizioBatteria)
      caratteristiche = {{kLivelloBatteria, QByteArray(1, 100), {}}};
    else if (servizio == kServizioComando)
      caratteristiche = {{kComando, {}, {}}, {kRichiesta, {}, {}}, {kRisposta, {}, {kConfigurazione}}};
    else if (servizio == kServizioNome)
      caratteristiche = {{kNome, d->nomeAnnunciato, {}}, {kNomeBis, {}, {}}};
    else
      return;
    dopo(c, d->lentezzaMs,
         [this, c, servizio, caratteristiche] { invia(c, rigaDettagli(servizio, caratteristiche)); });
  } else if (cosa == "DESCRIPTOR" && p.size() == 5) {
    QBluetoothUuid servizio, caratteristica;
    QByteArray valore;
    if (!uuid(p[1], servizio) || !uuid(p[2], caratteristica) || !daEsadecimale(p[4], valore)) return;
    const bool prima = c->notifiche;
    // In the client characteristic configuration 01 00 is a little-endian 1 and asks for
    // notifications; any other value turns them off here. The flag is kept for the camera too,
    // where rispondiStato needs it, but only the strap goes on to the timer.
    c->notifiche = valore == QByteArray::fromHex("0100");
    // A write that changes nothing ends here, so it neither logs again nor restarts the period
    // between beats.
    if (d != &fascia_ || caratteristica != kMisuraBattito || prima == c->notifiche) return;
    registra(d->nome, c->notifiche ? "notifications on" : "notifications off");
    if (c->periodico == nullptr) {
      c->periodico = new QTimer(c->contesto);
      connect(c->periodico, &QTimer::timeout, c->contesto, [this, c] { notificaBattito(c); });
    }
    if (c->notifiche)
      c->periodico->start(kPeriodoMs);
    else
      c->periodico->stop();
  } else if (cosa == "WRITE" && p.size() == 4 && d == &camera_) {
    QBluetoothUuid caratteristica;
    QByteArray valore;
    if (!uuid(p[2], caratteristica) || !daEsadecimale(p[3], valore)) return;
    if (caratteristica == kComando &&
        (valore == QByteArray::fromHex("03010101") || valore == QByteArray::fromHex("03010100"))) {
      camera_.registra = valore.at(3) == 1;
      registra("camera", camera_.registra ? "recording on" : "recording off");
    } else if (caratteristica == kRichiesta && valore == QByteArray::fromHex("03130a46")) {
      rispondiStato(c);
    }
  }
}

void SimulatedBluetooth::collega(Cliente* c) {
  Periferica* d = c->periferica;
  dopo(c, d->lentezzaMs, [this, c, d] {
    // The client may have given up or the device gone absent during the delay. In the second case
    // the state stays kInConnessione, so a later "present" tries again. With two calls pending,
    // the first connects and the second ends here.
    if (c->stato != Cliente::Stato::kInConnessione || !d->presente) return;
    c->stato = Cliente::Stato::kCollegato;
    c->notifiche = false;
    registra(d->nome, "connected");
    invia(c, "CONNECTED");
    // With 0 the link stays up; otherwise the one-shot timer drops it flapMs after the connection.
    if (d->flapMs <= 0) return;
    if (c->flap == nullptr) {
      c->flap = new QTimer(c->contesto);
      c->flap->setSingleShot(true);
      connect(c->flap, &QTimer::timeout, c->contesto, [this, c] { scollega(c, true); });
    }
    c->flap->start(d->flapMs);
  });
}

void SimulatedBluetooth::scollega(Cliente* c, bool avvisa) {
  // Noted before the state is overwritten: only a link that was up is logged and reported, so a
  // second call reports nothing.
  const bool collegato = c->stato == Cliente::Stato::kCollegato;
  c->stato = Cliente::Stato::kScollegato;
  c->notifiche = false;
  if (c->periodico != nullptr) c->periodico->stop();
  if (!collegato) return;
  if (c->periferica != nullptr) registra(c->periferica->nome, "disconnected");
  if (avvisa) invia(c, "DISCONNECTED");
}

// The conditions are tested at the tick and again after the delay, since the link can drop or the
// client switch off notifications in between. The rate is read at sending, so a new bpm shows even
// in a beat already waiting.
void SimulatedBluetooth::notificaBattito(Cliente* c) {
  if (fascia_.silenziosa || c->stato != Cliente::Stato::kCollegato || !c->notifiche) return;
  dopo(c, fascia_.lentezzaMs, [this, c] {
    if (c->stato != Cliente::Stato::kCollegato || !c->notifiche) return;
    ++fascia_.inviati;
    if (battitoInviato) battitoInviato();
    registra("strap", "beat " + std::to_string(fascia_.bpm));
    invia(c, "NOTIFY " + testo(kServizioBattito) + ' ' + testo(kMisuraBattito) + ' ' +
                 esadecimale(misura(fascia_.bpm)));
  });
}

void SimulatedBluetooth::rispondiStato(Cliente* c) {
  if (camera_.silenziosa || !c->notifiche) return;
  dopo(c, camera_.lentezzaMs, [this, c] {
    if (c->stato != Cliente::Stato::kCollegato || !c->notifiche) return;
    ++camera_.inviati;
    // Two values go into fixed places, the recording flag as the sixth byte and the battery as the
    // last: recording with 80 gives 08 13 00 0A 01 01 46 01 50 in hex.
    QByteArray risposta = QByteArray::fromHex("0813000a01");
    risposta += static_cast<char>(camera_.registra ? 1 : 0);
    risposta += QByteArray::fromHex("4601");
    risposta += static_cast<char>(camera_.batteria);
    invia(c, "NOTIFY " + testo(kServizioComando) + ' ' + testo(kRisposta) + ' ' + esadecimale(risposta));
  });
}

void SimulatedBluetooth::rigaAdattatore(Cliente* c, const QList<QByteArray>& p) {
  QString indirizzo;
  int pairing = 0;
  if (p[0] != "PAIR" || p.size() != 3 || !BleSimProtocol::indirizzo(p[1], indirizzo) ||
      !numero(p[2], pairing))
    return;
  accoppia(indirizzo, pairing, c);
}

// The outcome is decided after the wait, so a "pairing refuse" or "absent" given meanwhile still
// counts, and a client that leaves before then changes nothing.
void SimulatedBluetooth::accoppia(const QString& indirizzo, int pairing, Cliente* c) {
  Periferica* d = periferica(indirizzo);
  dopo(c, kAttesaPairingMs, [this, c, d, indirizzo, pairing] {
    const QString cartella =
        QString::fromStdString(root_) + "/var/lib/bluetooth/" + kIndirizzoAdattatore + "/" + indirizzo;
    // 0 removes the pairing, even for an address that is neither device: the folder goes and the
    // client still gets its answer.
    if (pairing == 0) {
      if (d != nullptr) d->accoppiata = false;
      QDir(cartella).removeRecursively();
      registra("adapter", "unpaired " + indirizzo.toStdString());
      invia(c, "PAIRED " + indirizzo.toLatin1() + " 0");
      statoAdattatori(indirizzo);
      return;
    }
    if (d == nullptr || !d->presente || !d->accettaPairing) {
      registra("adapter", "pairing refused " + indirizzo.toStdString());
      invia(c, "ERROR " + QByteArray::number(kErrorePairing));
      return;
    }
    d->accoppiata = true;
    QDir().mkpath(cartella);
    QFile info(cartella + "/info");
    if (info.open(QIODevice::WriteOnly)) info.write("[General]\nName=" + d->nomeAnnunciato + "\n");
    registra("adapter", "paired " + indirizzo.toStdString());
    invia(c, "PAIRED " + indirizzo.toLatin1() + " 1");
    statoAdattatori(indirizzo);
  });
}

// Goes to each ADAPTER connection, including one that asked for the change. An unknown address is
// reported as not paired.
void SimulatedBluetooth::statoAdattatori(const QString& indirizzo) {
  const Periferica* d = periferica(indirizzo);
  const QByteArray riga = "STATE " + indirizzo.toLatin1() + (d != nullptr && d->accoppiata ? " 1" : " 0");
  for (Cliente* c : clienti_)
    if (c->tipo == "ADAPTER") invia(c, riga);
}

void SimulatedBluetooth::esegui(const Comando& comando) {
  registra(comando.chi.c_str(), comando.cosa);
  if (comando.chi == "ble") {
    if (comando.cosa == "scan") scansioneMs_ = comando.valore * 1000;
    if (comando.cosa == "flood") {
      inondazione_ = comando.valore;
      if (inondazione_ > 0)
        timerInondazione_->start(kPassoInondazioneMs);
      else
        timerInondazione_->stop();
    }
    return;
  }
  Periferica* d = periferica(comando.chi);
  const std::string& cosa = comando.cosa;
  // Goes over a copy, because an action can end a connection and so change clienti_. Links are
  // matched by device, not by address, so they still belong to it after an "address" command.
  const auto suoiLink = [this, d](auto azione) {
    for (Cliente* c : QList<Cliente*>(clienti_))
      if (c->tipo == "LINK" && c->periferica == d) azione(c);
  };
  if (cosa == "present") {
    d->presente = true;
    suoiLink([this, d](Cliente* c) {
      if (c->stato == Cliente::Stato::kInConnessione && c->casuale == d->casuale) collega(c);
    });
  } else if (cosa == "absent") {
    // Links that are up are dropped; those still connecting stay as they are and wait for
    // "present".
    d->presente = false;
    suoiLink([this](Cliente* c) {
      if (c->stato == Cliente::Stato::kCollegato) scollega(c, true);
    });
  } else if (cosa == "drop") {
    // Unlike "absent", this leaves the device present, so the client can connect again.
    suoiLink([this](Cliente* c) {
      if (c->stato == Cliente::Stato::kCollegato) scollega(c, true);
    });
  } else if (cosa == "silent" || cosa == "talking") {
    d->silenziosa = cosa == "silent";
  } else if (cosa == "slow") {
    d->lentezzaMs = comando.valore;
  } else if (cosa == "flap") {
    // Read by collega when a link comes up, so a link already up keeps its old timing.
    d->flapMs = comando.valore;
  } else if (cosa == "name") {
    d->nomeAnnunciato = comando.testo;
  } else if (cosa == "address") {
    d->indirizzo = QString::fromLatin1(comando.testo).toUpper();
  } else if (cosa == "bpm") {
    d->bpm = comando.valore;
  } else if (cosa == "random") {
    d->casuale = comando.valore != 0;
  } else if (cosa == "battery") {
    d->batteria = comando.valore;
  } else if (cosa == "recording") {
    d->registra = comando.valore != 0;
  } else if (cosa == "paired") {
    d->accoppiata = comando.valore != 0;
    statoAdattatori(d->indirizzo);
  } else if (cosa == "pairing") {
    d->accettaPairing = comando.valore != 0;
  }
}
