/*
 * Runs the two CAN lines: shell commands set the interfaces' bitrates, a timer polls the Qt
 * devices, and the frames pass through one waiting queue per bus to the decoder. Nothing is read
 * until connettiDevice, or the second half of a restart, has set the connection flags. A restart
 * has two halves: riavviaCanBus or forzaRiavvioCan disconnects and schedules
 * riavviaCanBusParteDue, which rebuilds the interfaces and devices. numeroRiavvii_ carries over
 * from one half to the other whether the kernel modules are reloaded.
 */
#include "can/gestorecanbus.h"

#include <QCanBusDevice>
#include <QDebug>
#include <algorithm>

#include "can/CanSettings.h"
#include "core/CurrentModel.h"
#include "core/Edition.h"
#include "platform/CanBusAccess.h"
#include "platform/ShellCommand.h"

namespace {

// Code 2 and any unknown code give 500000, so an odd setting still yields a complete command.
const char* bitrate(int codice) {
  switch (codice) {
    case 0:
      return "125000";
    case 1:
      return "250000";
    case 3:
      return "1000000";
    default:
      return "500000";
  }
}

// The data logger only listens to the motorcycle's buses: its interfaces
// neither acknowledge nor send a frame.
std::string rigaBitrate(const char* interfaccia, int codice) {
  // With restart-ms the kernel brings the controller back by itself 100 ms after a bus-off.
  return std::string("ip link set up ") + interfaccia + " type can bitrate " + bitrate(codice) +
         " restart-ms 100" + (Edition::dataLogger ? " listen-only on" : "");
}

// The interfaces of line 1 and line 2: the data logger's harness brings the
// motorcycle's first bus to can1.
const char* const kInterfacciaLinea1 = Edition::dataLogger ? "can1" : "can0";
const char* const kInterfacciaLinea2 = Edition::dataLogger ? "can0" : "can1";

}  // namespace

gestorecanbus::gestorecanbus() : gestorecanbus(AmbienteCan::diSistema()) {}

gestorecanbus::gestorecanbus(AmbienteCan ambiente) : ambiente_(std::move(ambiente)) {
  // Counting from construction makes riavviaCanBus(false) refuse a restart during the first 5 s
  // too.
  ultimoRiavvioMs_ = ambiente_.adessoMs();
  // The first use after start-up: the presets (and the bitrates they bring)
  // follow the model before anything reads them.
  canSettings.allineaDefaultModello();
  // Bitrates and lists are prepared even when the plugin is missing: a later restart may find it,
  // and that path starts reading without building the lists.
  aggiornaFrequenza();
  creaElencoIndirizzi();
  if (!ambiente_.pluginPresente()) return;
  qDebug("CANBUS:Plugin can presente");
  pluginPresente_ = true;
  if (creaDevice())
    avviaLettura();
  else
    qDebug("ERROR:Errore creazione device can");
}

gestorecanbus::~gestorecanbus() = default;

void gestorecanbus::setModalitaBuffer() { decodificatore_.setModalitaBuffer(true); }

// The result is only logged and callers ignore it, so a failed command, such as removing a module
// that is not loaded, does not stop the sequence.
int gestorecanbus::esegui(const std::string& riga) {
  const int esito = ShellCommand::run(riga);
  qDebug("CANBUS: \"%s\" esito %d", riga.c_str(), esito);
  return esito;
}

// Both interfaces must be down already; both callers see to that first.
void gestorecanbus::impostaBitrate() {
  esegui(rigaBitrate(kInterfacciaLinea1, canSettings.getTipoCanale(0)));
  esegui(rigaBitrate(kInterfacciaLinea2, canSettings.getFrequenza(0)));
  qDebug("CANBUS:Aggiorno frequenza can bus");
}

void gestorecanbus::aggiornaFrequenza() {
  canSettings.allineaDefaultModello();
  // The kernel refuses a new bitrate on an interface that is up.
  esegui("ip link set down can0 ");
  esegui("ip link set down can1 ");
  impostaBitrate();
}

void gestorecanbus::connettiDevice() {
  qDebug("CANBUS:Connessione device");
  connessioneDevice1_ = device_ != nullptr && device_->connectDevice();
  connessioneDevice2_ = device2_ != nullptr && device2_->connectDevice();
}

// Returns false when either device is missing, though one that was created is kept. Parenting to
// this object lets Qt delete the devices with it, so the destructor needs no code.
bool gestorecanbus::creaDevice() {
  delete device_;
  delete device2_;
  device_ = ambiente_.creaDevice(QString::fromLatin1(kInterfacciaLinea1));
  device2_ = ambiente_.creaDevice(QString::fromLatin1(kInterfacciaLinea2));
  for (QCanBusDevice* d : {device_, device2_})
    if (d != nullptr) d->setParent(this);
  return device_ != nullptr && device2_ != nullptr;
}

void gestorecanbus::avviaLettura() {
  timer_ = new QTimer(this);
  connect(timer_, &QTimer::timeout, this, &gestorecanbus::leggiCan);
  timer_->start(kPeriodoLetturaMs);
  letturaAvviata_ = true;
}

void gestorecanbus::leggiCan() {
  if (connessioneDevice1_) leggiFrame(1);
  if (connessioneDevice2_) leggiFrame(2);
}

void gestorecanbus::leggiFrame(int numeroCan) {
  QCanBusDevice* device = numeroCan == 1 ? device_ : device2_;
  std::deque<CanFrame>& attesa = inAttesa_[indice(numeroCan)];
  if (device != nullptr && device->framesAvailable() > 0) {
    // All at once: taking frames one by one from the device's buffer costs
    // a copy of the rest for each.
    QVector<QCanBusFrame> frames = device->readAllFrames();
    CanBusAccess::receivedFrames(frames);
    for (const QCanBusFrame& frame : qAsConst(frames)) attesa.push_back(daQCanBusFrame(frame));
  }
  if (attesa.empty()) return;
  // The rest waits for the next read: of 30000 queued frames, 25000 are taken now and 5000 stay,
  // in order.
  const std::size_t numero = std::min<std::size_t>(attesa.size(), kMaxFramePerLettura);
  lettura_.clear();
  bool traffico = false;
  for (std::size_t i = 0; i < numero; ++i) {
    const CanFrame& frame = attesa.front();
    // Error frames are counted apart: a bus at the wrong bitrate carries
    // nothing else and must not pass for a working one.
    if (frame.tipo == CanFrame::Tipo::Errore) {
      ++errori_[indice(numeroCan)];
    } else {
      ++ricevuti_[indice(numeroCan)];
      traffico = traffico || frame.traffico();
      lettura_.push_back(frame);
    }
    attesa.pop_front();
  }
  if (traffico) {
    if (numeroCan == 1) {
      canFunzionante_ = true;
      can1Connesso_ = true;
    } else {
      can2Connesso_ = true;
    }
  }
  // The batch goes over whole and modifiable because buffered mode compares its frames with each
  // other and rewrites their times.
  decodificatore_.elaboraLettura(lettura_, numeroCan);
}

// Reading first puts frames that arrived since the last poll into this period; a backlog beyond
// one read's limit falls into a later one.
std::vector<DatiTempoT*>* gestorecanbus::getElencoPacchetti() {
  leggiCan();
  return decodificatore_.prendiElencoPacchetti();
}

void gestorecanbus::creaElencoIndirizzi() {
  qDebug("CANBUS: ricostruisco la lista degli indirizzi can");
  canFunzionante_ = false;
  canSettings.allineaDefaultModello();
  decodificatore_.costruisciElenchi(canSettings.decoderConfiguration());
}

void gestorecanbus::resetConnessioneCan() {
  can1Connesso_ = false;
  can2Connesso_ = false;
}

// Leaves the connection flags alone: riavviaCanBus reads connessioneDevice1_ afterwards to choose
// error 3.
void gestorecanbus::disconnettiDevice() {
  const struct {
    QCanBusDevice* device;
    const char* esistente;
    const char* disconnetto;
  } devices[] = {{device_, "CANBUS:Device esistente", "CANBUS: disconnetto device"},
                 {device2_, "CANBUS:Device2 esistente", "CANBUS: disconnetto device2"}};
  for (const auto& d : devices) {
    if (d.device == nullptr) continue;
    qDebug("%s", d.esistente);
    const QCanBusDevice::CanBusDeviceState stato = d.device->state();
    if (stato == QCanBusDevice::ConnectingState || stato == QCanBusDevice::ConnectedState) {
      qDebug("%s", d.disconnetto);
      d.device->disconnectDevice();
    }
  }
}

void gestorecanbus::riavviaCanBus(bool emetti) {
  if (CurrentModel::code() == 50) return;
  const std::int64_t adesso = ambiente_.adessoMs();
  // With emetti false, a call less than 5000 ms after the last accepted one is dropped: after a
  // restart at 10000, 14999 is refused and 15000 accepted.
  if (!emetti && adesso - ultimoRiavvioMs_ < kIntervalloRiavvioMs) return;
  ultimoRiavvioMs_ = adesso;
  qDebug("CANBUS:Inizio procedura riavvio can");
  disconnettiDevice();
  if (device_ == nullptr || device2_ == nullptr)
    errore_ = 2;
  else if (!connessioneDevice1_)
    errore_ = 3;
  emettiRiavvio_ = emetti;
  ++numeroRiavvii_;
  // The count is already raised, so the first restart waits 10 ms and later ones 1000 ms, until
  // resetRiavvii or forzaRiavvioCan zeroes it.
  ambiente_.dopo(numeroRiavvii_ == 1 ? kRitardoPrimoRiavvioMs : kRitardoRiavvioMs, this,
                 [this] { riavviaCanBusParteDue(); });
}

void gestorecanbus::forzaRiavvioCan() {
  qDebug("CANBUS:Inizio procedura riavvio can forzata");
  disconnettiDevice();
  // Zero makes the second half skip the module reload, and the next riavviaCanBus counts as the
  // first again.
  numeroRiavvii_ = 0;
  ambiente_.dopo(kRitardoPrimoRiavvioMs, this, [this] { riavviaCanBusParteDue(); });
}

void gestorecanbus::riavviaCanBusParteDue() {
  qDebug("CANBUS: riavvio can bus, metto down i can");
  esegui("ip link set down can0 ");
  esegui("ip link set down can1 ");
  if (numeroRiavvii_ > 1) {
    qDebug("CANBUS: Smonto i moduli");
    // Dependents go before what they use: can_raw needs can, flexcan needs can_dev. The two
    // modprobe calls bring those back as dependencies.
    for (const char* riga : {"rmmod can_raw ", "rmmod can ", "rmmod flexcan ", "rmmod can_dev "})
      esegui(riga);
    qDebug("CANBUS: Rimonto i moduli can_raw  e flexcan");
    esegui("modprobe flexcan ");
    esegui("modprobe can_raw ");
  }
  // The interfaces are down already.
  impostaBitrate();

  const char* connessione = "CANBUS:Connessione device in modalita riavvio con plugin esistente";
  const char* erroreCreazione = "ERROR:Errore creazione device can in modalita riavvio con plugin esistente";
  if (!pluginPresente_) {
    errore_ = 1;
    pluginPresente_ = ambiente_.pluginPresente();
    connessione = "CANBUS:Connessione device in modalita riavvio";
    erroreCreazione = "ERROR:Errore creazione device can in modalita riavvio";
  }
  if (pluginPresente_) {
    if (creaDevice()) {
      qDebug("%s", connessione);
      connessioneDevice1_ = device_->connectDevice();
      connessioneDevice2_ = device2_->connectDevice();
      // The timer survives a change of devices; a second one would poll twice per period.
      if (!letturaAvviata_) avviaLettura();
    } else {
      qDebug("%s", erroreCreazione);
      // creaDevice has deleted the old devices, so leggiCan must stop treating the lines as
      // connected.
      connessioneDevice1_ = false;
      connessioneDevice2_ = false;
    }
  }
  if (emettiRiavvio_) emit CanBusRiavviato(errore_);
  qDebug("CANBUS: fine procedura riavvio, azzero variabile");
}
