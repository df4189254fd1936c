#pragma once

#include <QBluetoothDeviceDiscoveryAgent>
#include <QBluetoothDeviceInfo>
#include <QBluetoothUuid>
#include <QByteArray>
#include <QLowEnergyController>
#include <QLowEnergyService>
#include <QString>
#include <cstdint>

#include "core/MonotonicClock.h"
#include "core/RepeatedLogs.h"
#include "platform/BluetoothLe.h"
#include "ui/StrapClientAccess.h"

class BleLink;
class BleScanner;
class BleService;
class QTimer;

// The heart-rate strap over Bluetooth LE: the link to the strap chosen in
// the settings (nomeBt, tipoFasciaBT), its heart-rate measurements as
// beats, and the device scan of the strap pages. It keeps the link by
// itself: while the strap is away it rebuilds the link every 5 s, and it
// asks for a Bluetooth restart when the strap stays silent for 15 s or out
// of reach for 60 s (not while the camera is linked or the supervision is
// suspended). One instance, created by the controller and moved into the
// Bluetooth thread; everything reaches it queued, inizializzaClasse first.
class HeartRate final : public StrapClientAccess {
  Q_OBJECT
 public:
  static constexpr int kPeriodoMs = 1000;
  static constexpr std::int64_t kRicostruzioneMs = 5000;
  static constexpr std::int64_t kSilenzioMs = 15000;
  static constexpr std::int64_t kSenzaConnessioneMs = 60000;
  static constexpr std::int64_t kAttesaRiavvioMs = 10000;

  explicit HeartRate(BluetoothLe& ble = BluetoothLe::diSistema(), MonotonicMs orologio = monotonicClockMs);

 signals:
  // A watchdog or an error asks for a Bluetooth restart.
  void riavviaBt();
  // A measurement: the heart rate in beats a minute.
  void beat(int battito);
  void fasciaDisconnessa();
  // A scan and connection attempt runs (true), or the link is up or off.
  void ricercaAttiva(bool attiva);
  // A Bluetooth restart is being prepared.
  void erroreRicerca();
  // A new link starts connecting (true); services found or link gone.
  void connecting(bool inCorso);
  void fasciaConnessa();

 public slots:
  void inizializzaClasse();
  void attivaConnessione(bool attiva);
  // The strap of the settings, on a new link.
  void connectToFasciaInMemoria();
  void connectToFascia(QString address) override;
  void creaControllore();
  // One scan for the scan page, which waits for its finished(): a scan
  // stopped by the client (a link up, the connection off, a restart) or
  // ended by an error ends with it too.
  void deviceSearch() override;
  // Stand-by or the scan page: no 60 s rule.
  void setSospensione(bool sospendi);
  // While the camera is linked, no 60 s rule either.
  void setGoproConnessa(bool connessa);
  void preparaRiavvio();
  // The 1 s supervision; the 1 s beat check while linked.
  void controllaConnessione();
  void controllaRicezioneBattiti();

 private:
  void addDevice(const QBluetoothDeviceInfo& info);
  void scanFinished();
  void deviceScanError(QBluetoothDeviceDiscoveryAgent::Error error);
  void serviceDiscovered(const QBluetoothUuid& uuid);
  void serviceScanDone();
  void deviceConnected();
  void deviceDisconnected();
  void controllerError(QLowEnergyController::Error error);
  void serviceStateChanged(QLowEnergyService::ServiceState stato);
  void updateHeartRateValue(const QBluetoothUuid& caratteristica, const QByteArray& valore);
  void serviceError(QLowEnergyService::ServiceError error);

  // Drops the link: its reports, the connection, the object.
  void eliminaControllore();
  // The link dropped as the strap went (a new address, type or rebuild),
  // then a scan and a new link.
  void nuovoControllore();
  // The service object of the last link, gone.
  void eliminaServizio();
  void fermaScansione();
  // The end of the scan deviceSearch asked for, told once.
  void fineRicercaRichiesta();
  bool conIndirizzo() const;
  // More than durata ms have passed since the mark.
  bool passato(std::int64_t segno, std::int64_t durata) const;

  BluetoothLe& m_ble;
  MonotonicMs m_orologio;
  // What the strap, or any device in reach, makes the client log: at any rate.
  RepeatedLogs m_log{m_orologio};

  QBluetoothDeviceInfo m_deviceInfo;
  BleScanner* m_discoveryAgent = nullptr;
  BleLink* m_controller = nullptr;
  BleService* m_service = nullptr;
  bool m_servizioTrovato = false;
  QString m_indirizzo = QStringLiteral("00:00:00:00:00:00");
  unsigned m_tipoFascia = 0;
  bool m_attiva = false;
  bool m_connessa = false;
  bool m_goproConnessa = false;
  bool m_sospesa = false;
  int m_msConnessione = 0;
  std::int64_t m_ultimaAttivita = 0;
  std::int64_t m_ultimoBattito = 0;
  std::int64_t m_ultimoControllore = 0;
  std::int64_t m_ultimoRiavvio = 0;
  bool m_controlloBattitiAttivo = false;
  bool m_attesaRiavvio = false;
  bool m_ricercaRichiesta = false;
  QTimer* m_timer = nullptr;
  QTimer* m_timerBattiti = nullptr;
};
