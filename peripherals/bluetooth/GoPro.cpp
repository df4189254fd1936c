/*
 * Keeps a Bluetooth LE link to one camera, sends it record commands, reads its status, and
 * searches for and pairs a new one. Signals carry the work along: connectToGoProInMemoria builds
 * the link, deviceConnected starts service discovery, and estraiDettagli creates the service
 * objects that status polling and commands use. Status answers settle record requests that could
 * not be sent earlier. Timers watch for a missing link or missing answers, then rebuild the link
 * or ask for a Bluetooth restart through riavviaBt. inizializzaClasse has to run first, since it
 * creates the scanner, the adapter and the timers.
 */
#include "peripherals/bluetooth/GoPro.h"

#include <QCoreApplication>
#include <QDebug>
#include <QMetaObject>
#include <QTime>
#include <QTimer>
#include <string>
#include <utility>

#include "core/AcquisitionSettings.h"
#include "peripherals/bluetooth/GoProStatus.h"
#include "platform/BleAdapter.h"
#include "platform/BleLink.h"
#include "platform/BleScanner.h"
#include "platform/BleService.h"
#include "platform/ShellCommand.h"

const QBluetoothUuid GoPro::kServizioComando(quint16(0xFEA6));
const QBluetoothUuid GoPro::kComando(QStringLiteral("b5f90072-aa8d-11e3-9046-0002a5d5c51b"));
const QBluetoothUuid GoPro::kRichiesta(QStringLiteral("b5f90076-aa8d-11e3-9046-0002a5d5c51b"));
const QBluetoothUuid GoPro::kRisposta(QStringLiteral("b5f90077-aa8d-11e3-9046-0002a5d5c51b"));
const QBluetoothUuid GoPro::kServizioNome(QStringLiteral("b5f90001-aa8d-11e3-9046-0002a5d5c51b"));

namespace {

// Marks that no camera is stored; conIndirizzo tests for it before a link is built or a restart
// asked for.
const QString kNessunIndirizzo = QStringLiteral("00:00:00:00:00:00");
const QBluetoothUuid kConfigurazioneClient(QBluetoothUuid::ClientCharacteristicConfiguration);
const char* const kArchivio = "/home/root/bluetoothPaired.tar";
const char* const kRimuoviArchivio = "rm -f /home/root/bluetoothPaired.tar";

// Wall-clock time, for log lines only. Intervals are measured with m_orologio, so a change of the
// system time does not disturb them.
int msDelGiorno() { return QTime::currentTime().msecsSinceStartOfDay(); }

// An address such as "AA:BB:CC:DD:EE:FF" has 17 characters. Longer text is cut to that length, and
// shorter or empty text counts as no camera.
QString indirizzoCamera() {
  const QString indirizzo = QString::fromStdString(acquisitionSettings.getAddressGopro());
  return indirizzo.size() > 16 ? indirizzo.left(17) : kNessunIndirizzo;
}

// Every other write of the settings file happens in the GUI thread: this
// one goes there too. The values are in the store already.
void salvaImpostazioni() {
  QMetaObject::invokeMethod(
      QCoreApplication::instance(), [] { acquisitionSettings.save(); }, Qt::QueuedConnection);
}

}  // namespace

GoPro::GoPro(BluetoothLe& ble, MonotonicMs orologio) : m_ble(ble), m_orologio(std::move(orologio)) {}

bool GoPro::conIndirizzo() const { return !m_indirizzo.startsWith(kNessunIndirizzo); }

// The comparison is strict: with segno 1000 and durata 500 it is still false at 1500 and becomes
// true at 1501.
bool GoPro::passato(std::int64_t segno, std::int64_t durata) const { return segno + durata < m_orologio(); }

// The member path has no leading slash and is taken relative to /, so the archive has to be
// unpacked from / as well. Only the directory of this one camera under this adapter goes in.
std::string GoPro::getFraseTar(const QString& adattatore, const QString& camera) {
  const std::string membro =
      "var/lib/bluetooth/" + adattatore.toStdString() + "/" + camera.toStdString() + "/";
  return std::string("tar -cvf ") + kArchivio + " -C / " + ShellCommand::quote(membro);
}

void GoPro::inizializzaClasse() {
  m_deviceInfo = QBluetoothDeviceInfo();
  m_discoveryAgent = m_ble.creaScanner(this);
  m_localDevice = m_ble.creaAdapter(this);
  qDebug("Gopro: MAC ADDRESS Local device=%s", qPrintable(m_localDevice->address()));
  m_controller = nullptr;
  m_service = m_serviceNome = nullptr;
  m_indirizzo = kNessunIndirizzo;
  m_attiva = m_connessa = m_pairingInCorso = m_servizioTrovato = m_ricercaInCorso = false;
  m_registrazioneRichiesta = m_stopInSospeso = m_registrazioneAttiva = m_servizioPronto = false;
  m_attesaRiavvio = m_sospesa = m_controlloRisposteAttivo = m_nomeRichiesto = m_fasciaConnessa = false;
  m_dispositiviTrovati = m_tentativiScansione = 0;
  // Every time mark starts at the present, so that no timeout looks expired at the first timer
  // tick.
  const std::int64_t adesso = m_orologio();
  m_ultimoAvvioRegistrazione = m_ultimoStopRegistrazione = m_ultimaAttivita = adesso;
  m_ultimaRisposta = m_ultimoControllore = m_ultimoRiavvio = adesso;
  // Stopped before the connections are made, so a signal sent during the call reaches no slot
  // here.
  m_discoveryAgent->stop();
  connect(m_discoveryAgent, &BleScanner::deviceDiscovered, this, &GoPro::addDevice);
  connect(m_discoveryAgent, &BleScanner::error, this, &GoPro::deviceScanError);
  connect(m_discoveryAgent, &BleScanner::finished, this, &GoPro::scanFinished);
  connect(m_localDevice, &BleAdapter::error, this, &GoPro::pairingError);
  connect(m_localDevice, &BleAdapter::pairingFinished, this, &GoPro::pairingDone);
  m_timerRisposte = new QTimer(this);
  // Single shot: deviceConnected starts it and controllaRicezioneRisposte starts it again for as
  // long as the link is up.
  m_timerRisposte->setSingleShot(true);
  m_timerRisposte->setInterval(kPeriodoMs);
  connect(m_timerRisposte, &QTimer::timeout, this, &GoPro::controllaRicezioneRisposte);
  m_timerDettagli = new QTimer(this);
  m_timerDettagli->setSingleShot(true);
  m_timerDettagli->setInterval(kPeriodoMs);
  connect(m_timerDettagli, &QTimer::timeout, this, &GoPro::estraiDettagli);
  // This timer and m_timerStato repeat for the life of the object; their slots return at once when
  // there is nothing to do.
  m_timer = new QTimer(this);
  connect(m_timer, &QTimer::timeout, this, &GoPro::controllaConnessione);
  m_timer->start(kPeriodoMs);
  m_timerStato = new QTimer(this);
  connect(m_timerStato, &QTimer::timeout, this, &GoPro::richiediStatusGopro);
  m_timerStato->start(kPeriodoMs);
}

// Does nothing before inizializzaClasse. Switching on twice is harmless to the link, as the second
// call returns before rebuilding it.
void GoPro::attivaConnessione(bool attiva) {
  if (m_discoveryAgent == nullptr) return;
  if (attiva) {
    if (m_attiva) return;
    // Has to be set before connectToGoProInMemoria, which gives up when the connection is not
    // active.
    m_attiva = true;
    m_ultimaAttivita = m_ultimaRisposta = m_orologio();
    connectToGoProInMemoria();
    return;
  }
  // Cleared before the link is taken down, so that slots called meanwhile do not reconnect.
  m_attiva = m_registrazioneRichiesta = m_registrazioneAttiva = false;
  emit registrazioneAttivata(false);
  fermaScansione();
  emit ricercaBt(false);
  if (m_controller == nullptr) return;
  qDebug("GoPro:Disconnetto da device spegnendo connessione");
  m_connessa = false;
  emit goproDisconnessa();
  eliminaControllore();
  eliminaServizi();
}

// Reports erroreScansione only if a search was under way, so stopping an idle scanner stays
// silent. Once the flag is cleared, addDevice drops results that still arrive.
void GoPro::fermaScansione() {
  m_discoveryAgent->stop();
  if (!m_ricercaInCorso) return;
  m_ricercaInCorso = false;
  qDebug("GoPro: ricerca interrotta");
  emit erroreScansione();
}

// The caller must have checked that m_controller is not null. The signals are cut first, because
// deviceDisconnected would otherwise answer the disconnection by connecting again. deleteLater
// keeps the object until control is back in the event loop, in case one of its own signals is
// being handled.
void GoPro::eliminaControllore() {
  disconnect(m_controller, nullptr, this, nullptr);
  m_controller->disconnectFromDevice();
  m_controller->deleteLater();
  m_controller = nullptr;
}

void GoPro::eliminaServizi() {
  // Walks over the addresses of the two members, so that the members themselves become null and
  // later null checks hold.
  for (BleService** servizio : {&m_service, &m_serviceNome}) {
    if (*servizio == nullptr) continue;
    disconnect(*servizio, nullptr, this, nullptr);
    (*servizio)->deleteLater();
    *servizio = nullptr;
  }
}

// Replaces an existing link by a new one to the address in the settings. With no stored address
// the old link still goes, and the search indication is turned off.
void GoPro::connectToGoProInMemoria() {
  if (!m_attiva) {
    m_ultimoControllore = m_orologio();
    emit ricercaBt(false);
    return;
  }
  m_indirizzo = indirizzoCamera();
  qDebug("Gopro: verifico esistenza controllore con indirizzo:%s", qPrintable(m_indirizzo));
  if (m_controller != nullptr) {
    qDebug("GoPro:Disconneto da device controllore esistente");
    eliminaControllore();
  }
  // Restarts the wait in controllaConnessione, which leaves this attempt kRicostruzioneMs before
  // it builds the next.
  m_ultimoControllore = m_orologio();
  if (!conIndirizzo())
    emit ricercaBt(false);
  else
    creaControllore();
}

void GoPro::creaControllore() {
  // No link is made during a pairing; pairingDone clears the flag and comes back here through
  // connectToGoProInMemoria.
  if (m_pairingInCorso) {
    qDebug("GoPro:creo controllore,  ma sono in pairing ");
    return;
  }
  emit ricercaBt(true);
  if (m_controller != nullptr) {
    qDebug("GoPro:creo controllore,  ma controllore già esistente ");
    m_controller->connectToDevice();
    return;
  }
  // Built from the stored address alone, so a known camera is reached without a scan.
  m_deviceInfo = QBluetoothDeviceInfo(QBluetoothAddress(m_indirizzo), QStringLiteral("Gopro"), 0);
  m_controller = m_ble.creaLink(m_deviceInfo, this);
  qDebug("GoPro:Creo nuovo controllore device:%s", qPrintable(m_indirizzo));
  connect(m_controller, &BleLink::serviceDiscovered, this, &GoPro::serviceDiscovered);
  connect(m_controller, &BleLink::discoveryFinished, this, &GoPro::serviceScanDone);
  connect(m_controller, &BleLink::error, this, &GoPro::controllerError);
  connect(m_controller, &BleLink::connected, this, &GoPro::deviceConnected);
  connect(m_controller, &BleLink::disconnected, this, &GoPro::deviceDisconnected);
  // The address type has to be chosen before connecting.
  m_controller->setRandomAddress();
  m_controller->connectToDevice();
}

// Both time marks are renewed even when the connection was switched off meanwhile, but then
// nothing else happens.
void GoPro::deviceConnected() {
  m_ultimaAttivita = m_ultimaRisposta = m_orologio();
  if (!m_attiva) return;
  m_log.evento("GoPro:Dispositivo connesso:", std::to_string(msDelGiorno()));
  m_registrazioneAttiva = false;
  emit ricercaBt(false);
  // Holds back status polling until the services of this new link have been read.
  m_servizioPronto = false;
  fermaScansione();
  m_controller->discoverServices();
  m_connessa = true;
  emit goproConnessa();
  m_ultimaAttivita = m_ultimaRisposta = m_orologio();
  // The flag tells that the answer check is already running, so a quick reconnection does not
  // restart its interval.
  if (!m_controlloRisposteAttivo) {
    m_controlloRisposteAttivo = true;
    m_timerRisposte->start();
  }
}

void GoPro::serviceDiscovered(const QBluetoothUuid& uuid) {
  m_log.evento("GoPro: serviceDiscovered: ", uuid.toString().toStdString());
  if (uuid != kServizioComando) return;
  m_log.evento("Gopro: trovato servizio comando gopro");
  m_servizioTrovato = true;
}

void GoPro::serviceScanDone() {
  m_log.evento("GoPro: Service scan done:", std::to_string(msDelGiorno()) + " ms");
  m_ultimaRisposta = m_ultimaAttivita = m_orologio();
  // The details are asked for one kPeriodoMs after discovery ends, not directly from this slot.
  m_timerDettagli->start();
}

void GoPro::estraiDettagli() {
  m_timerDettagli->stop();
  if (!m_attiva) return;
  m_ultimaRisposta = m_orologio();
  // Each link brings its own service objects: the last ones go.
  eliminaServizi();
  // The name service is optional: without it the camera can still be polled and commanded, while
  // without the command service nothing further is set up.
  if (m_servizioTrovato && m_controller != nullptr) {
    m_service = m_controller->createService(kServizioComando, this);
    m_serviceNome = m_controller->createService(kServizioNome, this);
  }
  if (m_service == nullptr) {
    qDebug("GoPro: service non disponibile in estrai dettagli:%d ms", msDelGiorno());
    return;
  }
  // The signals are connected before discoverDetails, so that the state change which opens polling
  // cannot be missed.
  connect(m_service, &BleService::stateChanged, this, &GoPro::serviceStateChanged);
  connect(m_service, &BleService::characteristicChanged, this, &GoPro::characteristicValueChangedID08);
  connect(m_service, &BleService::error, this, &GoPro::serviceError);
  if (m_serviceNome != nullptr) {
    connect(m_serviceNome, &BleService::stateChanged, this, &GoPro::serviceStateChangedNome);
    m_serviceNome->discoverDetails();
  }
  m_service->discoverDetails();
}

// Other states are ignored; richiediStatusGopro starts asking only once the details are complete.
void GoPro::serviceStateChanged(QLowEnergyService::ServiceState stato) {
  if (stato != QLowEnergyService::ServiceDiscovered) return;
  m_servizioPronto = true;
  m_ultimaRisposta = m_orologio();
}

void GoPro::serviceError(QLowEnergyService::ServiceError) {
  m_log.evento(
      "GoPro: service error ------------------------------------------------------------ ERRORE SERVICE "
      "-------------------------------");
}

// Runs at each tick of m_timerStato and skips the tick quietly or with a log line when the link,
// the service or a characteristic is not there yet.
void GoPro::richiediStatusGopro() {
  if (!m_attiva || !m_connessa || !m_servizioPronto) return;
  if (m_service == nullptr) {
    qDebug("Gopro:  richiesta status, m_service nullo");
    return;
  }
  if (!m_service->hasCharacteristic(kRisposta)) {
    qDebug("Gopro: richiesta status, caratteristica  response non valida");
    return;
  }
  if (!m_service->hasDescriptor(kRisposta, kConfigurazioneClient)) return;
  // Notifications are switched on again before each request, as the answer arrives as a change of
  // kRisposta.
  m_service->writeDescriptor(kRisposta, kConfigurazioneClient, GoProStatus::kAbilitaNotifiche);
  if (m_service->hasCharacteristic(kRichiesta))
    m_service->writeCharacteristic(kRichiesta, GoProStatus::kRichiestaStato);
  else
    qDebug("Gopro: richiesta status, caratteristica information request non valida");
}

// Compares the camera's reported state with what was last asked and repeats the command where they
// differ. registrazioneAttivata goes out from here only when the state changes, not at each
// answer.
void GoPro::characteristicValueChangedID08(const QBluetoothUuid& caratteristica, const QByteArray& valore) {
  if (caratteristica != kRisposta) return;
  // Renewed before the answer is read, so even one without a recording state proves the camera
  // alive.
  m_ultimaRisposta = m_orologio();
  const GoProStatus::Stato stato = GoProStatus::leggi(valore);
  // The battery level is passed on only together with a recording state.
  if (!stato.registra) return;
  if (*stato.registra) {
    if (!m_registrazioneAttiva) emit registrazioneAttivata(true);
    m_registrazioneAttiva = true;
    // A stop held back by attivaRegistrazione is tried again at each answer that shows recording,
    // until it is written.
    if (m_stopInSospeso) attivaRegistrazione(false);
  } else {
    if (m_registrazioneAttiva) emit registrazioneAttivata(false);
    m_registrazioneAttiva = false;
    m_stopInSospeso = false;
    // Recording that was asked for and is not running, whether never started or ended by itself,
    // is asked for again.
    if (m_registrazioneRichiesta) attivaRegistrazione(true);
  }
  if (stato.batteria) emit livelloBatteria(*stato.batteria);
}

// The wish is stored before any check, so a call made without a link still takes effect: the first
// status answer after connecting sends the command.
void GoPro::attivaRegistrazione(bool attiva) {
  m_registrazioneRichiesta = attiva;
  // An off command that cannot go now is kept, and goes once the camera
  // shows it still records.
  m_stopInSospeso = !attiva;
  if (!m_connessa) return;
  // On and off have separate time marks: a stop may follow a start at once, but two starts need
  // more than kPassoComandiMs between them. One refused here is picked up by a later status
  // answer.
  if (!passato(attiva ? m_ultimoAvvioRegistrazione : m_ultimoStopRegistrazione, kPassoComandiMs)) return;
  if (m_service == nullptr) {
    m_log.evento("Gopro:  registrazione, m_service nullo");
    return;
  }
  if (!m_service->hasCharacteristic(kComando)) {
    m_log.evento("Gopro: caratteristica non valida");
    return;
  }
  if (attiva) {
    m_service->writeCharacteristic(kComando, GoProStatus::kRegistrazioneOn);
    m_ultimoAvvioRegistrazione = m_orologio();
    return;
  }
  m_service->writeCharacteristic(kComando, GoProStatus::kRegistrazioneOff);
  m_stopInSospeso = false;
  // Told at once, without waiting for the camera to confirm. m_registrazioneAttiva changes only
  // with the next answer that shows it stopped.
  emit registrazioneAttivata(false);
  m_ultimoStopRegistrazione = m_orologio();
}

// The time mark is renewed, so time spent suspended does not count towards the restart in
// controllaConnessione. setFasciaConnessa does the same for its own flag.
void GoPro::setSospensione(bool sospendi) {
  m_sospesa = sospendi;
  m_ultimaAttivita = m_orologio();
}

void GoPro::setFasciaConnessa(bool connessa) {
  m_fasciaConnessa = connessa;
  m_ultimaAttivita = m_orologio();
}

// Has two remedies while no link exists: asking for a Bluetooth restart after the long wait
// kSenzaConnessioneMs, and rebuilding the link after kRicostruzioneMs.
void GoPro::controllaConnessione() {
  if (m_attesaRiavvio && passato(m_ultimoRiavvio, kAttesaRiavvioMs)) {
    m_attesaRiavvio = false;
    qDebug("GoPro: fine attesa ripartenza Bt Tempo=%d", msDelGiorno());
  }
  if (!m_attiva || m_connessa) return;
  // No restart is asked for while m_fasciaConnessa or the suspension is set; rebuilding the link
  // goes on in both cases.
  if (!m_fasciaConnessa && passato(m_ultimaAttivita, kSenzaConnessioneMs) && !m_sospesa) {
    if (conIndirizzo()) {
      qDebug("GoPro:Nessuna connessione in piu di un minuto con bt funzionante, riavvio il bluetooth");
      emit riavviaBt();
    }
    // Renewed even when no address is stored, so the next restart is a full wait away.
    m_ultimaAttivita = m_orologio();
  }
  // After preparaRiavvio no link is built until kAttesaRiavvioMs has passed.
  if (passato(m_ultimoControllore, kRicostruzioneMs) && !m_attesaRiavvio) {
    if (conIndirizzo())
      qDebug("GoPro: nessuna connessione negli ultimi 5s  ricostruisco il controllore Tempo=%d",
             msDelGiorno());
    connectToGoProInMemoria();
  }
}

// Re-arms its single-shot timer only while connected; once the link is lost the flag stays false,
// and deviceConnected starts the check anew.
void GoPro::controllaRicezioneRisposte() {
  m_controlloRisposteAttivo = false;
  if (!m_connessa || !m_attiva) return;
  m_controlloRisposteAttivo = true;
  if (passato(m_ultimaRisposta, kSenzaRispostaMs) && conIndirizzo()) {
    // Renewed before the restart is asked for, so another one needs a full new silence and not
    // just the next tick.
    m_ultimaRisposta = m_orologio();
    qDebug(
        "GoPro:Nessuna risposta di stato negli ultimi 5s, riavvio il bluetooth: %dms "
        "-------------------------------  ATTENZIONE ---------------------------------",
        msDelGiorno());
    if (m_controller != nullptr) m_controller->disconnectFromDevice();
    m_registrazioneAttiva = false;
    emit registrazioneAttivata(false);
    emit riavviaBt();
  }
  m_timerRisposte->start();
}

// Tries again on the same link object. If that does not succeed, controllaConnessione replaces it
// later.
void GoPro::deviceDisconnected() {
  m_log.evento("GoPro:Remote device disconnected: ", std::to_string(msDelGiorno()) + " ms");
  m_ultimaAttivita = m_orologio();
  m_connessa = false;
  emit goproDisconnessa();
  m_registrazioneAttiva = false;
  emit registrazioneAttivata(false);
  if (!m_attiva || m_controller == nullptr) return;
  m_controller->connectToDevice();
  emit ricercaBt(true);
}

void GoPro::controllerError(QLowEnergyController::Error error) {
  m_log.evento("GoPro:Controller Error erorre: ",
               std::to_string(int(error)) + " tempo:" + std::to_string(msDelGiorno()) + " ms");
  if (!m_attiva) return;
  if (error == QLowEnergyController::InvalidBluetoothAdapterError) {
    emit riavviaBt();
    m_log.evento("GoPro:controller error 4, riavvio il bluetooth");
  }
  // An error on a live link is handled as a disconnection. Without a live link, the next attempt
  // is left to controllaConnessione.
  if (m_connessa) deviceDisconnected();
}

// Drops the link ahead of a Bluetooth restart and holds back new ones. m_attiva stays true, so
// controllaConnessione reconnects by itself once the wait is over.
void GoPro::preparaRiavvio() {
  if (!m_attiva) return;
  qDebug("GoPro: preparo riavvio Bt");
  m_connessa = false;
  emit goproDisconnessa();
  fermaScansione();
  if (m_controller != nullptr) {
    qDebug("GoPro: cancello controllore");
    eliminaControllore();
  }
  emit erroreBt();
  m_attesaRiavvio = true;
  m_ultimoRiavvio = m_orologio();
}

// Search and pairing.

void GoPro::ricercaGopro() {
  if (m_discoveryAgent == nullptr) return;
  qDebug("Gopro: avvio ricerca gopro");
  // The stored camera is forgotten before the scan begins, so a search that finds nothing leaves
  // no camera set.
  resetPairing();
  m_tentativiScansione = m_dispositiviTrovati = 0;
  m_ricercaInCorso = true;
  m_discoveryAgent->start();
}

// Clears the address in the settings as well as in m_indirizzo, because connectToGoProInMemoria
// reads it from the settings and would otherwise bring the old camera back.
void GoPro::resetPairing() {
  acquisitionSettings.setAddressGopro(kNessunIndirizzo.toStdString());
  acquisitionSettings.setNomeGopro("---");
  salvaImpostazioni();
  m_indirizzo = kNessunIndirizzo;
  if (m_controller == nullptr) return;
  qDebug("GoPro:Disconnetto da device durante il reset");
  m_connessa = false;
  emit goproDisconnessa();
  eliminaControllore();
}

void GoPro::addDevice(const QBluetoothDeviceInfo& info) {
  if (!m_ricercaInCorso) return;
  const QString indirizzo = info.address().toString();
  m_log.evento("GoPro: discovered LE Device name: ",
               info.name().toStdString() + " address " + indirizzo.toStdString());
  ++m_dispositiviTrovati;
  for (const QBluetoothUuid& uuid : info.serviceUuids()) {
    m_log.evento("Gopro: uuid=", uuid.toString().toStdString());
    if (uuid != kServizioComando) continue;
    m_log.evento("Gopro: trovata gopro");
    // Once a camera has been chosen m_ricercaInCorso is false, so its remaining uuids do not ask
    // for a second pairing.
    if (indirizzo.startsWith(m_indirizzo) || !m_ricercaInCorso) continue;
    const QBluetoothLocalDevice::Pairing stato = m_localDevice->pairingStatus(info.address());
    // A camera with an old pairing is unpaired first and taken off the count. The search stays on,
    // so a later report of it, then unpaired, takes the other branch and pairs it.
    if (stato == QBluetoothLocalDevice::Paired || stato == QBluetoothLocalDevice::AuthorizedPaired) {
      m_log.evento("Gopro: Dispositivo vecchio su cui c'era il pairing, rimuovo il pairing");
      m_localDevice->requestPairing(info.address(), QBluetoothLocalDevice::Unpaired);
      --m_dispositiviTrovati;
    } else {
      qDebug("Gopro: Pairing ancora da effettuare, lancio il pairing");
      emit pairingInAvanzamento();
      // Set before the request, because pairingDone ignores a result that arrives while this flag
      // is false.
      m_pairingInCorso = true;
      m_ricercaInCorso = false;
      m_nomeCandidato = info.name();
      m_localDevice->requestPairing(info.address(), QBluetoothLocalDevice::Paired);
    }
  }
}

void GoPro::scanFinished() {
  qDebug("GoPro:fine scansione,");
  if (m_pairingInCorso) {
    m_ricercaInCorso = false;
    return;
  }
  // A scan that ends after the pairing was made is no search of its own.
  if (!m_ricercaInCorso) return;
  // Counts from zero, so kScansioni is the total number of scans: were it 3, the scans ending at
  // counts 0 and 1 would start another and the one at 2 would end the search.
  if (m_tentativiScansione >= kScansioni - 1) {
    m_ricercaInCorso = false;
    emit ricercaTerminata();
    return;
  }
  ++m_tentativiScansione;
  qDebug("Gopro:rilancio la scansione %d", m_tentativiScansione);
  m_discoveryAgent->start();
}

void GoPro::deviceScanError(QBluetoothDeviceDiscoveryAgent::Error error) {
  // Only an input/output error with Bluetooth inactive in the settings asks for a restart; the
  // search ends after any error.
  if (error == QBluetoothDeviceDiscoveryAgent::InputOutputError && !acquisitionSettings.getBtActive()) {
    emit riavviaBt();
    m_ultimaAttivita = m_ultimaRisposta = m_orologio();
  }
  qDebug("GoPro: errore durante la scansione errore:%d", int(error));
  m_ricercaInCorso = false;
  emit erroreScansione();
}

// Also receives the result of the unpairing asked for in addDevice, which ends at the first test
// and leaves the search running.
void GoPro::pairingDone(const QBluetoothAddress& add, QBluetoothLocalDevice::Pairing pair) {
  m_log.evento("Gopro: Pairing terminato");
  if (pair == QBluetoothLocalDevice::Unpaired) {
    m_log.evento("Gopro: Pairing rimosso con successo");
    return;
  }
  // Only the camera this search chose is adopted.
  if (!m_pairingInCorso) return;
  m_ultimaAttivita = m_ultimaRisposta = m_orologio();
  qDebug("Gopro: Pairing effettuato con successo, creo il controllore");
  // Must be false before connectToGoProInMemoria is called below, since creaControllore refuses to
  // work during a pairing.
  m_pairingInCorso = false;
  emit pairingCompletato();
  m_indirizzo = add.toString();
  acquisitionSettings.setAddressGopro(m_indirizzo.toStdString());
  // The camera's own name comes with its name service; until then the page
  // shows the name it advertised, or its address.
  acquisitionSettings.setNomeGopro((m_nomeCandidato.isEmpty() ? m_indirizzo : m_nomeCandidato).toStdString());
  salvaImpostazioni();
  emit nomeRicevuto();
  // Lets serviceStateChangedNome read the name once, at the first link after this pairing; later
  // links keep the stored one.
  m_nomeRichiesto = true;
  archiviaPairing(m_indirizzo);
  // Comes after the address is in the settings, from which it is read back.
  connectToGoProInMemoria();
}

// The old archive goes first, so a tar that fails leaves no archive of the previous camera behind.
void GoPro::archiviaPairing(const QString& camera) {
  ShellCommand::run(kRimuoviArchivio);
  const int esito = ShellCommand::run(getFraseTar(m_localDevice->address(), camera));
  if (esito != 0) {
    // A partial archive would restore a partial pairing at the next start.
    qDebug("Gopro: errore creazione file tar del pairing: %d", esito);
    ShellCommand::run(kRimuoviArchivio);
    return;
  }
  qDebug("Gopro: creato il file tar del pairing");
}

// addDevice ended the search when it chose the camera, so after a failed pairing ricercaGopro has
// to be called again.
void GoPro::pairingError(QBluetoothLocalDevice::Error error) {
  m_log.evento("GoPro: errore durante il pairing, errore:", std::to_string(int(error)));
  m_pairingInCorso = false;
  emit pairingIncompleto();
}

void GoPro::serviceStateChangedNome(QLowEnergyService::ServiceState stato) {
  if (stato != QLowEnergyService::ServiceDiscovered || m_serviceNome == nullptr) return;
  const QList<QBluetoothUuid> caratteristiche = m_serviceNome->characteristics();
  if (!m_nomeRichiesto) return;
  // Cleared before the name is checked, so there is one try for each pairing. With fewer than two
  // characteristics the advertised name or the address stays.
  m_nomeRichiesto = false;
  if (caratteristiche.size() < 2) return;
  const QString nome =
      BluetoothLe::nomePulito(QString::fromUtf8(m_serviceNome->value(caratteristiche.first())));
  acquisitionSettings.setNomeGopro(nome.toStdString());
  salvaImpostazioni();
  emit nomeRicevuto();
}
