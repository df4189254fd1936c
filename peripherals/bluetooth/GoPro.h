#pragma once

#include <QBluetoothAddress>
#include <QBluetoothDeviceDiscoveryAgent>
#include <QBluetoothDeviceInfo>
#include <QBluetoothLocalDevice>
#include <QBluetoothUuid>
#include <QByteArray>
#include <QLowEnergyController>
#include <QLowEnergyService>
#include <QObject>
#include <QString>
#include <cstdint>
#include <string>

#include "core/MonotonicClock.h"
#include "core/RepeatedLogs.h"
#include "platform/BluetoothLe.h"

class BleAdapter;
class BleLink;
class BleScanner;
class BleService;
class QTimer;

// The camera over Bluetooth LE: the link to the camera paired in the
// settings (AddressGopro), a status query every second (recording and
// battery), recording on and off with the dashboard's recording, and the
// search, pairing and forgetting of a camera. It keeps the link by itself:
// while the camera is away it rebuilds the link every 5 s; it asks for a
// Bluetooth restart when the camera stays out of reach for 60 s (not while
// the strap is linked or the supervision is suspended) or stops answering
// for 5 s. One instance, created by the controller and moved into the
// Bluetooth thread beside the strap client; everything reaches it queued,
// inizializzaClasse first.
class GoPro final : public QObject {
  Q_OBJECT
 public:
  static constexpr int kPeriodoMs = 1000;
  static constexpr std::int64_t kRicostruzioneMs = 5000;
  static constexpr std::int64_t kSenzaRispostaMs = 5000;
  static constexpr std::int64_t kSenzaConnessioneMs = 60000;
  static constexpr std::int64_t kAttesaRiavvioMs = 10000;
  static constexpr std::int64_t kPassoComandiMs = 5000;
  // A search is at most this many scans.
  static constexpr int kScansioni = 6;

  static const QBluetoothUuid kServizioComando;
  static const QBluetoothUuid kComando;
  static const QBluetoothUuid kRichiesta;
  static const QBluetoothUuid kRisposta;
  static const QBluetoothUuid kServizioNome;

  explicit GoPro(BluetoothLe& ble = BluetoothLe::diSistema(), MonotonicMs orologio = monotonicClockMs);

  // The archive command of a pairing: the camera's folder in the system's
  // Bluetooth store, named from the root directory.
  static std::string getFraseTar(const QString& adattatore, const QString& camera);

 signals:
  void goproConnessa();
  void goproDisconnessa();
  // A connection attempt runs (true), or the link is up, there is nothing
  // to connect or the connection is off.
  void ricercaBt(bool ricerca);
  // A Bluetooth restart is being prepared.
  void erroreBt();
  // The camera's recording as reported; false also when the off command
  // goes, the link goes, the answers stop or the connection is switched off.
  void registrazioneAttivata(bool attiva);
  void livelloBatteria(uint livello);
  void riavviaBt();
  // Search and pairing.
  void ricercaTerminata();
  void erroreScansione();
  void pairingInAvanzamento();
  void pairingCompletato();
  void pairingIncompleto();
  void nomeRicevuto();

 public slots:
  void inizializzaClasse();
  void attivaConnessione(bool attiva);
  void connectToGoProInMemoria();
  void creaControllore();
  void attivaRegistrazione(bool attiva);
  void richiediStatusGopro();
  void setSospensione(bool sospendi);
  void setFasciaConnessa(bool connessa);
  void preparaRiavvio();
  void controllaConnessione();
  void controllaRicezioneRisposte();
  // A second after the services were found: their objects.
  void estraiDettagli();
  void ricercaGopro();
  void resetPairing();

 private:
  void characteristicValueChangedID08(const QBluetoothUuid& caratteristica, const QByteArray& valore);
  void deviceConnected();
  void deviceDisconnected();
  void serviceDiscovered(const QBluetoothUuid& uuid);
  void serviceScanDone();
  void controllerError(QLowEnergyController::Error error);
  void serviceStateChanged(QLowEnergyService::ServiceState stato);
  void serviceError(QLowEnergyService::ServiceError error);
  void addDevice(const QBluetoothDeviceInfo& info);
  void scanFinished();
  void deviceScanError(QBluetoothDeviceDiscoveryAgent::Error error);
  void pairingDone(const QBluetoothAddress& add, QBluetoothLocalDevice::Pairing pair);
  void pairingError(QBluetoothLocalDevice::Error error);
  void serviceStateChangedNome(QLowEnergyService::ServiceState stato);

  void eliminaControllore();
  void eliminaServizi();
  // Stops the scan; a search it cuts short ends for the camera page that
  // waits on it, as a failed scan does.
  void fermaScansione();
  // The archive of the pairing just made, replacing the previous one.
  void archiviaPairing(const QString& camera);
  bool conIndirizzo() const;
  bool passato(std::int64_t segno, std::int64_t durata) const;

  BluetoothLe& m_ble;
  MonotonicMs m_orologio;
  // What the camera, or any device in reach, makes the client log: at any rate.
  RepeatedLogs m_log{m_orologio};

  QBluetoothDeviceInfo m_deviceInfo;
  BleScanner* m_discoveryAgent = nullptr;
  BleAdapter* m_localDevice = nullptr;
  BleLink* m_controller = nullptr;
  BleService* m_service = nullptr;
  BleService* m_serviceNome = nullptr;
  QString m_indirizzo = QStringLiteral("00:00:00:00:00:00");
  bool m_attiva = false;
  bool m_connessa = false;
  bool m_pairingInCorso = false;
  bool m_servizioTrovato = false;
  bool m_ricercaInCorso = false;
  bool m_registrazioneRichiesta = false;
  // An off command that could not go yet (no link, or too soon after the
  // last one): it goes with the first answer that shows the camera recording.
  bool m_stopInSospeso = false;
  bool m_registrazioneAttiva = false;
  bool m_servizioPronto = false;
  bool m_attesaRiavvio = false;
  bool m_sospesa = false;
  bool m_controlloRisposteAttivo = false;
  bool m_nomeRichiesto = false;
  int m_dispositiviTrovati = 0;
  int m_tentativiScansione = 0;
  bool m_fasciaConnessa = false;
  // The name the camera being paired advertised.
  QString m_nomeCandidato;
  std::int64_t m_ultimoAvvioRegistrazione = 0;
  std::int64_t m_ultimoStopRegistrazione = 0;
  std::int64_t m_ultimaAttivita = 0;
  std::int64_t m_ultimaRisposta = 0;
  std::int64_t m_ultimoControllore = 0;
  std::int64_t m_ultimoRiavvio = 0;
  QTimer* m_timer = nullptr;
  QTimer* m_timerStato = nullptr;
  QTimer* m_timerRisposte = nullptr;
  QTimer* m_timerDettagli = nullptr;
};
