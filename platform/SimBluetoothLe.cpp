/*
 * Plays the Bluetooth LE scanner, link and adapter by exchanging lines of text with the simulator
 * over a local socket. Each of these objects owns one connection, which introduces itself with a
 * first line, splits what comes back at the blanks and hands the words to the owner, whose handler
 * updates its state and emits the matching signal. Services have no connection of their own: they
 * send through their link, and the link passes details and notifications back to them by UUID. The
 * order matters: connect, discover the services, create a service object, then discover its
 * details before its values can be read or written.
 */
#include "platform/SimBluetoothLe.h"

#include <QBluetoothAddress>
#include <QLocalSocket>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <functional>
#include <utility>

#include "platform/BleAdapter.h"
#include "platform/BleLink.h"
#include "platform/BleScanner.h"
#include "platform/BleService.h"
#include "platform/BleSimProtocol.h"

using namespace BleSimProtocol;

namespace {

// One connection to the simulator: the first line says what it stands for,
// the lines that come back go to riga, its end to persa. Lines written
// before the socket is up wait for it.
class Connessione : public QObject {
 public:
  using Riga = std::function<void(const QList<QByteArray>&)>;

  Connessione(QByteArray presentazione, Riga riga, std::function<void()> persa, QObject* parent)
      : QObject(parent),
        socket_(new QLocalSocket(this)),
        presentazione_(std::move(presentazione)),
        riga_(std::move(riga)),
        persa_(std::move(persa)) {
    // The lines queued while connecting go out in the order they were given; the introduction is
    // among the first because apri queues it before its caller can send anything.
    connect(socket_, &QLocalSocket::connected, this, [this] {
      for (const QByteArray& r : inAttesa_) socket_->write(r);
      inAttesa_.clear();
    });
    connect(socket_, &QLocalSocket::readyRead, this, [this] { leggi(); });
    connect(socket_, &QLocalSocket::disconnected, this, [this] { chiusa(); });
    connect(socket_, &QLocalSocket::errorOccurred, this, [this] {
      // Not every socket error ends the connection, so one counts as the end only when it leaves
      // the socket unconnected.
      if (socket_->state() == QLocalSocket::UnconnectedState) chiusa();
    });
  }

  // Opens the socket when it is not; false when it cannot be.
  bool apri() {
    // Callers may call this before each request: a socket that is connecting or connected is left
    // as it is and no second introduction is sent.
    if (socket_->state() != QLocalSocket::UnconnectedState) return true;
    // Lines left over from an attempt that failed must not reach the next connection, and its end
    // must be reportable again. Both are reset before connectToServer, since that call can already
    // fail and signal before it returns.
    inAttesa_.clear();
    chiusaSegnalata_ = false;
    socket_->connectToServer(kNodo.qstr());
    if (socket_->state() == QLocalSocket::UnconnectedState) return false;
    // If the socket connected within the call this is written at once, otherwise it waits in
    // inAttesa_; either way it is ahead of whatever the owner sends next.
    invia(presentazione_);
    return true;
  }
  bool aperta() const { return socket_->state() != QLocalSocket::UnconnectedState; }

  // Writes when connected and queues while connecting. In the other states the line is dropped
  // without a report, so owners call apri first.
  void invia(const QByteArray& riga) {
    if (socket_->state() == QLocalSocket::ConnectedState)
      socket_->write(riga + '\n');
    else if (socket_->state() == QLocalSocket::ConnectingState)
      inAttesa_.append(riga + '\n');
  }

 private:
  void leggi() {
    QByteArray r;
    // One readyRead can stand for several lines, so reading goes on until no whole line is left.
    for (;;) {
      const EsitoRiga esito = prossimaRiga(*socket_, r);
      if (esito == EsitoRiga::kNessuna) return;
      // A line over the limit ends the connection at once; nothing after it is read.
      if (esito == EsitoRiga::kTroppoLunga) {
        socket_->abort();
        return;
      }
      riga_(r.split(' '));
      // The handler emits signals, and a slot may have led to the socket being closed, so the
      // state is checked again before the next line is read.
      if (socket_->state() != QLocalSocket::ConnectedState) return;
    }
  }
  void chiusa() {
    // One end can come both as an error and as a disconnection. The flag lets only the first
    // through, so persa_ runs once for each opening.
    if (chiusaSegnalata_) return;
    chiusaSegnalata_ = true;
    persa_();
  }

  QLocalSocket* socket_;
  QByteArray presentazione_;
  Riga riga_;
  std::function<void()> persa_;
  QByteArrayList inAttesa_;
  bool chiusaSegnalata_ = false;
};

// Reports asked for inside a call come from the event loop, as Qt's do.
template <typename F>
void dopo(QObject* oggetto, F azione) {
  // A zero timer fires after the current call has returned to the event loop. With oggetto as its
  // context it does not fire at all if oggetto is destroyed first.
  QTimer::singleShot(0, oggetto, std::move(azione));
}

// Runs one scan at a time: attiva_ is true from start until the simulator finishes, an error
// comes, stop is called or the connection is lost. The connection stays open between scans, so a
// later start usually only sends START.
class Scanner final : public BleScanner {
 public:
  explicit Scanner(QObject* parent)
      : BleScanner(parent),
        connessione_(new Connessione(
            "SCANNER", [this](const QList<QByteArray>& p) { riga(p); }, [this] { persa(); }, this)) {}

  void start() override {
    if (attiva_) return;
    if (!connessione_->apri()) {
      dopo(this, [this] { emit error(QBluetoothDeviceDiscoveryAgent::InputOutputError); });
      return;
    }
    // Set only after apri has succeeded. If the attempt fails inside apri, persa finds no active
    // scan and stays silent, so the deferred error is the only one reported.
    attiva_ = true;
    // A device is reported once a scan, not once for the life of the scanner, so a new scan starts
    // with none seen.
    visti_.clear();
    connessione_->invia("START");
  }
  void stop() override {
    if (!attiva_) return;
    // From here on DEVICE and FINISHED lines still on their way are ignored, and stop itself emits
    // no finished.
    attiva_ = false;
    connessione_->invia("STOP");
  }
  bool isActive() const override { return attiva_; }

 private:
  void riga(const QList<QByteArray>& p) {
    // p[0] is there even for an empty line, as split gives at least one element.
    if (p[0] == "DEVICE") {
      Annuncio a;
      // One report a device a scan, as Qt Bluetooth gives them.
      if (!attiva_ || !leggiDevice(p, a) || visti_.contains(a.indirizzo)) return;
      visti_.insert(a.indirizzo);
      QBluetoothDeviceInfo info(QBluetoothAddress(a.indirizzo), QString::fromUtf8(a.nome), 0);
      info.setCoreConfigurations(a.lowEnergy ? QBluetoothDeviceInfo::LowEnergyCoreConfiguration
                                             : QBluetoothDeviceInfo::BaseRateCoreConfiguration);
      info.setServiceUuids(a.servizi);
      emit deviceDiscovered(BluetoothLe::conNomePulito(info));
    } else if (p[0] == "FINISHED" && attiva_) {
      // Cleared before the signal, so that a slot which starts a new scan from it is not turned
      // away by start.
      attiva_ = false;
      emit finished();
    } else if (p[0] == "ERROR" && p.size() == 2) {
      int codice = 0;
      // A code that is not a number drops the whole line and the scan goes on.
      if (!numero(p[1], codice)) return;
      attiva_ = false;
      emit error(static_cast<QBluetoothDeviceDiscoveryAgent::Error>(codice));
    }
  }
  void persa() {
    // Losing the connection between scans is not an error; the next start opens it again.
    if (!attiva_) return;
    attiva_ = false;
    emit error(QBluetoothDeviceDiscoveryAgent::InputOutputError);
  }

  Connessione* connessione_;
  bool attiva_ = false;
  QSet<QString> visti_;
};

class Link;

// Keeps a local copy of one service's characteristics, filled by discoverDetails and its answer.
// The state goes from DiscoveryRequired to DiscoveringServices to ServiceDiscovered, and becomes
// InvalidService for good when the link ends.
class Service final : public BleService {
 public:
  Service(Link* link, const QBluetoothUuid& uuid, QObject* parent);

  QLowEnergyService::ServiceState state() const override { return stato_; }
  void discoverDetails() override;
  QList<QBluetoothUuid> characteristics() const override {
    QList<QBluetoothUuid> uuid;
    for (const Caratteristica& c : caratteristiche_) uuid.append(c.uuid);
    return uuid;
  }
  bool hasCharacteristic(const QBluetoothUuid& c) const override { return trova(c) != nullptr; }
  bool hasDescriptor(const QBluetoothUuid& c, const QBluetoothUuid& d) const override {
    const Caratteristica* caratteristica = trova(c);
    return caratteristica != nullptr && caratteristica->descrittori.contains(d);
  }
  // Answers from the local copy without asking the simulator: the last value from the details, a
  // notification or a write of our own. An unknown characteristic gives an empty value, the same
  // as one that holds nothing.
  QByteArray value(const QBluetoothUuid& c) const override {
    const Caratteristica* caratteristica = trova(c);
    return caratteristica == nullptr ? QByteArray() : caratteristica->valore;
  }
  void writeCharacteristic(const QBluetoothUuid& c, const QByteArray& valore) override;
  void writeDescriptor(const QBluetoothUuid& c, const QBluetoothUuid& d, const QByteArray& valore) override;

  const QBluetoothUuid& uuid() const { return uuid_; }
  void dettagli(const QList<Caratteristica>& caratteristiche) {
    // The link hands the details to each service object with this UUID. Only those waiting for
    // them take them, so one already discovered keeps its current values.
    if (stato_ != QLowEnergyService::DiscoveringServices) return;
    caratteristiche_ = caratteristiche;
    stato_ = QLowEnergyService::ServiceDiscovered;
    emit stateChanged(stato_);
  }
  void notifica(const QBluetoothUuid& c, const QByteArray& valore) {
    Caratteristica* caratteristica = trova(c);
    if (caratteristica == nullptr) return;
    // Stored before the signal, so a slot that calls value() reads the new bytes. A notification
    // that comes before the details finds no characteristic and is dropped above.
    caratteristica->valore = valore;
    emit characteristicChanged(c, valore);
  }
  // The link went: nothing more to discover, read or write.
  void persa() {
    link_.clear();
    stato_ = QLowEnergyService::InvalidService;
  }

 private:
  Caratteristica* trova(const QBluetoothUuid& c) {
    for (Caratteristica& caratteristica : caratteristiche_)
      if (caratteristica.uuid == c) return &caratteristica;
    return nullptr;
  }
  const Caratteristica* trova(const QBluetoothUuid& c) const { return const_cast<Service*>(this)->trova(c); }

  // The service belongs to the parent the caller chose and may outlive the link; the pointer then
  // becomes null and the requests do nothing.
  QPointer<Link> link_;
  QBluetoothUuid uuid_;
  QLowEnergyService::ServiceState stato_ = QLowEnergyService::DiscoveryRequired;
  QList<Caratteristica> caratteristiche_;
};

// Moves from kScollegato to kInConnessione when asked to connect, and to kCollegato when the
// simulator answers CONNECTED. The socket stays open when the link ends, so the same object can
// connect again.
class Link final : public BleLink {
 public:
  Link(const QBluetoothDeviceInfo& device, QObject* parent)
      : BleLink(parent), indirizzo_(device.address().toString()) {}

  // Takes effect only before the first connectToDevice, because the flag goes into the
  // introduction line and that is built once.
  void setRandomAddress() override { casuale_ = true; }
  void connectToDevice() override {
    if (stato_ != Stato::kScollegato) return;
    // The introduction is the device address followed by 1 for a random address or 0 for a public
    // one; reconnecting sends the same line again if the socket had closed.
    if (connessione_ == nullptr)
      connessione_ = new Connessione(
          "LINK " + indirizzo_.toLatin1() + (casuale_ ? " 1" : " 0"),
          [this](const QList<QByteArray>& p) { riga(p); }, [this] { persa(); }, this);
    if (!connessione_->apri()) {
      dopo(this, [this] { emit error(QLowEnergyController::InvalidBluetoothAdapterError); });
      return;
    }
    // Set after apri, so that a failure inside it finds the link still down and persa emits
    // nothing besides the deferred error.
    stato_ = Stato::kInConnessione;
    connessione_->invia("CONNECT");
  }
  void disconnectFromDevice() override {
    if (stato_ == Stato::kScollegato) return;
    // Only a link that was up reports its end.
    if (stato_ == Stato::kInConnessione) stato_ = Stato::kScollegato;
    // A link that was up stays kCollegato until DISCONNECTED comes back, and only then are its
    // services closed and disconnected emitted. For an attempt given up the state is already
    // kScollegato, so a CONNECTED that crosses this line is ignored.
    connessione_->invia("DISCONNECT");
  }
  void discoverServices() override {
    if (stato_ != Stato::kCollegato) return;
    // Emptied so that a repeated discovery reports each service again; until it does,
    // createService answers null for it.
    servizi_.clear();
    connessione_->invia("SERVICES");
  }
  BleService* createService(const QBluetoothUuid& service, QObject* parent) override {
    if (!servizi_.contains(service)) return nullptr;
    auto* servizio = new Service(this, service, parent);
    // The link keeps only a weak pointer for passing lines on; the object belongs to its parent.
    oggetti_.append(servizio);
    return servizio;
  }

  void invia(const QByteArray& riga) {
    // Requests from services pass through here and are dropped unless the link is up.
    if (stato_ == Stato::kCollegato) connessione_->invia(riga);
  }

 private:
  enum class Stato { kScollegato, kInConnessione, kCollegato };

  void riga(const QList<QByteArray>& p) {
    const QByteArray& cosa = p[0];
    if (cosa == "CONNECTED" && stato_ == Stato::kInConnessione) {
      stato_ = Stato::kCollegato;
      emit connected();
    } else if (cosa == "DISCONNECTED" && stato_ == Stato::kCollegato) {
      // The state is reset and the services are invalidated before the signal, so a slot sees the
      // link as down and may connect again from there.
      chiudi();
      emit disconnected();
    } else if (cosa == "ERROR" && p.size() == 2) {
      int codice = 0;
      if (!numero(p[1], codice)) return;
      // Remembered because chiudi resets the state. An error on a link that was up is followed by
      // disconnected, one during the attempt comes alone.
      const bool collegato = stato_ == Stato::kCollegato;
      chiudi();
      emit error(static_cast<QLowEnergyController::Error>(codice));
      if (collegato) emit disconnected();
    } else if (stato_ != Stato::kCollegato) {
      // The lines below have a meaning only on a link that is up; late ones end here.
      return;
    } else if (cosa == "SERVICE" && p.size() == 2) {
      QBluetoothUuid u;
      // A service listed twice is reported once.
      if (!uuid(p[1], u) || servizi_.contains(u)) return;
      servizi_.append(u);
      emit serviceDiscovered(u);
    } else if (cosa == "SERVICESDONE") {
      emit discoveryFinished();
    } else if (cosa == "DETAILS") {
      QBluetoothUuid servizio;
      QList<Caratteristica> caratteristiche;
      if (!leggiDettagli(p, servizio, caratteristiche)) return;
      // Several objects may stand for the same service, and those already destroyed have become
      // null.
      for (const QPointer<Service>& s : oggetti_)
        if (s && s->uuid() == servizio) s->dettagli(caratteristiche);
    } else if (cosa == "NOTIFY" && p.size() == 4) {
      QBluetoothUuid servizio, caratteristica;
      QByteArray valore;
      // Both UUIDs and the value must be readable before a service is touched, so a malformed line
      // changes nothing.
      if (!uuid(p[1], servizio) || !uuid(p[2], caratteristica) || !daEsadecimale(p[3], valore)) return;
      for (const QPointer<Service>& s : oggetti_)
        if (s && s->uuid() == servizio) s->notifica(caratteristica, valore);
    }
  }
  // The simulator went away: a link that was up is down, one that was
  // coming finds no adapter.
  void persa() {
    const Stato stato = stato_;
    chiudi();
    if (stato == Stato::kCollegato) emit disconnected();
    if (stato == Stato::kInConnessione) emit error(QLowEnergyController::InvalidBluetoothAdapterError);
  }
  // Ends the service objects together with the link. After a reconnection they stay invalid: the
  // services must be discovered again and new objects created.
  void chiudi() {
    stato_ = Stato::kScollegato;
    servizi_.clear();
    for (const QPointer<Service>& s : oggetti_)
      if (s) s->persa();
    oggetti_.clear();
  }

  QString indirizzo_;
  bool casuale_ = false;
  Stato stato_ = Stato::kScollegato;
  Connessione* connessione_ = nullptr;
  QList<QBluetoothUuid> servizi_;
  QList<QPointer<Service>> oggetti_;
};

Service::Service(Link* link, const QBluetoothUuid& uuid, QObject* parent)
    : BleService(parent), link_(link), uuid_(uuid) {}

void Service::discoverDetails() {
  // Only the first call sends the request; the state has moved on by the second.
  if (!link_ || stato_ != QLowEnergyService::DiscoveryRequired) return;
  stato_ = QLowEnergyService::DiscoveringServices;
  link_->invia("DETAILS " + testo(uuid_));
}

void Service::writeCharacteristic(const QBluetoothUuid& c, const QByteArray& valore) {
  Caratteristica* caratteristica = trova(c);
  if (!link_ || caratteristica == nullptr) return;
  // The copy takes the new value at once, without waiting for an answer, so value() returns what
  // was just written.
  caratteristica->valore = valore;
  link_->invia("WRITE " + testo(uuid_) + ' ' + testo(c) + ' ' + esadecimale(valore));
}

void Service::writeDescriptor(const QBluetoothUuid& c, const QBluetoothUuid& d, const QByteArray& valore) {
  // Only a descriptor listed in the details is written, and its value is not kept here.
  if (!link_ || !hasDescriptor(c, d)) return;
  link_->invia("DESCRIPTOR " + testo(uuid_) + ' ' + testo(c) + ' ' + testo(d) + ' ' + esadecimale(valore));
}

// Answers address and pairing questions from what the simulator has told it so far. Until then a
// device counts as Unpaired.
class Adapter final : public BleAdapter {
 public:
  explicit Adapter(QObject* parent)
      : BleAdapter(parent),
        connessione_(new Connessione(
            "ADAPTER", [this](const QList<QByteArray>& p) { riga(p); }, [] {}, this)) {
    // Opened at construction so that the address and pairing states can arrive before they are
    // asked for. A failure is not reported here; requestPairing tries again.
    connessione_->apri();
  }

  QString address() const override { return indirizzo_; }
  QBluetoothLocalDevice::Pairing pairingStatus(const QBluetoothAddress& device) const override {
    return accoppiati_.value(device.toString(), QBluetoothLocalDevice::Unpaired);
  }
  void requestPairing(const QBluetoothAddress& device, QBluetoothLocalDevice::Pairing pairing) override {
    if (!connessione_->apri()) {
      dopo(this, [this] { emit error(QBluetoothLocalDevice::PairingError); });
      return;
    }
    // Only the request goes out here; the outcome comes back later as a PAIRED or ERROR line.
    connessione_->invia("PAIR " + device.toString().toLatin1() + ' ' + QByteArray::number(int(pairing)));
  }

 private:
  void riga(const QList<QByteArray>& p) {
    QString indirizzo;
    int valore = 0;
    if (p[0] == "ADDRESS" && p.size() == 2 && BleSimProtocol::indirizzo(p[1], indirizzo)) {
      indirizzo_ = indirizzo;
    } else if ((p[0] == "STATE" || p[0] == "PAIRED") && p.size() == 3 &&
               BleSimProtocol::indirizzo(p[1], indirizzo) && numero(p[2], valore) && valore >= 0 &&
               valore <= QBluetoothLocalDevice::AuthorizedPaired) {
      // The range test above lets through only 0 to 2, Unpaired to AuthorizedPaired, so the cast
      // gives a real value; a 3 is ignored.
      const auto pairing = static_cast<QBluetoothLocalDevice::Pairing>(valore);
      // pairingStatus looks the device up by QBluetoothAddress::toString, so the key must have
      // that same form.
      accoppiati_.insert(indirizzo, pairing);
      // STATE only updates the known state, while PAIRED also answers a request and so emits the
      // signal.
      if (p[0] == "PAIRED") emit pairingFinished(QBluetoothAddress(indirizzo), pairing);
    } else if (p[0] == "ERROR" && p.size() == 2 && numero(p[1], valore)) {
      emit error(static_cast<QBluetoothLocalDevice::Error>(valore));
    }
  }

  Connessione* connessione_;
  QString indirizzo_ = QStringLiteral("00:00:00:00:00:00");
  QMap<QString, QBluetoothLocalDevice::Pairing> accoppiati_;
};

}  // namespace

BleScanner* SimBluetoothLe::creaScanner(QObject* parent) { return new Scanner(parent); }

BleLink* SimBluetoothLe::creaLink(const QBluetoothDeviceInfo& device, QObject* parent) {
  return new Link(device, parent);
}

BleAdapter* SimBluetoothLe::creaAdapter(QObject* parent) { return new Adapter(parent); }
