#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "controller/BoardFirmwareUpdate.h"
#include "controller/ChannelTable.h"
#include "controller/ModelDispatch.h"
#include "controller/OpenCloseJournal.h"
#include "controller/PageFactory.h"
#include "controller/PowerControl.h"
#include "controller/SerialLine2.h"
#include "controller/SoftwareUpdateBooking.h"
#include "core/Date.h"
#include "core/GPS_RMC.h"
#include "core/SensorDataPacket.h"
#include "core/Time.h"
#include "gps/TrackLine.h"
#include "pages/setup/AfrMatrix.h"
#include "ui/CockpitAccess.h"

class Alarms;
class BluetoothRestart;
class CameraRelay;
class CableThread;
class CanMerge;
class CornerEngine;
class Contatori;
class CounterAutosave;
class DataAcquisitionThread;
class DatiTempoT;
class DataFileManager;
class DataLogger;
class FileVideoManager;
class GPS_GGA;
class GPS_GSA;
class GpsFixes;
class GoPro;
class GpsThread;
class GuiController;
class HeartRate;
class I2C;
class InputKeyReadingThread;
class LapServiceRelay;
class LapTiming;
class MailRelay;
class MenuSms;
class PacketDispatch;
class PcLinkRelay;
class PredictiveLap;
class PinStateReader;
class QStackedWidget;
class QThread;
class RaceWidgetQuor;
class RecordingControl;
class ServerWifi;
class StartupThread;
class StopWatch;
class StrapRelay;
class Track;
class TrackManager;
class TransponderTiming;
class UsbKeyThread;
class VideoRecorder;
class WifiRelay;
class gestorecanbus;

// The one controller of the program. Its constructor prepares the system
// (socket buffers, date, SD card), builds every long-lived object in a
// fixed order, the window and the race screen, and starts the worker
// threads; the start-up thread and three finishing stages do the slow rest.
// Its work is done by parts of one concern each (start-up, serial line 2,
// the journal, shutdown and stand-by, the page factory, the USB key's
// transfers and updates, the packet dispatch, the CAN merge, the channel
// table, the alarms, the GPS fixes, lap timing, recording control, the model
// dispatch); it keeps the names, signals and slots that the rest of the
// system calls and wires the parts together. Lives in the GUI thread; every
// worker signal reaches it queued. Never deleted while the program runs.
class Cockpit : public QObject, public CockpitAccess {
  Q_OBJECT
 public:
  Cockpit();
  ~Cockpit() override;

  void inizializzaVariabili();
  void creaInterfaccia();
  void configuraTasti();
  void verificaSpegnimento();
  void segnaChiusuraCorretta();
  // The local time of day in ms, without the GPS offset: the "START:" lines.
  static int msDelGiorno();

  // CockpitAccess.
  void creaPagina(int id) override;
  bool isAvvioInCorso() const override { return avvioInCorso_; }
  bool getFlagGui() const override { return circuitiCaricati_; }
  void mostraAvvioInCorso() override;
  // The lap-times page loads on a zero-delay timer, or with the next sensor
  // packet should that come first, so that its notice is painted before.
  void setPaginaCorrenteGui(bool paginaCorrente) override;
  bool isModalitaStrada() const override;
  bool isRegistrazioneAttiva() const override;
  bool isChiusuraFileInCorso() const override;
  void azzeraDistanzaPercorsa() override;
  void azzeraEndurance() override;
  int getValoreV4() const override { return modelli_->comandi().getValoreV4(); }
  bool getFlagZx10r() const override { return power_->getFlagZx10r(); }
  bool getFlagSms() const override { return power_->isStandby(); }
  void reinviaFrasiSbk() override;
  bool isAutotraguardo() const override;
  void setSplitInModifica(int split) override { splitInModifica_ = split; }
  int getSplitInModifica() const override { return splitInModifica_; }
  std::int32_t getDatiMenuConfigura() override;
  QString getElencoMenuConfigura() const override;
  void prenotaAggiornamentoSoftware() override;
  void avviaTimerFinestraKawa() override;
  bool isPcRemotoConnesso() const override { return false; }
  // What the race screen reads. The predictive lap, the camera and the mail
  // come with their own parts: until then these answer the states of a
  // system without them.
  Time getTempoCronometro() const override;
  const Contatori& getContatori() const override { return *contatori_; }
  const Track* getTrackCorrente() const override;
  QString getTempoGiroCorrenteTesto() const override;
  QString getUltimoGiroTesto() const override;
  QString getBestLapTesto() const override;
  QString getIdealLapTesto() const override;
  QString getDeltaPrecedenteTesto() const override;
  QString getDeltaBestTesto() const override;
  QString getDeltaIdealTesto() const override;
  int getNumeroGiri() const override;
  QString getTestoDisplay() const override;
  float getValoreCanale(int indice) const override { return tabella_.valoreCanale(unsigned(indice)); }
  float getValoreCanaleCan(int k) const override { return tabella_.valoreCanaleCan(unsigned(k)); }
  int calcolaMarcia() const override { return tabella_.marcia(); }
  bool isGoproConnessa() const override;
  bool isImapAutenticato() const override;
  void fermaRegistrazione() override;
  void salvaParametriMoto() override { modelli_->comandi().salvaParametriMoto(); }
  void calibraZeroAnalogici() override;
  void inviaFraseMoto() override;
  void inviaRsvOut() override { modelli_->comandi().inviaRsvOut(); }
  void sospendiBluetooth(bool sospendi) override;
  bool inviaRichiestaBox(const QString& testo) override;
  QString testoPosizione() const override;
  // Motorcycle models (the model dispatch's parts).
  void inviaModoPanigaleA() override { modelli_->valori().inviaModoPanigaleA(); }
  void inviaModoPanigaleB() override { modelli_->valori().inviaModoPanigaleB(); }
  bool getFlagHp4() const override { return modelli_->valori().getFlagHp4(); }
  void azzeraSospensioniHp4() override { modelli_->valori().azzeraSospensioniHp4(); }
  // The BMW parameter sentence is the packet handling's.
  void setFlagBmw() override;
  void attivaCalibrazioneAprilia() override { modelli_->valori().attivaCalibrazioneAprilia(); }
  void inviaRsvUp() override { modelli_->comandi().inviaRsvUp(); }
  void inviaRsvPit() override { modelli_->comandi().inviaRsvPit(); }
  void inviaRsvAbs() override { modelli_->comandi().inviaRsvAbs(); }
  void inviaRsvQs() override { modelli_->comandi().inviaRsvQs(); }
  void inviaRsvSpeed() override { modelli_->comandi().inviaRsvSpeed(); }
  void inviaRsvDn() override { modelli_->comandi().inviaRsvDn(); }
  int getValoreSospV4() const override { return modelli_->comandi().getValoreSospV4(); }
  void setValoreSospV4(int valore) override { modelli_->comandi().setValoreSospV4(valore); }
  // The superbike team display: the page factory's model pages keep its flag.
  void mostraPaginaSbk(bool gara) override { pagine_->pagineModello().mostraPaginaSbk(gara); }
  void setFlagSbk(bool flag) override { pagine_->pagineModello().setFlagSbk(flag); }
  bool getValoreSbk() const override { return valoreSbk_; }
  void setValoreSbk(bool valore) override { valoreSbk_ = valore; }
  std::array<std::uint32_t, 8> getErroriDucati() const override {
    return modelli_->valori().getErroriDucati();
  }
  QString getTestoDucati() const override { return modelli_->valori().getTestoDucati(); }
  std::array<std::uint32_t, 15> getRecordPanigale() const override {
    return modelli_->valori().getRecordPanigale();
  }
  std::array<std::uint32_t, 8> getErroriMv() const override { return modelli_->comandi().getErroriMv(); }
  DiagnosiGsxr getDiagnosiGsxr() const override { return modelli_->altri().getDiagnosiGsxr(); }
  // The corner-by-corner setting (its part's).
  void caricaFileKds() override;
  void leggiNomeKds() override;
  std::vector<SettaggioKDS> copiaDatiKds() const override;
  void gestisciComandiMoto(const SensorDataPacket& p);
  // The model step of the packet handling.
  ModelDispatch& modelli() { return *modelli_; }

  // Serial line 2.
  bool isSeriale2Aperta() const override { return seriale2_.isAperta(); }
  int getFdSeriale2() const override { return seriale2_.descrittore(); }
  void setTastiVeloci(bool veloci) override;
  static QString paddaFrase(const QString& frase, int larghezza) {
    return SerialLine2::paddaFrase(frase, larghezza);
  }

  // CockpitAccess, menu pages.
  bool inviaErase() override;
  void creaElencoIndirizzi() override;
  bool factoryReset() override;
  void setModalitaFirmware(bool muto) override { seriale2_.setMuto(muto); }
  void inviaRitorniCarrello() override { seriale2_.inviaRitorniCarrello(); }

  // The USB key: the data-exchange commands' program and board firmware
  // updates, the four main settings files, the newest sessions.
  bool aggiornaSoftware();
  bool copiaFile(const char* sorgente, const char* destinazione);
  bool aggiornaFirmwareScheda();
  void esportaSettaggi();
  void importaSettaggi();
  void esportaSettaggiAvvio();
  void scaricaUltimeSessioni();
  // The data logger's first steps of start-up stage 3: the copied-session
  // mark on the first start, then with a USB key the settings taken from
  // it and the current ones left on it.
  void gestisciChiavettaAvvio();

  // Mail (its relay part's) and the WiFi state it works over.
  bool isWifiConnesso() const override;
  void ricaricaCredenzialiMail() override;
  void abilitaImap(bool on) override;
  MailRelay& posta() { return *posta_; }

  // CockpitAccess, CAN pages.
  void setCanaleCanInModifica(int canale) override { canaleCanInModifica_ = canale; }
  int getCanaleCanInModifica() const override { return canaleCanInModifica_; }

  // The channel table and its live sentences (the data-exchange server's).
  int getValoreIntero(unsigned canale) const override { return tabella_.valoreIntero(canale); }
  int getRssi(bool primo) const { return tabella_.rssi(primo); }
  void azzeraValoriCanali() override { tabella_.azzera(); }
  void leggiValoriCan(const SensorDataPacket& packet) { tabella_.leggiValoriCan(packet); }
  static int marciaDaTensione(int raw) { return ChannelTable::marciaDaTensione(raw); }
  QString fraseOnlineRaw() const { return tabella_.fraseOnlineRaw(); }
  QString fraseOnlineCan(int pagina) const { return tabella_.fraseOnlineCan(pagina); }
  QString fraseRssi() const { return tabella_.fraseRssi(); }
  QString fraseOnlineMulti() const { return tabella_.fraseOnlineMulti(); }
  QString fraseOnlineAnalogici() const { return tabella_.fraseOnlineAnalogici(); }
  QString fraseOnlineDigitali() const { return tabella_.fraseOnlineDigitali(); }
  QString fraseOnlineTpms() const { return tabella_.fraseOnlineTpms(); }

  // The CAN merge.
  void forzaRiavvioCan() override;

  // GPS fixes.
  void livelloSegnaleGps(float dop);
  TrackLine getLineaPosizioneAttuale() const override;
  bool getFlagPredictive() const override;
  Date getValorePredictive() const override;
  Time getTempoMeccanico() const override;

  // Lap timing, and the lap-time and circuit pages' accessors.
  TrackManager* getTrackManager() const override;
  bool getRegistraMappa() const override;
  void setRegistraMappa(bool caricato) override;
  void setTrackCorrente(const Track& circuito) override;
  void setAutotraguardo(bool attivo) override;
  void scaricaCircuito() override;
  void aggiornaNumeroGiriCircuito() override;
  void emettiNumeroIntertempi() override;
  void setTrackName(const QString& nome) override;
  void fineSessione();
  void inviaFlag(bool acceso) override;

  // Transponder timing and race direction.
  void doTimingX2(unsigned valore);
  void doTimingSplitX2(unsigned valore, int n);
  void mostraComunicazioniX2(unsigned w5, unsigned w6, unsigned w7, unsigned w8, unsigned w9, unsigned w1);
  // No flag and no message: what the options page's save leaves.
  void testComunicazioniX2() override;

  // Circuits from the PC application merged into the one library, which is
  // then saved; the current circuit becomes an empty one. False when the
  // library is not loaded yet or the file could not be written.
  bool importaCircuiti(const std::vector<Track>& circuiti);

  // The quick session copy of the race screen. Its start asks the logger to
  // answer once everything queued to it is done: the file of a recording
  // just stopped reads as closing until then.
  void setDownloadInCorso(bool inCorso) override;
  bool isDownloadInCorso() const { return downloadInCorso_; }

  // The PC link (its relay part): the cable thread and the server, none
  // before their start-up stage; what the server asks of the controller.
  CableThread* getCableThread() const;
  ServerWifi* getServerWifi() const;
  std::vector<std::string> getRigheCircuiti() const;
  void inviaCredenziali() override;
  void inviaPrefisso() override;
  void aggiornaTipoMotoI2C() override;

  // The WiFi (its relay part's): connman's files, the access point, the
  // announcement on or off; the announcer and the lap-service client.
  int scriviSettingsConnman(const char* path);
  int scriviConfigurazioneWifi(const char* path) override;
  bool scriviHostapdConf(const char* path);
  bool abilitaHotspot(bool on) override;
  void abilitaTrasmissioneBroadcast(bool attiva) override;
  WifiRelay& wifi() { return *wifi_; }
  LapServiceRelay& giriOnline() { return *giriOnline_; }
  QString getVersioneSoftware() const;
  // The board's, as the acquisition thread last read it: no bus access.
  QString getVersioneFirmware() const;

  // Recording.
  void avviaRegistrazione();
  void calcolaSpazioLibero() override;
  // Set once the logger failed (coupling, closing or writing): no automatic
  // recording for the rest of the run.
  bool isErroreLogger() const;
  QString getNomeVideo() const override;
  void setNomeVideo(const QString& nome);

  // The Bluetooth clients, through their relays.
  StrapClientAccess* getFascia() const override;
  void abilitaGopro(bool abilita) override;
  void emettiResetPairing() override;
  void emettiRicercaGopro() override;

  // CockpitAccess, setup pages.
  void setValoreAutocalibrazione(int indice) override { valoreAutocalibrazione_ = indice; }
  int getValoreAutocalibrazione() const override { return valoreAutocalibrazione_; }

  // The video recorder, and the video file index.
  void avviaProcessoVideo() override;
  void comandoVideo(bool avvia) override;
  void chiudiProcessoVideo() override;
  void killProcessoVideo() override;
  void rinominaVideo();
  void fermaVideo();
  VideoRecorder& video() { return *video_; }
  FileVideoManager* fileVideoManager() const { return fileVideoManager_; }

  // The window and the page controller, for the tools that look at pages.
  QStackedWidget* finestra() const { return stackedWidget_; }
  GuiController* guiController() const { return guiController_; }
  DataAcquisitionThread* acquisizione() const { return dataAcquisitionThread_; }
  // The key threads (none for a key whose value file is missing).
  InputKeyReadingThread* tasto(bool su) const { return su ? keyUp_ : keyDn_; }
  GpsThread* gps() const { return gpsThread_; }

 signals:
  void rmcDaSalvare(GPS_RMC rmc, Time time, float altezza);
  void chiudiDatalogger();
  void startSession();
  void setTrack(QString nome);
  void faiSync();
  void beat(int battito);
  void nuovaSessione();
  void nuovoSplit1(uint tempoAttraversamento);
  void nuovoSplit2(uint tempoAttraversamento);
  void nuovoSplit3(uint tempoAttraversamento);
  void nuovoTragardo(uint tempoAttraversamento, double speed);
  void numeroIntertempi(uint numero);
  // To the lap-service client: connected, never emitted.
  void abilitaConnessione(bool abilita);
  // To the announcer: announce or not.
  void attivaTrasmissioneBroadcast(bool attiva);
  void logString(QString s);
  void nuoviDatiCan(std::vector<DatiTempoT*>* nuoviPacchetti);
  void nuoviDati(std::vector<DatiTempoT*>* nuoviPacchetti, SensorDataPacket dataPacket);
  void impostaValoriInizialiLogger(std::vector<int>, std::vector<int>);
  void inizializzaDatalogger();
  void spezzaFile();
  void loopReceived(QString s);
  void chiudiFile();
  void azzeraCache();
  void videoAttivo(bool attivo);
  // A line for the PC application on the USB cable (the firmware upload's
  // progress and end).
  void rispostaCavo(const QString& riga);
  void aggiornaCredenziali(bool abilitata, bool pubblici, QString utente, QString password);
  void aggiornaPrefisso(QString prefisso);
  void setRegistrazioneGopro(bool registra);
  // To the Bluetooth clients and the restart script.
  void riavviaBluetooth();
  void goProConnessa(bool connessa);
  void attivaConnessioneFascia(bool attiva);
  void setSospensioneFascia(bool sospendi);
  void preparaRiavvioFascia();
  void preparaRiavvioGopro();
  void attivaConnessioneGopro(bool attiva);
  void fasciaConnessa(bool connessa);
  void setSospensioneGopro(bool sospendi);
  void resetPairing();
  void ricercaGopro();
  void inizializzaClasseGopro();
  void inizializzaClasseFascia();

 public slots:
  void verificaCanBus();
  void verificaRiavvioCanBus(int errore);
  void setCircuitiCaricati() { circuitiCaricati_ = true; }
  void setFileManagerCaricati() { fileManagerCaricati_ = true; }
  void confermaRegistrazione(bool conferma);
  void scrivaStringaDatiNonLetti();
  void setErroreLogger();
  void setErroreChiavetta();
  void aggiornaByteLiberi(int byteUsati);
  void handleGSA(GPS_GSA* gsa);
  void handleRMC(GPS_RMC* rmc);
  void handleGGA(GPS_GGA* gga);
  void handleSensorData(SensorDataPacket dataPacket);
  void handleError(QString s);
  void handleFinish(Time tempo);
  void handleX2Signal(QString s);
  void fineCaricamento();
  void fineCaricamentoSecondaParte();
  void fineCaricamentoTerzaParte();
  void aggiornaStatoSeriale(int dev);
  void aggiornaStatoSeriale2(int dev);
  void shutdown();
  void sospendi(bool sospendi);
  void scriviRpm();
  void aggiornaRpm();
  void aggiornaSfondo() override;
  bool montaChiavetta();
  bool smontaChiavetta();
  void connettiChiavetta();
  void sconnettiChiavetta();
  void fineChiusuraFile();
  void inviaSettaggi();
  void avanzaRiga();
  void prenotaInvioSettaggi();
  // Bluetooth: the restart, the start, the strap's and the camera's reports.
  void gestisciRiavvioBt();
  void abilitaBluetoothIniziale();
  void abilitaGoproIniziale();
  void connectingFascia(bool inCorso);
  void fasciaConnessa();
  void disconnettiFascia();
  void aggiornaBattito(int battito);
  void abilitaBluetooth(bool abilita) override;
  void setConnettiGopro();
  void setDisconnettiGopro();
  void setPairingInCorso();
  void setScansioneFinita();
  void erroreScansioneGopro();
  void setPairingOk();
  void setPairingFallito();
  void nomeRicevuto();
  // The tyre-pressure sensor ids to the board.
  void aggiornaSensoriTpms();
  // Mail: the IMAP client's state, its messages, and the message box's
  // status line while its page is shown.
  void setImapConnesso();
  void setImapAutenticato();
  void setImapDisconnesso();
  void handleSms(QString s, QString from);
  void handleInfoSms(QString s);
  // The WiFi state from the network announcement.
  void mostraConnessione(bool connesso, QString indirizzo);

 private:
  // After the library was replaced (the PC's circuits, a factory reset): the
  // circuit in use may be gone or changed, so none is, and the next valid fix
  // looks for one.
  void lasciaCircuito();
  // On every sensor packet: starts the booked program update.
  void controllaAggiornamentoPrenotato();
  // The booked load of the lap-times page, once.
  void caricaPaginaTempi();
  // Steps of the constructor that take more than a line.
  void montaSd();
  void creaLogger();
  void creaPowerControl();
  // The parts of the packets, fixes, laps and recordings, wired to each
  // other and to the rest of the system; the CAN merge once the CAN manager
  // exists.
  void creaParti();
  void creaCanMerge();
  void creaVideo();
  std::vector<QMetaObject::Connection> collegaRegistrazione();
  // The relays of the strap, the camera and the restart.
  void creaRelayBluetooth();
  // Stage 3: the Bluetooth thread with both clients, wired.
  void creaBluetooth();
  std::vector<QMetaObject::Connection> collegaFascia();
  int pagina() const;
  bool videoDaGara() const;

  // Objects the controller owns; created once, in the constructor's order.
  I2C* i2c_ = nullptr;
  DataFileManager* dataFileManager_ = nullptr;
  FileVideoManager* fileVideoManager_ = nullptr;
  GpsThread* gpsThread_ = nullptr;
  TrackManager* trackManager_ = nullptr;
  StartupThread* startupThread_ = nullptr;
  DataAcquisitionThread* dataAcquisitionThread_ = nullptr;
  Contatori* contatori_ = nullptr;
  StopWatch* stopWatch_ = nullptr;
  QStackedWidget* stackedWidget_ = nullptr;
  GuiController* guiController_ = nullptr;
  RaceWidgetQuor* raceWidget_ = nullptr;
  PinStateReader* pinUp_ = nullptr;
  PinStateReader* pinDn_ = nullptr;
  InputKeyReadingThread* keyUp_ = nullptr;
  InputKeyReadingThread* keyDn_ = nullptr;
  QThread* loggerThread_ = nullptr;
  DataLogger* dataLogger_ = nullptr;
  gestorecanbus* gestoreCan_ = nullptr;
  UsbKeyThread* usbKeyThread_ = nullptr;
  QThread* bluetoothThread_ = nullptr;
  HeartRate* heartRate_ = nullptr;
  GoPro* goPro_ = nullptr;

  // The parts.
  SerialLine2 seriale2_;
  OpenCloseJournal journal_;
  std::unique_ptr<PowerControl> power_;
  std::unique_ptr<PageFactory> pagine_;
  ChannelTable tabella_;
  std::unique_ptr<CanMerge> canMerge_;
  std::unique_ptr<Alarms> allarmi_;
  std::unique_ptr<RecordingControl> registrazione_;
  std::unique_ptr<LapTiming> giri_;
  std::unique_ptr<GpsFixes> gps_;
  std::unique_ptr<PacketDispatch> pacchetti_;
  std::unique_ptr<ModelDispatch> modelli_;
  std::unique_ptr<CornerEngine> kds_;
  std::unique_ptr<PredictiveLap> predittivo_;
  std::unique_ptr<TransponderTiming> transponder_;
  SoftwareUpdateBooking aggiornamentoSoftware_;
  // The air/fuel analysis, fed with every packet while it is on.
  AfrMatrix afr_;
  std::unique_ptr<BoardFirmwareUpdate> firmware_;
  std::unique_ptr<StrapRelay> fascia_;
  std::unique_ptr<CameraRelay> camera_;
  std::unique_ptr<BluetoothRestart> riavvioBt_;
  std::unique_ptr<PcLinkRelay> pcLink_;
  std::unique_ptr<CounterAutosave> salvataggioContatori_;
  std::unique_ptr<VideoRecorder> video_;
  std::unique_ptr<MailRelay> posta_;
  std::unique_ptr<WifiRelay> wifi_;
  std::unique_ptr<LapServiceRelay> giriOnline_;

  // Status members.
  bool avvioInCorso_ = true;
  bool circuitiCaricati_ = false;
  bool fileManagerCaricati_ = false;
  bool montaggioSdFallito_ = false;
  bool processoreDual_ = false;
  bool serialeGpsAperta_ = false;
  int fdSerialeGps_ = -1;
  bool paginaCorrenteGui_ = false;
  bool settaggiPrenotati_ = false;
  bool downloadInCorso_ = false;
  bool attesaLogger_ = false;
  int splitInModifica_ = 0;
  int canaleCanInModifica_ = 0;
  int valoreAutocalibrazione_ = 0;
  // The STOP latch of the superbike team display.
  bool valoreSbk_ = false;
  Date data_;
};
