/*
 * Holds the link to one heart-rate strap and turns its notifications into beats. A connection runs
 * through creaControllore, deviceConnected, serviceScanDone, serviceStateChanged and then
 * updateHeartRateValue, each step started by a signal of the link or of its service. Two timers
 * watch over it: controllaConnessione acts while no link is up, controllaRicezioneBattiti while
 * one is. Both compare the clock with shared time marks, which the connection steps move forward,
 * and m_attiva gates their work. inizializzaClasse has to run first, because it creates the
 * scanner and the timers.
 */
#include "peripherals/bluetooth/HeartRate.h"

#include <QBluetoothAddress>
#include <QDebug>
#include <QTime>
#include <QTimer>
#include <optional>
#include <string>
#include <utility>

#include "core/AcquisitionSettings.h"
#include "peripherals/bluetooth/HeartRateMeasurement.h"
#include "platform/BleLink.h"
#include "platform/BleScanner.h"
#include "platform/BleService.h"

namespace {

const QString kNessunIndirizzo = QStringLiteral("00:00:00:00:00:00");
const QBluetoothUuid kServizioBattito(QBluetoothUuid::HeartRate);
const QBluetoothUuid kMisuraBattito(QBluetoothUuid::HeartRateMeasurement);
const QBluetoothUuid kConfigurazioneClient(QBluetoothUuid::ClientCharacteristicConfiguration);
const QByteArray kAbilitaNotifiche = QByteArray::fromHex("0100");

// The time of day for the log lines.
int msDelGiorno() { return QTime::currentTime().msecsSinceStartOfDay(); }

// The zero address stands for no strap chosen; conIndirizzo tests for it, so an empty setting
// leads to no link attempt.
QString indirizzoFascia() {
  const QString indirizzo =
      StrapClientAccess::parteIndirizzo(QString::fromStdString(acquisitionSettings.getNomeBt()));
  return indirizzo.isEmpty() ? kNessunIndirizzo : indirizzo;
}

}  // namespace

// Creates no timer or scanner here: a QTimer must be started in the thread its object lives in, so
// that waits for inizializzaClasse, after the move.
HeartRate::HeartRate(BluetoothLe& ble, MonotonicMs orologio) : m_ble(ble), m_orologio(std::move(orologio)) {}

bool HeartRate::conIndirizzo() const { return !m_indirizzo.startsWith(kNessunIndirizzo); }

// The comparison is strict: with a mark at 1000 and a duration of 5000 it is false at 6000 and
// true from 6001.
bool HeartRate::passato(std::int64_t segno, std::int64_t durata) const {
  return segno + durata < m_orologio();
}

void HeartRate::inizializzaClasse() {
  m_deviceInfo = QBluetoothDeviceInfo();
  m_servizioTrovato = false;
  m_controller = nullptr;
  m_service = nullptr;
  m_indirizzo = kNessunIndirizzo;
  m_discoveryAgent = m_ble.creaScanner(this);
  m_discoveryAgent->stop();
  connect(m_discoveryAgent, &BleScanner::deviceDiscovered, this, &HeartRate::addDevice);
  connect(m_discoveryAgent, &BleScanner::error, this, &HeartRate::deviceScanError);
  connect(m_discoveryAgent, &BleScanner::finished, this, &HeartRate::scanFinished);
  m_tipoFascia = acquisitionSettings.getTipoFasciaBT();
  m_attiva = m_connessa = m_goproConnessa = m_sospesa = false;
  // Every mark starts at the present, so the 5 s, 15 s and 60 s limits count from here and not
  // from zero, which could trip them on the first tick.
  const std::int64_t adesso = m_orologio();
  m_ultimaAttivita = m_ultimoBattito = m_ultimoControllore = m_ultimoRiavvio = adesso;
  m_msConnessione = 0;
  m_controlloBattitiAttivo = m_attesaRiavvio = m_ricercaRichiesta = false;
  m_timerBattiti = new QTimer(this);
  // Single shot: controllaRicezioneBattiti rearms it itself while the link is up, and lets it
  // lapse otherwise.
  m_timerBattiti->setSingleShot(true);
  m_timerBattiti->setInterval(kPeriodoMs);
  connect(m_timerBattiti, &QTimer::timeout, this, &HeartRate::controllaRicezioneBattiti);
  m_timer = new QTimer(this);
  connect(m_timer, &QTimer::timeout, this, &HeartRate::controllaConnessione);
  m_timer->start(kPeriodoMs);
}

void HeartRate::attivaConnessione(bool attiva) {
  if (m_discoveryAgent == nullptr) return;
  if (attiva) {
    if (m_attiva) return;
    m_connessa = false;
    // Set before connectToFasciaInMemoria, which returns at once while the connection is off.
    m_attiva = true;
    m_ultimaAttivita = m_ultimoBattito = m_orologio();
    connectToFasciaInMemoria();
    m_discoveryAgent->start();
    emit ricercaAttiva(true);
    return;
  }
  // Cleared before the teardown, so a slot that runs from here on finds the connection off and
  // does not start scanning or connecting again.
  m_attiva = false;
  m_connessa = false;
  fermaScansione();
  emit ricercaAttiva(false);
  if (m_controller != nullptr) {
    qDebug("Heartrate:Disconnetto da device spegnendo connessione");
    eliminaControllore();
  }
}

// Needs a non-null m_controller. The signals are cut first: a disconnected signal reaching
// deviceDisconnected would make it connect again through creaControllore. deleteLater keeps the
// object alive until control is back in the event loop, as this may run within one of its own
// signals.
void HeartRate::eliminaControllore() {
  disconnect(m_controller, nullptr, this, nullptr);
  m_controller->disconnectFromDevice();
  m_controller->deleteLater();
  m_controller = nullptr;
}

void HeartRate::eliminaServizio() {
  if (m_service == nullptr) return;
  disconnect(m_service, nullptr, this, nullptr);
  m_service->deleteLater();
  m_service = nullptr;
}

// An existing link is dropped even if it is up, and fasciaDisconnessa is emitted here because
// eliminaControllore has silenced the link's own report.
void HeartRate::nuovoControllore() {
  if (m_controller != nullptr) {
    qDebug("Heartrate:Disconneto da device controllore esistente");
    eliminaControllore();
    emit fasciaDisconnessa();
  }
  emit ricercaAttiva(true);
  m_discoveryAgent->start();
  creaControllore();
}

// Reads address and type from the settings at each call, so the periodic rebuild also picks up a
// strap changed there meanwhile.
void HeartRate::connectToFasciaInMemoria() {
  if (!m_attiva) return;
  m_indirizzo = indirizzoFascia();
  m_tipoFascia = acquisitionSettings.getTipoFasciaBT();
  nuovoControllore();
}

void HeartRate::connectToFascia(QString address) {
  if (!m_attiva) return;
  qDebug("Heartrate:da ora cerco fasce  con addreess:%s in memoria avevo:%s", qPrintable(address),
         qPrintable(m_indirizzo));
  // A prefix test, so an address followed by further text still matches. The same strap with the
  // same type keeps its present link; a change of type alone needs a new one.
  if (address.startsWith(m_indirizzo) && m_tipoFascia == acquisitionSettings.getTipoFasciaBT()) return;
  m_indirizzo = address;
  m_tipoFascia = acquisitionSettings.getTipoFasciaBT();
  nuovoControllore();
}

void HeartRate::creaControllore() {
  // Marked before the address check, so that without a strap controllaConnessione still waits 5 s
  // between attempts instead of trying on each tick.
  m_ultimoControllore = m_orologio();
  if (!conIndirizzo()) return;
  // After a disconnection the link object is still there: it is connected again with its signal
  // connections in place, as connecting them twice would run each slot twice.
  if (m_controller != nullptr) {
    m_log.evento("Heartrate:creo controllore ma controllore già esistente");
    m_controller->connectToDevice();
    return;
  }
  m_deviceInfo = QBluetoothDeviceInfo(QBluetoothAddress(m_indirizzo), QStringLiteral("Fascia"), 0);
  m_controller = m_ble.creaLink(m_deviceInfo, this);
  qDebug("Heartrate:Creo nuovo controllore device:%s", qPrintable(m_indirizzo));
  connect(m_controller, &BleLink::serviceDiscovered, this, &HeartRate::serviceDiscovered);
  connect(m_controller, &BleLink::discoveryFinished, this, &HeartRate::serviceScanDone);
  connect(m_controller, &BleLink::error, this, &HeartRate::controllerError);
  connect(m_controller, &BleLink::connected, this, &HeartRate::deviceConnected);
  connect(m_controller, &BleLink::disconnected, this, &HeartRate::deviceDisconnected);
  // The address type has to be set before connectToDevice, which uses it to reach the strap.
  if (m_tipoFascia != 0) {
    qDebug("Heartrate:creo accesso random");
    m_controller->setRandomAddress();
  }
  emit connecting(true);
  m_controller->connectToDevice();
}

void HeartRate::deviceSearch() {
  if (m_discoveryAgent == nullptr) return;
  m_ricercaRichiesta = true;
  m_discoveryAgent->start();
}

// Stops the scan whoever started it; a page waiting on deviceSearch gets its finished() from here.
void HeartRate::fermaScansione() {
  m_discoveryAgent->stop();
  fineRicercaRichiesta();
}

void HeartRate::fineRicercaRichiesta() {
  if (!m_ricercaRichiesta) return;
  // Cleared before the signal, so a slot that asks for a new search from within finished() does
  // not have its request wiped.
  m_ricercaRichiesta = false;
  emit finished();
}

void HeartRate::setSospensione(bool sospendi) {
  qDebug("Heartrate: sospendi");
  m_sospesa = sospendi;
  // Restarts the 60 s count on suspending and on resuming alike, so time spent suspended does not
  // bring an immediate restart request.
  m_ultimaAttivita = m_orologio();
}

void HeartRate::setGoproConnessa(bool connessa) {
  m_goproConnessa = connessa;
  // The camera's link held back the 60 s rule; once it goes, the strap gets a full 60 s from this
  // moment.
  if (!connessa) m_ultimaAttivita = m_ultimoBattito = m_orologio();
}

void HeartRate::deviceConnected() {
  m_connessa = true;
  m_msConnessione = msDelGiorno();
  m_ultimaAttivita = m_ultimoBattito = m_orologio();
  emit fasciaConnessa();
  m_log.evento("Heartrate:Dispositivo connesso, stoppo la scansione");
  fermaScansione();
  // A link that comes up after the connection was switched off is closed again, before any service
  // is searched.
  if (!m_attiva) {
    m_controller->disconnectFromDevice();
    return;
  }
  m_controller->discoverServices();
  emit ricercaAttiva(false);
  // The flag tells that the beat timer is already pending from an earlier link; starting it again
  // would only push its next check back.
  if (!m_controlloBattitiAttivo) {
    m_controlloBattitiAttivo = true;
    m_timerBattiti->start();
  }
}

void HeartRate::serviceDiscovered(const QBluetoothUuid& uuid) {
  m_log.evento("Heartrate: serviceDiscovered: ", uuid.toString().toStdString());
  if (uuid == kServizioBattito) m_servizioTrovato = true;
  m_ultimaAttivita = m_ultimoBattito = m_orologio();
}

void HeartRate::serviceScanDone() {
  if (!m_attiva) return;
  m_log.evento("Heartrate: Service scan done ", std::to_string(msDelGiorno()) + "ms");
  m_ultimaAttivita = m_ultimoBattito = m_orologio();
  emit connecting(false);
  // Each link brings its own service object: the last one's goes.
  eliminaServizio();
  // No service object is made unless the heart-rate service was reported; the link then stays up
  // without beats, and the 15 s check is what reacts.
  if (!m_servizioTrovato || m_controller == nullptr) return;
  m_service = m_controller->createService(kServizioBattito, this);
  if (m_service == nullptr) return;
  connect(m_service, &BleService::stateChanged, this, &HeartRate::serviceStateChanged);
  connect(m_service, &BleService::characteristicChanged, this, &HeartRate::updateHeartRateValue);
  connect(m_service, &BleService::error, this, &HeartRate::serviceError);
  m_service->discoverDetails();
}

void HeartRate::serviceStateChanged(QLowEnergyService::ServiceState stato) {
  // Only once the details are discovered are the descriptors known. Writing the client
  // configuration then makes the strap send its measurements by itself.
  if (stato != QLowEnergyService::ServiceDiscovered || m_service == nullptr) return;
  if (m_service->hasDescriptor(kMisuraBattito, kConfigurazioneClient))
    m_service->writeDescriptor(kMisuraBattito, kConfigurazioneClient, kAbilitaNotifiche);
}

void HeartRate::updateHeartRateValue(const QBluetoothUuid& caratteristica, const QByteArray& valore) {
  if (caratteristica != kMisuraBattito) return;
  // A notification too short for its rate carries no beat: not one of zero.
  const std::optional<int> battito = HeartRateMeasurement::battito(valore);
  if (!battito) {
    m_log.evento("Heartrate: misura di ", std::to_string(valore.size()) + " byte ignorata");
    return;
  }
  // Only a valid measurement moves the marks here: a strap that sends nothing but unreadable ones
  // counts as silent after 15 s.
  m_ultimaAttivita = m_ultimoBattito = m_orologio();
  emit beat(*battito);
  m_msConnessione = msDelGiorno();
}

void HeartRate::addDevice(const QBluetoothDeviceInfo& info) {
  if (info.coreConfigurations() & QBluetoothDeviceInfo::LowEnergyCoreConfiguration)
    emit deviceDiscovered(info);
  if (m_attiva && info.address().toString().startsWith(m_indirizzo))
    m_log.evento("HeartRate: trovata fascia durante la scansione");
}

// finished() goes out for each scan that ends by itself, asked for or not. While the connection is
// on, the next scan starts straight away.
void HeartRate::scanFinished() {
  m_log.evento("Heartrate:fine scansione,");
  m_ricercaRichiesta = false;
  emit finished();
  if (!m_attiva) return;
  m_discoveryAgent->start();
  emit ricercaAttiva(true);
}

void HeartRate::deviceScanError(QBluetoothDeviceDiscoveryAgent::Error error) {
  m_log.evento("Heartrate: errore durante la scansione errore:", std::to_string(int(error)));
  fineRicercaRichiesta();
  // Other scan errors only end a requested search; an input/output error also asks for a Bluetooth
  // restart and restarts both counts, leaving time for it.
  if (error != QBluetoothDeviceDiscoveryAgent::InputOutputError) return;
  m_connessa = false;
  emit riavviaBt();
  m_ultimaAttivita = m_ultimoBattito = m_orologio();
}

void HeartRate::controllaConnessione() {
  // Checked first, so the tick that ends the 10 s wait can also rebuild the link further down.
  if (m_attesaRiavvio && passato(m_ultimoRiavvio, kAttesaRiavvioMs)) {
    m_attesaRiavvio = false;
    qDebug("Heartrate: fine attesa ripartenza Bt Tempo=%d", msDelGiorno());
  }
  if (!m_attiva || m_connessa) return;
  if (!m_goproConnessa && passato(m_ultimaAttivita, kSenzaConnessioneMs) && !m_sospesa) {
    if (conIndirizzo()) {
      qDebug("Heartrate: nessuna connessione negli ultimi 60s  riavvio BT, Tempo=%d", msDelGiorno());
      emit riavviaBt();
    }
    // Moved forward even when no request went, so the next one is at least another 60 s away
    // instead of on the following tick.
    m_ultimaAttivita = m_orologio();
  }
  // No rebuild during the wait after preparaRiavvio, when the adapter may be going down and up.
  if (passato(m_ultimoControllore, kRicostruzioneMs) && !m_attesaRiavvio) {
    if (conIndirizzo())
      qDebug("Heartrate: nessuna connessione negli ultimi 5s  ricostruisco il controllore Tempo=%d",
             msDelGiorno());
    connectToFasciaInMemoria();
  }
}

void HeartRate::controllaRicezioneBattiti() {
  // Cleared first: if the link is gone the timer is not rearmed, and the next deviceConnected sees
  // it must start it.
  m_controlloBattitiAttivo = false;
  if (!m_connessa || !m_attiva) return;
  m_controlloBattitiAttivo = true;
  if (passato(m_ultimoBattito, kSilenzioMs) && conIndirizzo()) {
    // Restarts the count, so continued silence asks again after another 15 s, not every second.
    m_ultimoBattito = m_orologio();
    qDebug(
        "Heartrate:Nessun battito negli ultimi 15s, riavvio il bluetooth: %dms "
        "-------------------------------  ATTENZIONE ---------------------------------",
        msDelGiorno());
    emit riavviaBt();
  }
  m_timerBattiti->start();
}

void HeartRate::preparaRiavvio() {
  if (!m_attiva) return;
  qDebug("Heartrate: preparo riavvio Bt");
  // With m_connessa false the supervision takes over again, and once the wait is over it builds
  // the new link.
  m_connessa = false;
  fermaScansione();
  if (m_controller != nullptr) {
    qDebug("Heartrate: cancello controllore");
    eliminaControllore();
  }
  emit erroreRicerca();
  m_attesaRiavvio = true;
  m_ultimoRiavvio = m_orologio();
  qDebug("Heartrate: fine preparazione riavvio Bt");
}

void HeartRate::deviceDisconnected() {
  m_log.evento("Heartrate:Remote device disconnected ", std::to_string(msDelGiorno()) + "ms");
  m_connessa = false;
  m_ultimaAttivita = m_orologio();
  emit fasciaDisconnessa();
  emit connecting(false);
  if (!m_attiva) return;
  m_log.evento("Heartrate:Provo a riconnettermi e riavvio la scansione");
  m_discoveryAgent->start();
  emit ricercaAttiva(true);
  // The link object still exists here, so this reconnects it; if that fails, the supervision
  // replaces it after 5 s.
  creaControllore();
}

void HeartRate::controllerError(QLowEnergyController::Error error) {
  m_log.evento("Heartrate:Controller Error erorre: ", std::to_string(int(error)));
  if (!m_attiva) return;
  if (error == QLowEnergyController::InvalidBluetoothAdapterError) {
    emit riavviaBt();
    m_log.evento("Heartrate:controller error 4, riavvio il bluetooth");
  }
  // An error on a link that was up is handled as its loss; during an attempt nothing is done here,
  // and the 5 s rebuild tries again.
  if (m_connessa) deviceDisconnected();
}

void HeartRate::serviceError(QLowEnergyService::ServiceError) { m_log.evento("Heartrate:HR service error:"); }
