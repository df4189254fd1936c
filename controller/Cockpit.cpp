/*
 * Builds the dashboard's parts, wires them together and passes calls and signals between them. The
 * constructor starts the GPS and start-up threads early, then creates the parts, the screens, the
 * logger, power control and the CAN merge, and connects the GPS and packet signals near its end.
 * Once loading finishes, three chained stages bring up the network, Bluetooth and the USB key;
 * avvioInCorso_ stays true until late in the third. After that, sensor packets enter through
 * handleSensorData and GPS records through handleRMC and its siblings. Parts reach one another
 * largely through lambdas in their Azioni structs, which read this object's members at call time.
 */
#include "controller/Cockpit.h"

#include <QBluetoothDeviceDiscoveryAgent>
#include <QBluetoothDeviceInfo>
#include <QDebug>
#include <QFileInfo>
#include <QStackedWidget>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <utility>

#include "acquisition/DataAcquisitionThread.h"
#include "acquisition/DataFileManager.h"
#include "acquisition/DataLogger.h"
#include "acquisition/I2C.h"
#include "acquisition/InputKeyReadingThread.h"
#include "acquisition/PinStateReader.h"
#include "acquisition/SoftwareStaging.h"
#include "acquisition/UsbKeyMount.h"
#include "acquisition/UsbKeyThread.h"
#include "can/CanSettings.h"
#include "can/gestorecanbus.h"
#include "controller/Alarms.h"
#include "controller/BluetoothRestart.h"
#include "controller/CameraRelay.h"
#include "controller/CanMerge.h"
#include "controller/CircuitImport.h"
#include "controller/ClockMs.h"
#include "controller/CornerEngine.h"
#include "controller/CounterAutosave.h"
#include "controller/FactoryReset.h"
#include "controller/GpsFixes.h"
#include "controller/KeyTransfers.h"
#include "controller/LapServiceRelay.h"
#include "controller/LapTiming.h"
#include "controller/MailRelay.h"
#include "controller/PacketDispatch.h"
#include "controller/PairingArchive.h"
#include "controller/PcLinkRelay.h"
#include "controller/PredictiveLap.h"
#include "controller/RaceDirection.h"
#include "controller/RecordingControl.h"
#include "controller/StartupThread.h"
#include "controller/StrapRelay.h"
#include "controller/TransponderTiming.h"
#include "controller/WifiRelay.h"
#include "controller/ZeroCalibration.h"
#include "core/AcquisitionSettings.h"
#include "core/AlarmSettings.h"
#include "core/Contatori.h"
#include "core/Edition.h"
#include "core/GPS_GGA.h"
#include "core/GPS_GSA.h"
#include "core/GPS_RMC.h"
#include "core/MailProviderSettings.h"
#include "core/ModalitaGlobale.h"
#include "core/OpzioniSettings.h"
#include "core/Paths.h"
#include "core/SensorDataPacket.h"
#include "core/Style.h"
#include "core/Time.h"
#include "core/configurepins.h"
#include "display/RaceWidgetQuor.h"
#include "gps/GpsThread.h"
#include "gps/StopWatch.h"
#include "gps/Track.h"
#include "gps/TrackManager.h"
#include "pages/connect/MenuFascia.h"
#include "pages/connect/MenuGopro.h"
#include "net/CableThread.h"
#include "net/ServerWifi.h"
#include "net/wifiBroadcastThread.h"
#include "pages/connect/MenuWifi.h"
#include "pages/connect/MenuSms.h"
#include "pages/menus/SoftwarePage.h"
#include "peripherals/bluetooth/GoPro.h"
#include "peripherals/bluetooth/HeartRate.h"
#include "peripherals/video/FileVideoManager.h"
#include "peripherals/video/VideoRecorder.h"
#include "platform/Mount.h"
#include "platform/ShellCommand.h"
#include "ui/GuiController.h"
#include "ui/PageId.h"
#include "ui/TimeoutMessageDialog.h"
#include "vehicle/ConversionSettings.h"

namespace {

// Gap between unpacking the pairing archive and the second start-up stage. With no archive, or a
// refused one, that stage runs at once.
constexpr int kRitardoStage2DopoPairingMs = 1000;
// Counted from the end of the second stage, where btusb is loaded. After a restored archive the
// third stage therefore starts no sooner than 1000 + 2000 = 3000 ms after the unpacking.
constexpr int kRitardoStage3Ms = 2000;
constexpr int kAvvisoSpegnimentoMs = 5000;
constexpr int kAvvisoAvvioMs = 2000;
// Counted from the end of the third stage, which has already told the CAN manager to connect its
// devices.
constexpr int kPrimaVerificaCanMs = 2000;
// Counted from creaBluetooth. The camera's turn comes kAbilitaGoproMs after the strap's, so no
// sooner than 4000 + 1000 = 5000 ms.
constexpr int kAbilitaBluetoothMs = 4000;
constexpr int kAbilitaGoproMs = 1000;
// Shutdown waits for the video's stop at most the recorder's own wait and
// its kill.
constexpr int kAttesaVideoSpegnimentoMs = VideoRecorder::kAttesaMs + 2000;

// The record the constructor parses into the circuit in use until another one is set. Adjacent
// literals join with nothing between them, so the pieces "59:59." and "000;" read as the single
// field 59:59.000; and a break may fall anywhere.
const char* const kCircuitoVuoto =
    "NoCircuit;0000.0000,S;00000.0000,E;090;0000.0000,S;00000.0000,E;000;0000.0000,S;00000.0000,E;000;59:59."
    "000;"
    "59:59.000;0;59:59.000;59:59.000;59:59.000;59:59.000;59:59.000;59:59.000;0000.0000,S;00000.0000,E;000;59:"
    "59."
    "000;59:59.000;";

// The same path is written out again inside kRipristinoPairing: the first is tested and inspected,
// the second is unpacked, so the two must change together.
constexpr BoardPath kArchivioPairing{"/home/root/bluetoothPaired.tar"};
// The archive's restore, limited to the Bluetooth store it saves.
const char* const kRipristinoPairing = "tar -xvf /home/root/bluetoothPaired.tar -C / var/lib/bluetooth";

// The Bluetooth-only edition's clock at every start, until the GPS offset
// corrects local times.
const char* const kDataFissa = "date -s '2022-01-01 00:00:00' \n";

}  // namespace

// The order of the steps is a set of dependencies. An object handed over by reference or by
// pointer value must exist by then, while one named only inside a lambda may come later, provided
// nobody calls the lambda before. The logged times of day show how long each step took.
Cockpit::Cockpit() : QObject(nullptr), journal_(PATH_APERTURE_CHIUSURE.boardText()) {
  if constexpr (Edition::bluetoothOnly) ShellCommand::run(kDataFissa);
  qDebug("START:Apertura cockpit:%d", msDelGiorno());

  // Linux gives a socket its receive buffer size when the socket is created, so the default is
  // raised before anything here opens one. The redirection into /proc is the shell's work, hence
  // run and not runProgram.
  ShellCommand::run("echo 1600000 > /proc/sys/net/core/rmem_default");
  ShellCommand::run("echo 1600000 > /proc/sys/net/core/rmem_max");
  qDebug("START:configurato buffer can:%d", msDelGiorno());

  caricaModalitaGlobale();

  // The date comes from a settings file, perhaps imported from any USB key:
  // only a real calendar date, and as an argument, never through a shell.
  const std::vector<std::string> comando = {"date", "-s",
                                            conversionSettings.leggiDataCertificato() + " 00:00:00"};
  qDebug("Cockpit: set date con:%s", ShellCommand::lineOf(comando).c_str());
  // The Bluetooth-only edition keeps its fixed date: the line is only logged.
  if constexpr (!Edition::bluetoothOnly) ShellCommand::runProgram(comando);

  // Ahead of every thread start: a signal queued to another thread can carry only argument types
  // Qt already knows, and the flags cleared here are set again by the start-up thread's signals.
  inizializzaVariabili();

  i2c_ = new I2C();
  // This signal can arrive before creaParti has made the packet handling. The slot then remembers
  // it in settaggiPrenotati_, and creaParti passes it on.
  connect(i2c_, &I2C::inviaSettaggi, this, &Cockpit::prenotaInvioSettaggi);
  connect(i2c_, &I2C::datiNonLetti, this, &Cockpit::scrivaStringaDatiNonLetti);
  qDebug("START:Aperto i2c:%d", msDelGiorno());

  // Must come before the GPS thread is built, since that constructor is handed
  // montaggioSdFallito_.
  montaSd();

  processoreDual_ = false;
  // The marker file's presence alone decides; its content is not read. The answer selects the CAN
  // manager's buffer mode below and is given to the packet handling through a lambda.
  if (QFileInfo::exists(PATH_DUAL_MARKER.qstr())) {
    qDebug("START: processore Dual");
    processoreDual_ = true;
  }

  dataFileManager_ = new DataFileManager();
  fileVideoManager_ = new FileVideoManager();

  // The address of trackManager_ is passed, not its value, because the library does not exist yet:
  // the start-up thread stores it there later.
  gpsThread_ = new GpsThread(PATH_GPS_SERIAL.qstr(), &trackManager_, &dataFileManager_, montaggioSdFallito_);
  // Connected before start: a signal emitted with no connection is lost, and the serial line's
  // opening is what this object takes the descriptor from.
  connect(gpsThread_, &GpsThread::serialeAperta, this, &Cockpit::aggiornaStatoSeriale);
  gpsThread_->start(QThread::InheritPriority);

  // The four connections come before start for the same reason. If caricamentoTerminato were
  // missed, fineCaricamento would not run and the start-up would stop short of its later stages.
  startupThread_ = new StartupThread(&trackManager_, &dataFileManager_, &fileVideoManager_);
  connect(startupThread_, &StartupThread::circuitiCaricati, this, &Cockpit::setCircuitiCaricati);
  connect(startupThread_, &StartupThread::fileManagerCaricati, this, &Cockpit::setFileManagerCaricati);
  connect(startupThread_, &StartupThread::caricamentoTerminato, this, &Cockpit::fineCaricamento);
  connect(startupThread_, &StartupThread::seriale2Aperta, this, &Cockpit::aggiornaStatoSeriale2);
  startupThread_->start(QThread::InheritPriority);
  qDebug("START:Aperto GPS e file manager:%d", msDelGiorno());

  dataAcquisitionThread_ = new DataAcquisitionThread(i2c_);

  inviaSettaggi();

  // The counters and the stopwatch are created ahead of creaParti, which dereferences both:
  // PacketDispatch takes *contatori_ and LapTiming takes *stopWatch_.
  contatori_ = new Contatori();
  salvataggioContatori_ = std::make_unique<CounterAutosave>(*contatori_);
  qDebug("START:Gestione contatori:%d", msDelGiorno());

  stopWatch_ = new StopWatch();
  qDebug("START:Cronometro:%d", msDelGiorno());
  // Before the race screen, which asks for the shift-light sentences and
  // the camera's state as it starts.
  creaParti();
  creaRelayBluetooth();

  creaInterfaccia();
  qDebug("START:Interfaccia:%d", msDelGiorno());

  configuraTasti();
  caricaFileKds();

  // avviaProcessoVideo goes straight through video_, so the recorder object has to be built first.
  creaVideo();
  avviaProcessoVideo();

  // Logger before power control: PowerControl receives the value of dataLogger_, so a logger
  // created afterwards would be unknown to it.
  creaLogger();
  creaPowerControl();
  qDebug("START: tasti, video e kds:%d", msDelGiorno());

  // The manager must exist before creaCanMerge, which takes a reference to it. Its devices are not
  // connected here but in the third start-up stage.
  gestoreCan_ = new gestorecanbus();
  if (processoreDual_) gestoreCan_->setModalitaBuffer();
  connect(gestoreCan_, &gestorecanbus::CanBusRiavviato, this, &Cockpit::verificaRiavvioCanBus);
  creaCanMerge();
  qDebug("START: thread wifi e gestore can:%d", msDelGiorno());

  // Lap timing gets a parsed placeholder circuit, so getTrackCorrente and the texts built from the
  // circuit have something to work on before a real one is loaded.
  Track vuoto;
  vuoto.fromRecord(kCircuitoVuoto);
  giri_->setCircuito(vuoto);
  raceWidget_->setTrackName(QString::fromStdString(vuoto.getName()));

  giri_->setAutotraguardo(false);
  giri_->fineSessione();
  giri_->emettiNumeroIntertempi();

  // The GPS thread is already running, but its records are listened to only from here, when the
  // parts behind the slots exist. What it emitted earlier reached nobody.
  connect(gpsThread_, &GpsThread::signalError, this, &Cockpit::handleError);
  connect(gpsThread_, &GpsThread::GsaArrived, this, &Cockpit::handleGSA);
  connect(gpsThread_, &GpsThread::RmcArrived, this, &Cockpit::handleRMC);
  connect(gpsThread_, &GpsThread::GgaArrived, this, &Cockpit::handleGGA);
  connect(gpsThread_, &GpsThread::traguardoAttraversato, this, &Cockpit::handleFinish);
  // Packets are connected after creaCanMerge because handling one calls canMerge_, video_,
  // modelli_ and pagine_ through lambdas that do not test these pointers.
  connect(dataAcquisitionThread_, &DataAcquisitionThread::dataReady, this, &Cockpit::handleSensorData);
  connect(dataAcquisitionThread_, &DataAcquisitionThread::sospendi, this, &Cockpit::sospendi);
  connect(dataAcquisitionThread_, &DataAcquisitionThread::spegni, this, &Cockpit::shutdown);
  // Slots on one signal run in the order they were connected, so a booked software update is
  // looked at after the same packet has been handled in full.
  connect(dataAcquisitionThread_, &DataAcquisitionThread::dataReady, this,
          &Cockpit::controllaAggiornamentoPrenotato);
  connect(dataAcquisitionThread_, &DataAcquisitionThread::aggiornaRpm, this, &Cockpit::scriviRpm);
  qDebug("START: fine connessioni:%d", msDelGiorno());

  // Left to the end because the warning needs raceWidget_ as its parent. It can hold the
  // constructor up for the time of the message.
  verificaSpegnimento();
  BluetoothRestart::scriviRestartBt();
  qDebug("START:Fine apertura:%d", msDelGiorno());
}

Cockpit::~Cockpit() {
  // Never run by the program; tests end a controller this way. Threads
  // first, then what they used.
  giriOnline_.reset();
  // These relays were given this object, the race screen or their callbacks, so they go while
  // those are still there. Resetting an empty pointer does nothing, which covers an end before the
  // later start-up stages.
  wifi_.reset();
  pcLink_.reset();
  delete startupThread_;
  delete usbKeyThread_;
  // The Bluetooth clients go with their thread.
  if (bluetoothThread_ != nullptr) {
    // quit only asks the event loop to end; wait returns once it has. The two clients have
    // deleteLater connected to the thread's finished signal, so neither is deleted by hand here.
    bluetoothThread_->quit();
    bluetoothThread_->wait();
    delete bluetoothThread_;
  }
  fascia_.reset();
  if (gpsThread_ != nullptr) {
    gpsThread_->stop();
    // A thread still blocked on its line cannot be deleted: left to the
    // process's end.
    if (gpsThread_->wait(3000)) delete gpsThread_;
  }
  delete dataAcquisitionThread_;
  delete keyUp_;
  delete keyDn_;
  if (loggerThread_ != nullptr) {
    // The logger is deleted in its thread as that ends (its sync timer can
    // only be stopped there); wait returns after.
    loggerThread_->quit();
    loggerThread_->wait();
    dataLogger_ = nullptr;
  }
  delete loggerThread_;
  delete contatori_;
  delete trackManager_;
  delete stopWatch_;
  // ModelDispatch holds the race screen and the GUI controller by reference, and the mail relay
  // holds the race screen, so both are released before those objects.
  modelli_.reset();
  posta_.reset();
  delete guiController_;
  // The page factory was built on stackedWidget_, so it is released before the widget that owns
  // the pages.
  pagine_.reset();
  delete stackedWidget_;  // the race screen and the pages with it
  delete gestoreCan_;
  // The pin readers outlive the key threads deleted above, which were given them to read from.
  delete pinUp_;
  delete pinDn_;
  delete dataFileManager_;
  // The recorder's process ends with it.
  video_.reset();
  delete fileVideoManager_;
  power_.reset();
  // Last of the explicit deletions, since the acquisition thread, the pages, the model dispatch,
  // the firmware update and power control were all handed this pointer.
  delete i2c_;
}

int Cockpit::msDelGiorno() { return msDelGiornoDi(systemClockMs()); }

// Qt looks up the arguments of a queued signal by type name, and a connection whose type is
// unknown drops the call with a warning. A new type sent between threads must be added here.
void Cockpit::inizializzaVariabili() {
  qRegisterMetaType<SensorDataPacket>("SensorDataPacket");
  qRegisterMetaType<GPS_RMC>("GPS_RMC");
  qRegisterMetaType<Time>("Time");
  qRegisterMetaType<std::vector<int>>("std::vector<int>");
  qRegisterMetaType<QBluetoothDeviceDiscoveryAgent::Error>("AgentError");
  qRegisterMetaType<QBluetoothDeviceInfo>("QBluetoothDeviceInfo");
  // The same type under a second name: the lookup goes by the name as written in the signal's
  // declaration, so each spelling in use needs its own entry.
  qRegisterMetaType<QBluetoothDeviceInfo>("DeviceInfo");
  // The GPS thread's records and the CAN groups cross threads by pointer.
  qRegisterMetaType<GPS_RMC*>("GPS_RMC*");
  qRegisterMetaType<GPS_GSA*>("GPS_GSA*");
  qRegisterMetaType<GPS_GGA*>("GPS_GGA*");
  qRegisterMetaType<std::vector<DatiTempoT*>*>("std::vector<DatiTempoT*>*");
  // avvioInCorso_ holds back Bluetooth suspension until the third stage clears it. The two loaded
  // flags keep this thread away from the circuit library and the file index while the start-up
  // thread is still filling them.
  avvioInCorso_ = true;
  circuitiCaricati_ = false;
  fileManagerCaricati_ = false;
  data_ = Date();
}

// A failed mount does not stop the start-up. It is logged with the system's error text and kept in
// montaggioSdFallito_, which the GPS thread receives.
void Cockpit::montaSd() {
  const int errore = Mount::mount(PATH_SD_DEVICE.boardText(), PATH_SD_MOUNT.boardText(), "ext4",
                                  Mount::kNoSetUserId | Mount::kLegacyMagic);
  if (errore != 0) {
    qDebug("START: Messaggio relativo al montaggio:  %s %s %s\n", PATH_SD_DEVICE.boardText(),
           PATH_SD_MOUNT.boardText(), Mount::errorText(errore).c_str());
    montaggioSdFallito_ = true;
  }
  // Allows activity on this serial port to wake the system from sleep; Linux leaves a device out
  // of wake-up unless its power/wakeup attribute says enabled.
  ShellCommand::run("echo enabled > /sys/class/tty/ttymxc1/power/wakeup");
  qDebug("START:Montaggio sd:%d", msDelGiorno());
}

// One frameless 800 by 480 stack holds the pages, with the race screen added first and so at index
// 0. The stack comes first because the GUI controller takes it, then the race screen, which takes
// both.
void Cockpit::creaInterfaccia() {
  stackedWidget_ = new QStackedWidget();
  stackedWidget_->setWindowFlags(Qt::FramelessWindowHint);
  stackedWidget_->setFixedSize(800, 480);
  stackedWidget_->setPalette(paletteHighlightTransparent);
  guiController_ = new GuiController(stackedWidget_, this);
  raceWidget_ = new RaceWidgetQuor(guiController_, this, dataFileManager_, stackedWidget_);
  qDebug("START: Inizio creazione interfaccia%d", msDelGiorno());
  // The relay knows nothing of the race screen: it reports the link's state through this lambda,
  // which lights or clears the icon.
  wifi_ = std::make_unique<WifiRelay>([this](bool connesso) { raceWidget_->setWifi(connesso); });
  giriOnline_ = std::make_unique<LapServiceRelay>();
  posta_ = std::make_unique<MailRelay>(raceWidget_, [this] { return isWifiConnesso(); });
  stackedWidget_->addWidget(raceWidget_);
  stackedWidget_->setCurrentIndex(0);
  stackedWidget_->currentWidget()->setFocus(Qt::OtherFocusReason);
  stackedWidget_->show();

  // The two lambdas let pages ask for a logger sync and a save of the counters. The sync is
  // emitted as a signal because the logger lives in another thread.
  pagine_ = std::make_unique<PageFactory>(
      stackedWidget_, guiController_, this, i2c_, dataFileManager_, [this] { emit faiSync(); },
      [this] { contatori_->salva(); });
  pagine_->setSetupRecords(contatori_, &afr_);
  pagine_->setIndiceVideo(fileVideoManager_);
  // Given references, not pointers, so the race screen, the I2C object and the GUI controller must
  // exist by now. The second serial line is passed as an object that may still be closed;
  // aggiornaStatoSeriale2 opens it later.
  modelli_ = std::make_unique<ModelDispatch>(*raceWidget_, *i2c_, seriale2_, *guiController_, &monotonicClockMs,
                                             [this] { azzeraDistanzaPercorsa(); });
  // Model data meant for a menu page leaves through these two callbacks, which use pagine_; the
  // factory is therefore made before the dispatch.
  modelli_->setAggiornaPagina([this](int id) { pagine_->aggiornaPaginaModello(id); });
  modelli_->setValorePagina([this](int id, int valore) { pagine_->pagineModello().valoreDtc(id, valore); });
  // The superbike team's display takes the race screen's place.
  if (conversionSettings.isSquadraSbk()) guiController_->goToPage(PageId::kSbkRacePage);
}

// Fills the callbacks through which power control and the firmware update act on everything else,
// then builds both. Stand-by, resume and shutdown are decided in PowerControl; what each step does
// to the other parts is written here.
void Cockpit::creaPowerControl() {
  PowerControl::Azioni azioni;
  azioni.mostraPagina = [this](int id) { guiController_->showPage(id); };
  azioni.fermaRegistrazione = [this] { fermaRegistrazione(); };
  azioni.avvioInCorso = [this] { return avvioInCorso_; };
  azioni.spiaMemoria = [this](bool accesa) {
    // Shutdown lights it only with its logger fault, which blocks automatic recording too.
    raceWidget_->setSPiaMemory(accesa);
    if (accesa) registrazione_->stato().erroreLogger = true;
  };
  // Run on resume. It clears what the CAN manager, the CAN merge and the GPS part remember from
  // before the stop, then sends again the motorcycle and team display sentences, the same two sent
  // when the second serial line opens and at the end of start-up.
  azioni.ripresa = [this] {
    // A stand-by rearms the team display's STOP sign, and its race page comes back.
    valoreSbk_ = false;
    if (conversionSettings.isSquadraSbk()) guiController_->goToPage(PageId::kSbkRacePage);
    gestoreCan_->resetCanFunzionante();
    canMerge_->ripresa();
    gps_->dimenticaPrimoFix();
    inviaFraseMoto();
    reinviaFrasiSbk();
  };
  azioni.verificaCanDopo = [this](int ms) { QTimer::singleShot(ms, this, &Cockpit::verificaCanBus); };
  azioni.sospendiBluetooth = [this](bool sospendi) { sospendiBluetooth(sospendi); };
  azioni.spegniCamera = [this] { camera_->spegni(); };
  azioni.riprendiCamera = [this] { camera_->riprendi(); };
  azioni.chiudiProcessoVideo = [this] { chiudiProcessoVideo(); };
  azioni.avviaProcessoVideo = [this] { avviaProcessoVideo(); };
  azioni.azzeraCalibrazioneAprilia = [this] { modelli_->valori().azzeraCalibrazioneAprilia(); };
  azioni.annullaDtcMotec = [this] { modelli_->altri().annullaDtcInAttesa(); };
  // The rest of the shutdown arrives as a function and runs once the recorder has stopped or the
  // time limit is over, so a recorder that does not end cannot hold the shutdown for ever.
  azioni.dopoVideo = [this](std::function<void()> poi) {
    video_->dopoFermo(std::move(poi), kAttesaVideoSpegnimentoMs);
  };
  azioni.spegnimentoIniziato = [this] { registrazione_->fermaPerSpegnimento(); };
  azioni.copiaSessioniSuChiavetta = [this] { scaricaUltimeSessioni(); };
  // By value go the logger and the counters, so both must exist. The library goes by address, as
  // it may not be loaded yet.
  power_ = std::make_unique<PowerControl>(contatori_, &trackManager_, i2c_, dataLogger_, journal_, azioni);

  BoardFirmwareUpdate::Azioni firmware;
  firmware.setModalitaFirmware = [this](bool muto) { setModalitaFirmware(muto); };
  firmware.setTastiVeloci = [this](bool veloci) { setTastiVeloci(veloci); };
  // The update's messages for the PC leave as a signal, so they reach whoever is connected to the
  // cable at that time.
  firmware.scriviCavo = [this](const QString& riga) { emit rispostaCavo(riga); };
  firmware.smontaChiavetta = [this] { smontaChiavetta(); };
  firmware.trascorsoMs = &monotonicClockMs;
  firmware_ = std::make_unique<BoardFirmwareUpdate>(i2c_, firmware);
}

// Opens the two keys from one table. If the pins cannot be configured nothing is opened and the
// display starts without keys.
void Cockpit::configuraTasti() {
  if (!configurepins()) {
    std::printf("ERROR: configurepins() fallita\n");
    return;
  }
  qDebug("START:Configura pin %d", msDelGiorno());
  const struct {
    const BoardPath& valore;
    // References to the member pointers: an assignment through the table row in the loop below
    // stores the reader and the thread in pinUp_, keyUp_, pinDn_ and keyDn_ themselves.
    PinStateReader*& pin;
    InputKeyReadingThread*& tasto;
    void (GuiController::*breve)();
    void (GuiController::*lungo)();
    const char* partito;
    const char* errore;
  } tasti[] = {
      {PATH_GPIO8_VALUE, pinUp_, keyUp_, &GuiController::keyUpShort, &GuiController::keyUpLong,
       "START:thread up partito %d", "ERROR: su: "},
      {PATH_GPIO6_VALUE, pinDn_, keyDn_, &GuiController::keyDownShort, &GuiController::keyDownLong,
       "START:thread dn partito %d", "ERROR: dn: "},
  };
  for (const auto& t : tasti) {
    // The try is inside the loop, so a key that cannot be opened is reported and the other is
    // still tried. If the up key throws, the down key still gets its thread.
    try {
      t.pin = new PinStateReader(t.valore.boardText());
      t.tasto = new InputKeyReadingThread(t.pin);
      // The data logger's keys are read and reach nobody: it has no display to work.
      if constexpr (!Edition::dataLogger) {
        // Both connections are made before the thread starts, so that the first press is not lost.
        connect(t.tasto, &InputKeyReadingThread::keyShort, guiController_, t.breve);
        connect(t.tasto, &InputKeyReadingThread::keyLong, guiController_, t.lungo);
      }
      t.tasto->start(QThread::InheritPriority);
      qDebug(t.partito, msDelGiorno());
    } catch (const std::runtime_error& errore) {
      std::printf("%s%s\n", t.errore, errore.what());
    }
  }
}

// Gives the logger a thread of its own and makes the connections that last as long as it does.
// Those that carry recorded data are made apart, by collegaRegistrazione, and only for a
// recording.
void Cockpit::creaLogger() {
  loggerThread_ = new QThread();
  loggerThread_->start(QThread::InheritPriority);
  // Created without a parent on purpose: Qt refuses to move an object that has one to another
  // thread.
  dataLogger_ = new DataLogger();
  dataLogger_->moveToThread(loggerThread_);
  connect(loggerThread_, &QThread::finished, dataLogger_, &QObject::deleteLater);
  // From here on this object talks to the logger by signals. They are queued into its thread and
  // served in the order they were emitted, so a close follows the data sent before it.
  connect(this, &Cockpit::faiSync, dataLogger_, &DataLogger::faiSync);
  connect(this, &Cockpit::chiudiDatalogger, dataLogger_, &DataLogger::chiudiDatalogger);
  connect(this, &Cockpit::spezzaFile, dataLogger_, &DataLogger::spezzaFile);
  connect(this, &Cockpit::inizializzaDatalogger, dataLogger_, &DataLogger::inizializzaDatalogger);
  connect(this, &Cockpit::impostaValoriInizialiLogger, dataLogger_, &DataLogger::impostaValoriIniziali);
  connect(dataLogger_, &DataLogger::fineChiusuraFile, this, &Cockpit::fineChiusuraFile);
  connect(this, &Cockpit::chiudiFile, dataLogger_, &DataLogger::chiudiFile);
  connect(this, &Cockpit::azzeraCache, dataLogger_, &DataLogger::azzeraCache);
  connect(this, &Cockpit::videoAttivo, dataLogger_, &DataLogger::videoAttivo);
}

// The journal is asked about the previous run before this run's opening is written. The other way
// round, the entry just made would hide whether the last one had been closed.
void Cockpit::verificaSpegnimento() {
  if (journal_.chiusuraPrecedenteMancante()) {
    // The count of bad shutdowns is kept among the alarm settings and saved at once, before the
    // message, so that it is on file even if power goes while the warning is shown.
    alarmSettings.setSpegnimenti(alarmSettings.getSpegnimenti() + 1);
    alarmSettings.save();
    // Logged too: the log tells what the rider was shown.
    qDebug("ATTENZIONE: Il sistema non e' stato spento correttamente");
    TimeoutMessageDialog avviso(
        tr("<P ALIGN=CENTER><font color=#FF0000>ATTENZIONE:</font><br> Il sistema non e' "
           "stato spento correttamente<br>La memoria si potrebbe essere danneggiata</P>"),
        raceWidget_, kAvvisoSpegnimentoMs, false);
  }
  // Opens this run's entry. segnaChiusuraCorretta closes it; without that call the next start
  // takes the shutdown as a bad one.
  journal_.segnaApertura();
}

void Cockpit::segnaChiusuraCorretta() { journal_.segnaChiusuraCorretta(); }

void Cockpit::creaPagina(int id) { pagine_->creaPagina(id); }

void Cockpit::mostraAvvioInCorso() {
  TimeoutMessageDialog avviso(
      tr("<P ALIGN=CENTER><font color=#FF0000>ATTENZIONE:</font><br>        Avvio ancora in corso.        "
         "<br>Attendere...</P>"),
      raceWidget_, kAvvisoAvvioMs, false);
}

bool Cockpit::isModalitaStrada() const { return modalitaGlobale == 1; }

// The corner engine is fed the distance counted by the packet handling, so its own starting point
// has to be cleared together with that count.
void Cockpit::azzeraDistanzaPercorsa() {
  pacchetti_->azzeraDistanzaPercorsa();
  kds_->azzeraInizio();
}

std::int32_t Cockpit::getDatiMenuConfigura() { return dataFileManager_->contaFileDiOggi(); }

QString Cockpit::getElencoMenuConfigura() const { return dataFileManager_->fileDiOggi(); }

void Cockpit::setPaginaCorrenteGui(bool paginaCorrente) {
  paginaCorrenteGui_ = paginaCorrente;
  // A board that sends no packet must not leave the page unloaded; the load
  // runs in an event of its own, never inside the packet handler.
  if (paginaCorrente) QTimer::singleShot(0, this, &Cockpit::caricaPaginaTempi);
}

void Cockpit::caricaPaginaTempi() {
  // Both setPaginaCorrenteGui and the packet handling can post this call. The first to run clears
  // the flag and loads; a second one already waiting in the event queue finds it false and leaves,
  // so the page is loaded once.
  if (!paginaCorrenteGui_) return;
  paginaCorrenteGui_ = false;
  pagine_->caricaTempi();
}

void Cockpit::prenotaAggiornamentoSoftware() { aggiornamentoSoftware_.prenota(monotonicClockMs()); }

void Cockpit::controllaAggiornamentoPrenotato() {
  // Asked at every packet, with the monotonic clock, so a booking is served on a packet's arrival
  // and a change of date does not move it.
  if (!aggiornamentoSoftware_.daAvviare(monotonicClockMs())) return;
  if (SoftwarePage* pagina = pagine_->paginaSoftware()) pagina->aggiorna();
}

void Cockpit::avviaTimerFinestraKawa() { modelli_->kawasaki().avviaTimerFinestraKawa(); }

Time Cockpit::getTempoCronometro() const { return stopWatch_->elapsed(); }

void Cockpit::fermaRegistrazione() { registrazione_->fermaRegistrazione(); }

void Cockpit::inviaFraseMoto() { ModelCommands::inviaFraseMoto(seriale2_, *i2c_); }

// Menu pages' requests.

bool Cockpit::inviaErase() {
  // Sent only while the line is open and no firmware upload holds it, and
  // only when the board's line took the whole sentence.
  return seriale2_.invia(QStringLiteral("$ERASE,\r"));
}

void Cockpit::creaElencoIndirizzi() { gestoreCan_->creaElencoIndirizzi(); }

bool Cockpit::factoryReset() {
  // One library for the whole run: pages built earlier hold this object.
  if (trackManager_ == nullptr) trackManager_ = new TrackManager();
  // The outcome is kept and returned at the end, because the steps below must run even when some
  // factory file could not be written.
  const bool scritto =
      FactoryReset::ripristina(*contatori_, *dataFileManager_, *fileVideoManager_, *trackManager_);
  // The old circuit, laps and all, must not be written back into the factory library.
  lasciaCircuito();
  if (acquisitionSettings.getWifiActive()) scriviConfigurazioneWifi(PATH_CONNMAN_WIFI_CONFIG.boardText());
  WifiRelay::assicuraPasswordHotspot();
  return scritto;
}

void Cockpit::setTastiVeloci(bool veloci) {
  // A key that configuraTasti could not open has no thread and is skipped.
  for (InputKeyReadingThread* tasto : {keyUp_, keyDn_})
    if (tasto != nullptr) tasto->setPressioneBreve(veloci);
}

bool Cockpit::copiaFile(const char* sorgente, const char* destinazione) {
  std::string motivo;
  return SoftwareStaging::copiaFile(sorgente, destinazione, motivo);
}

// False stands for three cases alike: no program on the USB key, a preparation that failed, and an
// exception on the way. The reason text is not passed to the caller.
bool Cockpit::aggiornaSoftware() {
  try {
    const bool presente = QFileInfo::exists(PATH_USB_PROGRAM.qstr());
    qDebug("DEBUG: controllo aggiornamento software");
    if (!presente) return false;
    qDebug("DEBUG: file aggiornamento presente");
    inviaRitorniCarrello();
    std::string motivo;
    return SoftwareStaging::preparaAggiornamento(motivo);
  } catch (const std::exception&) {
    return false;
  }
}

// The upload works on the raw descriptor of the second serial line, so it is also told whether
// that line is open.
bool Cockpit::aggiornaFirmwareScheda() {
  return firmware_->aggiornaFirmwareScheda(seriale2_.isAperta(), seriale2_.descrittore());
}

void Cockpit::avanzaRiga() { firmware_->avanzaRiga(); }

void Cockpit::esportaSettaggi() { KeyTransfers::esportaSettaggi(); }

void Cockpit::importaSettaggi() {
  const std::vector<std::string> importati = KeyTransfers::importaSettaggi(*i2c_);
  // New acquisition settings: the links that use their account and prefix take them.
  if (std::find(importati.begin(), importati.end(), "acquisitionSettings.cfg") == importati.end()) return;
  inviaCredenziali();
  inviaPrefisso();
}

void Cockpit::esportaSettaggiAvvio() { KeyTransfers::esportaSettaggiAvvio(); }

void Cockpit::scaricaUltimeSessioni() {
  // Until the start-up thread has loaded the index it is that thread's.
  if (!fileManagerCaricati_) {
    qDebug("Cockpit: indice dei file non ancora caricato, nessuna sessione scaricata");
    return;
  }
  KeyTransfers::scaricaUltimeSessioni(*dataFileManager_);
}

// First stage, run when the start-up thread has finished loading. Every way out leads to the
// second stage: directly with no archive or a refused one, after a delay when one was unpacked.
void Cockpit::fineCaricamento() {
  if (!QFileInfo::exists(kArchivioPairing.qstr())) {
    fineCaricamentoSecondaParte();
    return;
  }
  qDebug("START:trovato file tar per ripristino pairing %d", msDelGiorno());
  std::string motivo;
  // The archive is inspected before anything is unpacked, and the reason for a refusal is written
  // to the log.
  if (!PairingArchive::fileNellaCartella(kArchivioPairing.str(), PairingArchive::kCartella, motivo)) {
    // A member outside the store could write anywhere on the system.
    qDebug("START: archivio pairing rifiutato: %s", motivo.c_str());
    fineCaricamentoSecondaParte();
    return;
  }
  const int esito = ShellCommand::run(kRipristinoPairing);
  // A failed unpacking is logged and no more: the dashboard must start even without its old
  // pairings.
  if (esito != 0) qDebug("START: ripristino pairing da tar fallito: %d", esito);
  qDebug("START: ripristinata cartella bluetooth da tar %d", msDelGiorno());
  QTimer::singleShot(kRitardoStage2DopoPairingMs, this, &Cockpit::fineCaricamentoSecondaParte);
}

// Second stage: the broadcast thread, the PC link and the online lap service. It ends by booking
// the third, so the two never run in the same event.
void Cockpit::fineCaricamentoSecondaParte() {
  qDebug("START:Entro in fineCaricamento:%d", msDelGiorno());
  // The data logger may record before stage 3: its free space is known from here on.
  if constexpr (Edition::dataLogger) registrazione_->calcolaSpazioLibero();
  wifiBroadcastThread* annunciatore = wifi_->creaAnnunciatore();
  // Until this point getServerWifi and getCableThread answer null, which their callers have to
  // expect.
  pcLink_ = std::make_unique<PcLinkRelay>(*this);
  pcLink_->creaServer(dataFileManager_);
  // The three connections come before the thread is started, and the prefix is sent after them;
  // sent earlier, it would reach nobody.
  connect(annunciatore, &wifiBroadcastThread::connected, this, &Cockpit::mostraConnessione);
  connect(this, &Cockpit::aggiornaPrefisso, annunciatore, &wifiBroadcastThread::aggiornaPrefisso);
  connect(this, &Cockpit::attivaTrasmissioneBroadcast, annunciatore, &wifiBroadcastThread::attivaTrasmissione);
  wifi_->avviaAnnunciatore();
  inviaPrefisso();
  giriOnline_->crea();
  // The USB Bluetooth driver is loaded here so that the adapter has kRitardoStage3Ms to appear
  // before the third stage starts the Bluetooth service.
  ShellCommand::run(" modprobe btusb");
  QTimer::singleShot(kRitardoStage3Ms, this, &Cockpit::fineCaricamentoTerzaParte);
}

void Cockpit::gestisciChiavettaAvvio() {
  qDebug("START: controllo presenza chiavetta %d %s", msDelGiorno(), std::string(63, '-').c_str());
  // On the first start only the sessions recorded from now on count as not yet copied.
  if (acquisitionSettings.getUltimaSessioneSalvata() == -1) {
    acquisitionSettings.setUltimaSessioneSalvata(dataFileManager_->ultimoIdSessione());
    acquisitionSettings.save();
  }
  // With no key to mount there is nothing to import or export, and nothing to unmount.
  if (!montaChiavetta()) return;
  qDebug("START: chiavetta montata %d", msDelGiorno());
  // Import before export: what is written back to the key are the settings now in force, including
  // those just taken from it. Reversed, the key's own settings would be overwritten before being
  // read.
  importaSettaggi();
  esportaSettaggi();
  smontaChiavetta();
  qDebug("START: fine gestione settaggi Vosk %d%s", msDelGiorno(), std::string(65, '-').c_str());
}

// Third and last stage: system services, CAN devices, USB key, Bluetooth clients, then WiFi
// according to the settings. Only after that is avvioInCorso_ cleared and the start-up picture
// removed.
void Cockpit::fineCaricamentoTerzaParte() {
  // The data logger takes its settings from the USB key and leaves its current ones there.
  if constexpr (Edition::dataLogger) gestisciChiavettaAvvio();
  ShellCommand::run("/etc/init.d/bluetooth start");
  qDebug("START: inviato comando bluetooth Start %d", msDelGiorno());
  ShellCommand::run("/etc/init.d/connman start");
  qDebug("START: inviato comando connmanStart %d", msDelGiorno());
  ShellCommand::run("connmanctl enable bluetooth");
  qDebug("START: inviato comando enable bluetooth %d", msDelGiorno());
  // WiFi is kept off while connman's files are written; further down it is turned on again if the
  // settings ask for it.
  ShellCommand::run("connmanctl disable wifi");
  qDebug("START: inviato comando disable wifi %d", msDelGiorno());
  scriviSettingsConnman(PATH_CONNMAN_SETTINGS.boardText());

  gestoreCan_->connettiDevice();

  usbKeyThread_ = new UsbKeyThread(this);
  // Each key event has two listeners: the recording control, which may have to write elsewhere,
  // and the race screen, which shows the connection.
  connect(usbKeyThread_, &UsbKeyThread::chiavettaCollegata, this, &Cockpit::connettiChiavetta);
  connect(usbKeyThread_, &UsbKeyThread::chiavettaScollegata, this, &Cockpit::sconnettiChiavetta);
  connect(usbKeyThread_, &UsbKeyThread::chiavettaCollegata, raceWidget_, &RaceWidgetQuor::setCavoConnesso);
  connect(usbKeyThread_, &UsbKeyThread::chiavettaScollegata, raceWidget_,
          &RaceWidgetQuor::setCavoDisconnesso);
  pcLink_->creaCavo(*raceWidget_);

  creaBluetooth();
  // Transponder sentences have two sources, the packet handling through this object's own signal
  // and the race screen. Both end in handleX2Signal, so lap timing does not depend on which one
  // delivered them.
  connect(this, &Cockpit::loopReceived, this, &Cockpit::handleX2Signal);
  connect(raceWidget_, &RaceWidgetQuor::loopReceived, this, &Cockpit::handleX2Signal);

  // Uses the broadcast thread made in the second stage: that thread also carries out the Bluetooth
  // restart, away from the GUI.
  connect(this, &Cockpit::riavviaBluetooth, wifi_->annunciatore(), &wifiBroadcastThread::restartBt);
  giriOnline_->collega(*this, *raceWidget_);
  // Emitted after collega has tied the service to this object. Credentials sent by a settings
  // import earlier in this stage came too soon for it, so they are sent again here.
  inviaCredenziali();

  registrazione_->calcolaSpazioLibero();

  qDebug("START:fine caricamento%d", msDelGiorno());
  ShellCommand::run("connmanctl disable wifi");
  // Written whether or not WiFi is active, so the file already matches the settings if WiFi is
  // turned on later.
  scriviConfigurazioneWifi(PATH_CONNMAN_WIFI_CONFIG.boardText());
  if (acquisitionSettings.getWifiActive()) {
    ShellCommand::run("connmanctl enable wifi");
    emit attivaTrasmissioneBroadcast(true);
    qDebug("START: inviato comando enable wifi %d", msDelGiorno());
  } else {
    emit attivaTrasmissioneBroadcast(false);
  }
  WifiRelay::assicuraPasswordHotspot();
  // The hotspot needs both settings: with the hotspot chosen but WiFi inactive, it stays off.
  if (acquisitionSettings.getHotspot() == 1 && acquisitionSettings.getWifiActive()) {
    abilitaHotspot(true);
    qDebug("START: abilitato hotspot %d", msDelGiorno());
  }

  qDebug("START: Fine metodo fineCaricamento %d", msDelGiorno());
  setFlagBmw();
  // Must come before the next line: sospendiBluetooth returns at once while this flag is true, and
  // the request would be lost.
  avvioInCorso_ = false;
  // Brings the clients in line with the present state. If the board went to stand-by during the
  // start, the suspension asked for then was ignored and is applied now.
  sospendiBluetooth(power_->isStandby());

  posta_->creaClient();

  inviaFraseMoto();
  reinviaFrasiSbk();
  raceWidget_->setGoproAttiva(isGoproConnessa());
  raceWidget_->mostraStartup(false);
  power_->setFlagZx10r(true);
  // The first CAN check waits a little, so that the devices connected above have had time to
  // deliver something.
  QTimer::singleShot(kPrimaVerificaCanMs, this, &Cockpit::verificaCanBus);
}

void Cockpit::aggiornaStatoSeriale(int dev) {
  fdSerialeGps_ = dev;
  serialeGpsAperta_ = true;
  qDebug("Cockpit: aperta seriale device %d", dev);
}

// Runs when the start-up thread has opened the line. The two sentences follow because whatever was
// sent before had no open line to leave by.
void Cockpit::aggiornaStatoSeriale2(int dev) {
  seriale2_.apri(dev);
  qDebug("Cockpit: aperta seriale2 device %d", dev);
  inviaFraseMoto();
  reinviaFrasiSbk();
}

void Cockpit::shutdown() { power_->shutdown(); }

// Mail.

bool Cockpit::isImapAutenticato() const { return posta_->isImapAutenticato(); }
void Cockpit::setImapConnesso() { posta_->setImapConnesso(); }
void Cockpit::setImapAutenticato() { posta_->setImapAutenticato(); }
void Cockpit::setImapDisconnesso() { posta_->setImapDisconnesso(); }
void Cockpit::abilitaImap(bool on) { posta_->abilitaImap(on); }
void Cockpit::ricaricaCredenzialiMail() { posta_->ricaricaCredenzialiMail(); }
void Cockpit::handleSms(QString s, QString from) { posta_->handleSms(std::move(s), std::move(from)); }
bool Cockpit::inviaRichiestaBox(const QString& testo) { return posta_->inviaRichiestaBox(testo); }

void Cockpit::handleInfoSms(QString s) {
  // The answer is for the SMS page alone: if another page is showing, or that one was not built,
  // it is dropped.
  if (pagina() != PageId::kMenuSms || pagine_->menuSms() == nullptr) return;
  pagine_->menuSms()->estraiInformazioni(s.toUtf8().toStdString());
}

QString Cockpit::testoPosizione() const {
  // Coordinates are whole numbers with 600000 to a degree: 27300000 / 600000.0 prints as
  // 45.500000. The divisor is a double, or the fraction would be cut off.
  const std::int32_t latitudine = gps_->getLatitudine();
  const std::int32_t longitudine = gps_->getLongitudine();
  // Zero in both coordinates is taken as no position yet. One of them alone may be zero, on the
  // equator or the prime meridian, and still gives a link.
  if (latitudine == 0 && longitudine == 0) return "Position: NO GPS FIX";
  return QString::fromStdString(mailProviderSettings.getMapsEndpoint()) +
         QString::asprintf("/maps/search/?api=1&query=%f,%f", latitudine / 600000.0, longitudine / 600000.0);
}

void Cockpit::mostraConnessione(bool connesso, QString indirizzo) { wifi_->mostraConnessione(connesso, indirizzo); }

bool Cockpit::isWifiConnesso() const { return wifi_->isWifiConnesso(); }

int Cockpit::scriviSettingsConnman(const char* path) { return WifiRelay::scriviSettingsConnman(path); }

int Cockpit::scriviConfigurazioneWifi(const char* path) { return WifiRelay::scriviConfigurazioneWifi(path); }

bool Cockpit::scriviHostapdConf(const char* path) { return WifiRelay::scriviHostapdConf(path); }

bool Cockpit::abilitaHotspot(bool on) { return wifi_->abilitaHotspot(on); }

void Cockpit::abilitaTrasmissioneBroadcast(bool attiva) { emit attivaTrasmissioneBroadcast(attiva); }

void Cockpit::sospendi(bool sospendi) { power_->sospendi(sospendi); }

void Cockpit::aggiornaSfondo() {
  raceWidget_->loadSettings();
  raceWidget_->aggiornaSfondo();
  canSettings.aggiornaDefaultModello(false);
  i2c_->inviaTuttiSettaggi();
}

bool Cockpit::montaChiavetta() { return UsbKeyMount::montaChiavetta(); }

bool Cockpit::smontaChiavetta() { return UsbKeyMount::smontaChiavetta(); }

void Cockpit::aggiornaSensoriTpms() { i2c_->inviaParametriAcquisizione(); }

void Cockpit::inviaSettaggi() {
  // The first push comes before the packet handling exists.
  if (pacchetti_)
    pacchetti_->inviaSettaggi();
  else
    i2c_->inviaTuttiSettaggi();
}

int Cockpit::pagina() const { return guiController_->currentPageId(); }

bool Cockpit::videoDaGara() const { return guiController_->isVideoViewFromRace(); }

// Builds the parts that need no screen to exist. Recording comes before the GPS and packet parts,
// which take its state by reference; lap timing before the predictive, transponder and GPS parts,
// which take it or its timer. The lambdas name raceWidget_, canMerge_, power_ and others that are
// still empty here, so none of these may be called from a part's constructor.
void Cockpit::creaParti() {
  const ClockMs orologio = &systemClockMs;
  const MonotonicMs trascorso = &monotonicClockMs;
  // Emitting costs nothing outside a recording: logString is connected to the logger only by
  // collegaRegistrazione.
  const auto log = [this](const QString& s) { emit logString(s); };
  const auto avvia = [this] { registrazione_->avviaRegistrazione(); };
  const auto ferma = [this] { registrazione_->fermaRegistrazione(); };
  const auto paginaCorrente = [this] { return pagina(); };
  const auto daGara = [this] { return videoDaGara(); };
  const auto vaiA = [this](int id) { guiController_->goToPage(id); };
  const auto avvio = [this] { return avvioInCorso_; };

  Alarms::Azioni allarmi;
  allarmi.trascorsoMs = trascorso;
  allarmi.avvioInCorso = avvio;
  allarmi.spia = [this](Alarms::Spia spia, bool accesa) {
    switch (spia) {
      case Alarms::kBatteria:
        raceWidget_->setSpiaBatteria(accesa);
        break;
      case Alarms::kAcqua:
        raceWidget_->setSpiaAcqua(accesa);
        break;
      case Alarms::kBenzina:
        raceWidget_->setSpiaBenzina(accesa);
        break;
      case Alarms::kOlio:
        raceWidget_->setSpiaOlio(accesa);
        break;
    }
  };
  allarmi.statoRegistratore = [this] {
    Alarms::StatoRegistratore stato;
    stato.gpsPreciso = gps_->isGpsPreciso();
    stato.gpsRicevuto = gps_->isGpsRicevuto();
    const RecordingState& r = registrazione_->stato();
    // For the alarms a full memory and a USB key error count as one recorder fault.
    stato.erroreLogger = r.memoriaPiena || r.erroreChiavetta;
    stato.registrazione = r.attiva;
    stato.chiavettaOCavo = registrazione_->isChiavettaPresente() || raceWidget_->isCavoConnesso();
    // The alarms exist before the CAN merge, so this pointer is tested; until it is set the CAN
    // counts as silent.
    stato.canAttivo = canMerge_ && canMerge_->canVisto();
    return stato;
  };
  allarmi_ = std::make_unique<Alarms>(tabella_, seriale2_, std::move(allarmi));

  RecordingControl::Azioni r;
  r.adessoMs = orologio;
  r.kilobyteLiberi = [this] { return dataFileManager_->kilobyteLiberi(); };
  r.kilobyteVideoLiberi = [this] { return fileVideoManager_->memoriaLiberaKb(); };
  // Recording control decides when the logger listens: it calls this at the start of a recording
  // and receives the connections made.
  r.collega = [this] { return collegaRegistrazione(); };
  r.svuotaCoda = [this] { canMerge_->svuotaCoda(); };
  r.scaricaCoda = [this] { canMerge_->scaricaCoda(); };
  r.nomeCircuito = [this] { return giri_->nomeCircuito(); };
  r.azzeraCache = [this] { emit azzeraCache(); };
  r.inizializzaDatalogger = [this] { emit inizializzaDatalogger(); };
  r.beat = [this](int battito) { emit beat(battito); };
  r.valoriIniziali = [this](const std::vector<int>& grezzi, const std::vector<int>& can) {
    emit impostaValoriInizialiLogger(grezzi, can);
  };
  r.setTrack = [this](const QString& nome) { emit setTrack(nome); };
  r.startSession = [this] { emit startSession(); };
  r.spezzaFile = [this] { emit spezzaFile(); };
  r.faiSync = [this] { emit faiSync(); };
  r.chiudiDatalogger = [this] { emit chiudiDatalogger(); };
  r.registrazioneGopro = [this](bool registra) { emit setRegistrazioneGopro(registra); };
  r.indicatoreRegistrazione = [this](bool acceso) { raceWidget_->setRecording(acceso); };
  r.spiaMemoria = [this](bool accesa) { raceWidget_->setSPiaMemory(accesa); };
  r.indicatoreChiusuraFile = [this](bool acceso) { raceWidget_->setFileClosing(acceso); };
  r.rinominaVideo = [this] { rinominaVideo(); };
  r.fermaVideo = [this] { fermaVideo(); };
  // A logger fault is passed on to power control, which was built later than this part and is
  // therefore reached through the lambda.
  r.erroreLogger = [this] { power_->setErroreLogger(); };
  registrazione_ = std::make_unique<RecordingControl>(tabella_, std::move(r));

  LapTiming::Azioni g;
  g.adessoMs = orologio;
  g.trascorsoMs = trascorso;
  // The crossings for the online lap service, which the Bluetooth-only
  // edition lacks: there the lap timing keeps its silent defaults.
  if constexpr (!Edition::bluetoothOnly) {
    g.nuovaSessione = [this] { emit nuovaSessione(); };
    g.nuovoSplit = [this](int split, unsigned tempo) {
      // One callback becomes three signals. A sector number outside 1 to 3 matches none and sends
      // nothing.
      if (split == 1) emit nuovoSplit1(tempo);
      if (split == 2) emit nuovoSplit2(tempo);
      if (split == 3) emit nuovoSplit3(tempo);
    };
    g.nuovoTragardo = [this](unsigned tempo, double velocita) { emit nuovoTragardo(tempo, velocita); };
  }
  g.numeroIntertempi = [this](unsigned numero) { emit numeroIntertempi(numero); };
  g.etichettaSettore = [this](int settore) { raceWidget_->setSplitLabel(settore); };
  g.nomeCircuito = [this](const QString& nome) { raceWidget_->setTrackName(nome); };
  g.pagina = paginaCorrente;
  g.vaiAPagina = vaiA;
  g.pitArmato = [this] { return pacchetti_->isPitArmato(); };
  g.setPitArmato = [this](bool armato) { pacchetti_->setPitArmato(armato); };
  g.azzeraDistanza = [this] { azzeraDistanzaPercorsa(); };
  g.fineSessioneDaFermo = [this] { registrazione_->stato().finestraSensori.ferma(); };
  g.bst = [this](int n) { allarmi_->segnaBst(n); };
  g.circuitoScaricato = [this] { gps_->dimenticaPrimoFix(); };
  g.lineaPosizione = [this] { return gps_->getLineaPosizioneAttuale(); };
  // A GPS crossing prepares the predictive lap: the first argument is false when the crossing has
  // just started a session and true for any other outcome, and the interval is handed on as the
  // timer gave it.
  g.finishGps = [this](const LapTimer::Event& e) {
    predittivo_->preparaPredictive(e.outcome != LapTimer::Outcome::SessionStarted, e.interval);
  };
  g.fixTemporizzato = [this] { predittivo_->calcolaPuntoPredictive(); };
  giri_ = std::make_unique<LapTiming>(&trackManager_, seriale2_, *stopWatch_, std::move(g));

  PredictiveLap::Azioni pl;
  pl.trascorsoMs = trascorso;
  // Asked for again at each use, not stored, because the circuit in use changes when another is
  // loaded or dropped.
  pl.circuito = [this] { return giri_->circuito(); };
  pl.dataUltimoFix = [this] { return gps_->getDataUltimoFix(); };
  // Works on lap timing's own timer, so both see the same laps; giri_ must exist first.
  predittivo_ = std::make_unique<PredictiveLap>(giri_->timer(), std::move(pl));
  predittivo_->creaCheckpointPredictive();

  TransponderTiming::Azioni x2;
  x2.avvioInCorso = avvio;
  x2.logString = log;
  transponder_ = std::make_unique<TransponderTiming>(*giri_, std::move(x2));

  GpsFixes::Azioni f;
  f.adessoMs = orologio;
  f.trascorsoMs = trascorso;
  f.pagina = paginaCorrente;
  f.videoDaGara = daGara;
  f.pitVisibile = [this] { return raceWidget_->isPitVisibile(); };
  f.avvioInCorso = avvio;
  // The library's address is given to this part below, but the pointer behind it is filled by
  // another thread. This answer tells when it may be read.
  f.circuitiCaricati = [this] { return circuitiCaricati_; };
  f.logString = log;
  f.setTrack = [this](const QString& nome) { emit setTrack(nome); };
  f.startSession = [this] { emit startSession(); };
  f.rmcDaSalvare = [this](const GPS_RMC& rmc, const Time& ora, float altezza) {
    emit rmcDaSalvare(rmc, ora, altezza);
  };
  f.avviaRegistrazione = avvia;
  f.fermaRegistrazione = ferma;
  f.velocita = [this](unsigned v) { raceWidget_->setSpeed(v); };
  f.forzaSegnale = [this](unsigned livello) { raceWidget_->setGpsStrength(livello); };
  f.gpsCollegato = [this](bool collegato) { raceWidget_->setGpsScollegato(collegato); };
  f.spiaMemoria = [this](bool accesa) { raceWidget_->setSPiaMemory(accesa); };
  f.autotraguardo = [this] { return giri_->isAutotraguardo(); };
  f.creaAutotraguardo = [this] { giri_->creaAutotraguardo(); };
  f.circuitoCaricato = [this] { return giri_->isCircuitoCaricato(); };
  f.setCircuitoCaricato = [this](bool caricato) { giri_->setCircuitoCaricato(caricato); };
  f.circuitoTrovato = [this](const Track& circuito) { giri_->caricaCircuito(circuito); };
  f.nomeCircuito = [this] { return giri_->nomeCircuito(); };
  f.velocitaGiro = [this](float velocita) { giri_->velocitaGiro(velocita); };
  // State 0 means no lap is running; any other value counts as a lap in progress.
  f.giroInCorso = [this] { return giri_->statoGiro() != 0; };
  f.logicaGiroGps = [this](bool fixValido) { giri_->logicaGiroGps(fixValido); };
  f.tempoFinish = [this](const Time& tempo) { giri_->gestisciTempoFinish(tempo); };
  // Shares lap timing's timer and the recording state by reference, so a fix and a packet act on
  // the same values as the parts that own them.
  gps_ = std::make_unique<GpsFixes>(giri_->timer(), &trackManager_, seriale2_, registrazione_->stato(),
                                    std::move(f));

  CornerEngine::Azioni k;
  k.pagina = paginaCorrente;
  k.videoDaGara = daGara;
  k.settaggiInviati = [this] { return i2c_->settaggiInviati(); };
  k.fraseParCbr = [this](unsigned a, unsigned b, unsigned c, unsigned e) {
    return i2c_->fraseParCbr(a, b, c, e);
  };
  k.livelloBmw = [this] { return modelli_->valori().getLivelloBmw(); };
  kds_ = std::make_unique<CornerEngine>(seriale2_, std::move(k));

  // The callbacks for what a packet sets in motion: CAN merge, lamps and alarms, model data,
  // corner setting, screen and current page. Their order within a packet is PacketDispatch's, not
  // that of the lines below.
  PacketDispatch::Azioni d;
  d.adessoMs = orologio;
  d.trascorsoMs = trascorso;
  d.pagina = paginaCorrente;
  d.vaiAPagina = vaiA;
  d.videoDaGara = daGara;
  d.avvioInCorso = avvio;
  d.processoreDual = [this] { return processoreDual_; };
  d.inviaSettaggi = [this] { i2c_->inviaTuttiSettaggi(); };
  d.fraseBmw = [this] { return i2c_->fraseParBww(); };
  d.loopReceived = [this](const QString& s) { emit loopReceived(s); };
  d.tempoPit = [this] { raceWidget_->mostraTempoPitX2(true); };
  d.comunicazioniX2 = [this](unsigned w5, unsigned w6, unsigned w7, unsigned w8, unsigned w9, unsigned w1) {
    mostraComunicazioniX2(w5, w6, w7, w8, w9, w1);
  };
  d.aggiornaFrequenzaCan = [this] { gestoreCan_->aggiornaFrequenza(); };
  d.unisciCanali = [this](const SensorDataPacket& p) { canMerge_->unisciCanali(p); };
  d.controllaVideo = [this] { video_->controllaProcesso(); };
  d.aggiornaRpmCan = [this] { canMerge_->aggiornaRpm(); };
  d.campioneAfr = [this] { afr_.addSample(*this); };
  d.qualitaGps = [this] { gps_->qualitaSegnale(); };
  d.controllaGps = [this] { gps_->controllaPerdita(); };
  d.aggiornaSpie = [this] { allarmi_->aggiornaSpie(); };
  d.gestisciAllarmi = [this] { allarmi_->gestisciAllarmi(); };
  d.inviaFamLed = [this] { allarmi_->inviaFamLed(); };
  d.inoltraModello = [this](const SensorDataPacket& p) { modelli_->inoltra(p); };
  d.spiaBenzina = [this] { return allarmi_->isAccesa(Alarms::kBenzina); };
  d.gestisciComandiMoto = [this](const SensorDataPacket& p, float distanza) {
    kds_->gestisciComandiMoto(p, distanza);
  };
  d.avviaRegistrazione = avvia;
  d.fermaRegistrazione = ferma;
  d.fineSessione = [this] { giri_->fineSessione(); };
  d.statoGiro = [this] { return giri_->statoGiro(); };
  d.logString = log;
  d.aggiornaSchermo = [this](const SensorDataPacket& p) {
    raceWidget_->updateDisplayAreas(this, p, Time::now());
  };
  d.velocita = [this](unsigned v) { raceWidget_->setSpeed(v); };
  d.giri = [this](unsigned giri) { raceWidget_->setRpm(giri); };
  d.aggiornaPagina = [this](int id, const SensorDataPacket& p) { pagine_->aggiornaValori(id, p); };
  d.caricamentoTempi = [this] {
    // Posted as a separate event when the lap times page waits for its data, so that the load does
    // not lengthen the handling of the packet.
    if (paginaCorrenteGui_) QTimer::singleShot(0, this, &Cockpit::caricaPaginaTempi);
  };
  pacchetti_ = std::make_unique<PacketDispatch>(tabella_, *contatori_, seriale2_, registrazione_->stato(),
                                                std::move(d));
  // Hands over a request that came in before the packet handling existed. prenotaInvioSettaggi
  // goes straight to pacchetti_ from now on.
  if (settaggiPrenotati_) pacchetti_->prenotaInvioSettaggi();
}

void Cockpit::creaCanMerge() {
  CanMerge::Azioni can;
  can.adessoMs = &systemClockMs;
  can.trascorsoMs = &monotonicClockMs;
  can.registrazioneAttiva = [this] { return registrazione_->isRegistrazioneAttiva(); };
  can.inStandby = [this] { return power_->isStandby(); };
  can.pagina = [this] { return pagina(); };
  can.logString = [this](const QString& s) { emit logString(s); };
  // The groups travel to the logger as a pointer, which is why that pointer type is registered in
  // inizializzaVariabili.
  can.nuoviDatiCan = [this](std::vector<DatiTempoT*>* gruppi) { emit nuoviDatiCan(gruppi); };
  can.nuoviDati = [this](std::vector<DatiTempoT*>* gruppi, const SensorDataPacket& p) {
    emit nuoviDati(gruppi, p);
  };
  can.statoCanPagina = [this](bool can1, bool can2) { pagine_->statoCan(can1, can2); };
  can.azzeraOpzione = [this] { i2c_->azzeraOpzione(); };
  can.avviso = [this](const QString& testo) {
    TimeoutMessageDialog avviso(testo, raceWidget_, CanMerge::kAvvisoMs, false);
  };
  can.dopo = [this](int ms, std::function<void()> azione) {
    // With this object as context the action runs in its thread, and Qt drops it if the object is
    // gone before the time is up.
    QTimer::singleShot(ms, this, std::move(azione));
  };
  canMerge_ = std::make_unique<CanMerge>(*gestoreCan_, tabella_, std::move(can));
}

// Makes the connections that feed a recording and returns their handles, so that they can be cut
// when it ends. Called twice without cutting the first set, it would have each record written
// twice. The cast picks the setTrack overload that takes a QString.
std::vector<QMetaObject::Connection> Cockpit::collegaRegistrazione() {
  using LoggerTrack = void (DataLogger::*)(QString);
  return {
      connect(this, &Cockpit::beat, dataLogger_, &DataLogger::setBattito),
      connect(this, &Cockpit::rmcDaSalvare, dataLogger_, &DataLogger::logRMC),
      connect(this, &Cockpit::setTrack, dataLogger_, static_cast<LoggerTrack>(&DataLogger::setTrack)),
      connect(this, &Cockpit::startSession, dataLogger_, &DataLogger::startSession),
      connect(this, &Cockpit::logString, dataLogger_, &DataLogger::logFraseX2),
      connect(this, &Cockpit::nuoviDatiCan, dataLogger_, &DataLogger::aggiungiDatiCan),
      connect(this, &Cockpit::nuoviDati, dataLogger_, &DataLogger::aggiungiDati),
      connect(dataLogger_, &DataLogger::bytesScritti, this, &Cockpit::aggiornaByteLiberi),
      connect(dataLogger_, &DataLogger::erroreScrittura, this, &Cockpit::setErroreLogger),
      connect(dataLogger_, &DataLogger::erroreChiavetta, this, &Cockpit::setErroreChiavetta),
      connect(dataLogger_, &DataLogger::confermaRegistrazione, this, &Cockpit::confermaRegistrazione),
      // The race screen's lines of the session, once it has been started.
      connect(raceWidget_, &RaceWidgetQuor::logString, dataLogger_, &DataLogger::logFraseX2),
  };
}

// The packets.

void Cockpit::handleSensorData(SensorDataPacket dataPacket) {
  // Advanced once per packet and before the packet is handled, so that all lamps and alarms
  // updated during that handling see the same phase.
  allarmi_->avanzaFase();
  pacchetti_->handleSensorData(dataPacket);
  // After the handling, which works on the same counters, so a save made here includes this
  // packet.
  salvataggioContatori_->controlla();
  // The WiFi page has no signal of its own for this: it is refreshed at packet pace while it is
  // the current page.
  if (pagina() == PageId::kMenuWifi && pagine_->menuWifi() != nullptr)
    pagine_->menuWifi()->aggiornaConnessione(wifi_->isWifiConnesso(), wifi_->indirizzo().toStdString());
}

void Cockpit::prenotaInvioSettaggi() {
  // The first push fails before the packet handling exists: its first packet serves it.
  if (pacchetti_)
    pacchetti_->prenotaInvioSettaggi();
  else
    settaggiPrenotati_ = true;
}

void Cockpit::setFlagBmw() { pacchetti_->setFlagBmw(); }

// Feeds the corner engine by hand with the same distance it receives in normal packet handling.
void Cockpit::gestisciComandiMoto(const SensorDataPacket& p) {
  kds_->gestisciComandiMoto(p, pacchetti_->getDistanzaPercorsa());
}

// The corner-by-corner setting.

void Cockpit::caricaFileKds() { kds_->caricaFileKds(); }

void Cockpit::leggiNomeKds() { kds_->leggiNomeKds(); }

std::vector<SettaggioKDS> Cockpit::copiaDatiKds() const { return kds_->copiaDatiKds(); }

void Cockpit::scrivaStringaDatiNonLetti() {
  // Missed reads are noted only during a recording, when the logger is connected to receive the
  // line.
  if (registrazione_->isRegistrazioneAttiva()) emit logString(QStringLiteral("I2C:Dati non letti via I2C"));
}

void Cockpit::scriviRpm() { pacchetti_->scriviRpm(); }

void Cockpit::aggiornaRpm() { canMerge_->aggiornaRpm(); }

void Cockpit::reinviaFrasiSbk() { allarmi_->reinviaFrasiSbk(); }

// The CAN merge.

void Cockpit::verificaCanBus() { canMerge_->verificaCanBus(); }

void Cockpit::verificaRiavvioCanBus(int errore) { canMerge_->verificaRiavvioCanBus(errore); }
void Cockpit::forzaRiavvioCan() { gestoreCan_->forzaRiavvioCan(); }

// GPS fixes.

void Cockpit::handleRMC(GPS_RMC* rmc) { gps_->handleRMC(rmc); }

void Cockpit::handleGSA(GPS_GSA* gsa) { gps_->handleGSA(gsa); }

void Cockpit::handleGGA(GPS_GGA* gga) { gps_->handleGGA(gga); }

void Cockpit::handleError(QString s) { gps_->handleError(s); }

void Cockpit::handleFinish(Time tempo) { gps_->handleFinish(tempo); }

void Cockpit::livelloSegnaleGps(float dop) { gps_->livelloSegnaleGps(dop); }

TrackLine Cockpit::getLineaPosizioneAttuale() const { return gps_->getLineaPosizioneAttuale(); }

bool Cockpit::getFlagPredictive() const { return gps_->getFlagPredictive(); }

Date Cockpit::getValorePredictive() const { return gps_->getDataUltimoFix(); }

Time Cockpit::getTempoMeccanico() const { return gps_->getTempoMeccanico(); }

void Cockpit::azzeraEndurance() { gps_->azzeraOraLuminosita(); }

// Lap timing.

const Track* Cockpit::getTrackCorrente() const { return giri_->circuito(); }

QString Cockpit::getTempoGiroCorrenteTesto() const { return giri_->getTempoGiroCorrenteTesto(); }

QString Cockpit::getUltimoGiroTesto() const { return giri_->getUltimoGiroTesto(); }

QString Cockpit::getBestLapTesto() const { return giri_->getBestLapTesto(); }

QString Cockpit::getIdealLapTesto() const { return giri_->getIdealLapTesto(); }

QString Cockpit::getDeltaPrecedenteTesto() const { return giri_->getDeltaPrecedenteTesto(); }

QString Cockpit::getDeltaBestTesto() const { return giri_->getDeltaBestTesto(); }

QString Cockpit::getDeltaIdealTesto() const { return giri_->getDeltaIdealTesto(); }

int Cockpit::getNumeroGiri() const { return giri_->getNumeroGiri(); }

bool Cockpit::isAutotraguardo() const { return giri_->isAutotraguardo(); }

void Cockpit::setAutotraguardo(bool attivo) { giri_->setAutotraguardo(attivo); }

// The start-up thread stores the library before it signals that the circuits
// are loaded: until that signal reaches this thread the pointer is not read.
TrackManager* Cockpit::getTrackManager() const { return circuitiCaricati_ ? trackManager_ : nullptr; }

bool Cockpit::getRegistraMappa() const { return giri_->isCircuitoCaricato(); }

void Cockpit::setRegistraMappa(bool caricato) { giri_->setCircuitoCaricato(caricato); }

void Cockpit::setTrackCorrente(const Track& circuito) { giri_->setCircuito(circuito); }

void Cockpit::scaricaCircuito() {
  giri_->scaricaCircuito();
  // No circuit in use: the next valid fix looks for one near it.
  giri_->setCircuitoCaricato(false);
}

void Cockpit::aggiornaNumeroGiriCircuito() { giri_->aggiornaNumeroGiriCircuito(); }

void Cockpit::emettiNumeroIntertempi() { giri_->emettiNumeroIntertempi(); }

void Cockpit::setTrackName(const QString& nome) { raceWidget_->setTrackName(nome); }

void Cockpit::fineSessione() { giri_->fineSessione(); }

void Cockpit::inviaFlag(bool acceso) { giri_->inviaFlag(acceso); }

QString Cockpit::getTestoDisplay() const { return predittivo_->getTestoDisplay(); }

// Transponder timing and race direction.

void Cockpit::handleX2Signal(QString s) { transponder_->handleX2Signal(s); }

void Cockpit::doTimingX2(unsigned valore) { transponder_->doTimingX2(valore); }

void Cockpit::doTimingSplitX2(unsigned valore, int n) { transponder_->doTimingSplitX2(valore, n); }

void Cockpit::mostraComunicazioniX2(unsigned w5, unsigned w6, unsigned w7, unsigned w8, unsigned w9,
                                    unsigned w1) {
  // The six words are decoded once, then shown in three steps: the layout for a double message
  // first, then the flag, then the text.
  const ComunicazioneX2 c = decodificaComunicazioniX2(w5, w6, w7, w8, w9, w1);
  raceWidget_->setComunicazioneX2Doppia(c.isDoppia());
  raceWidget_->mostraBandieraX2(static_cast<tipiBandiera>(c.bandiera));
  raceWidget_->mostraComunicazioneX2(c.haMessaggio(), c.messaggio);
}

void Cockpit::testComunicazioniX2() { mostraComunicazioniX2(0, 0, 0, 0, 0, 0); }

// The circuits of the PC application.

bool Cockpit::importaCircuiti(const std::vector<Track>& circuiti) {
  // The start-up thread makes the library; until then there is none to merge into.
  if (!circuitiCaricati_ || trackManager_ == nullptr) {
    qDebug("Cockpit: circuiti ricevuti prima del caricamento della libreria: ignorati");
    return false;
  }
  // The leading :: selects the free function. Without it the name would find this member, whose
  // parameters do not match.
  const bool salvati = ::importaCircuiti(*trackManager_, circuiti);
  // Done whatever the result: false can also mean that the merge took place and only the file
  // could not be written, so the circuit in use may no longer match the library.
  lasciaCircuito();
  return salvati;
}

// Drops the circuit in use without touching the library. Clearing the loaded flag and forgetting
// the first fix lets the GPS part search again, and the last line makes lap timing announce its
// number of splits for the now empty circuit.
void Cockpit::lasciaCircuito() {
  giri_->setCircuito(Track());
  giri_->setCircuitoCaricato(false);
  raceWidget_->setTrackName(QStringLiteral("circuito non trovato"));
  gps_->dimenticaPrimoFix();
  giri_->emettiNumeroIntertempi();
}

// The PC link.

CableThread* Cockpit::getCableThread() const { return pcLink_ ? pcLink_->getCableThread() : nullptr; }

ServerWifi* Cockpit::getServerWifi() const { return pcLink_ ? pcLink_->server() : nullptr; }

std::vector<std::string> Cockpit::getRigheCircuiti() const {
  // Before the library is loaded the answer is an empty list, which a caller cannot tell from a
  // library without circuits.
  if (!circuitiCaricati_ || trackManager_ == nullptr) return {};
  return trackManager_->getTrackLines();
}

void Cockpit::inviaCredenziali() {
  // Stored as UTF-8, as every text of the settings.
  emit aggiornaCredenziali(acquisitionSettings.getLapsActive(), acquisitionSettings.getLapsPrivati(),
                           QString::fromStdString(acquisitionSettings.getUtenteLaps()),
                           QString::fromStdString(acquisitionSettings.getPasswordLaps()));
}

void Cockpit::inviaPrefisso() {
  emit aggiornaPrefisso(QString::fromStdString(acquisitionSettings.getPrefisso()));
}


void Cockpit::aggiornaTipoMotoI2C() { i2c_->aggiornaTipoMoto(); }

QString Cockpit::getVersioneSoftware() const { return i2c_->versioneSoftware(); }

QString Cockpit::getVersioneFirmware() const { return i2c_->richiediVersioneFirmware(); }

// Recording.

bool Cockpit::isRegistrazioneAttiva() const { return registrazione_->isRegistrazioneAttiva(); }

bool Cockpit::isChiusuraFileInCorso() const {
  // Two closes can be pending: that of a recording being stopped, and the one setDownloadInCorso
  // asks for. The second is tracked by attesaLogger_, as recording control knows nothing of it.
  return registrazione_->stato().chiusuraFileInCorso || attesaLogger_;
}

bool Cockpit::isErroreLogger() const { return registrazione_->stato().erroreLogger; }

void Cockpit::avviaRegistrazione() { registrazione_->avviaRegistrazione(); }

void Cockpit::calcolaSpazioLibero() { registrazione_->calcolaSpazioLibero(); }

void Cockpit::aggiornaByteLiberi(int byteUsati) { registrazione_->aggiornaByteLiberi(byteUsati); }

void Cockpit::setErroreLogger() { registrazione_->setErroreLogger(); }

void Cockpit::setErroreChiavetta() { registrazione_->setErroreChiavetta(); }

void Cockpit::confermaRegistrazione(bool conferma) { registrazione_->confermaRegistrazione(conferma); }

void Cockpit::fineChiusuraFile() {
  attesaLogger_ = false;
  registrazione_->fineChiusuraFile();
}

// Before files are downloaded the logger must have let go of its file. The caller turns this on,
// then waits until isChiusuraFileInCorso is false; fineChiusuraFile, the logger's answer, ends the
// wait.
void Cockpit::setDownloadInCorso(bool inCorso) {
  downloadInCorso_ = inCorso;
  if (ServerWifi* server = getServerWifi()) server->setDownloadInCorso(inCorso);
  if (!inCorso) return;
  // The logger answers in order, after the close of a recording just stopped.
  attesaLogger_ = true;
  emit chiudiFile();
}

void Cockpit::connettiChiavetta() { registrazione_->connettiChiavetta(); }

void Cockpit::sconnettiChiavetta() { registrazione_->sconnettiChiavetta(); }

// The free function of the same name does the work on the channel table; the callback then sends
// the new zeros to the board.
void Cockpit::calibraZeroAnalogici() {
  ::calibraZeroAnalogici(tabella_, [this] { i2c_->inviaZeroAnalogici(); });
}

QString Cockpit::getNomeVideo() const { return registrazione_->getNomeVideo(); }

// The video recorder.

void Cockpit::creaVideo() {
  VideoRecorder::Azioni v;
  v.indicatore = [this](bool acceso) { raceWidget_->setVideoRecording(acceso); };
  v.videoAttivo = [this](bool attivo) { emit videoAttivo(attivo); };
  v.nomeCircuito = [this] { return giri_->nomeCircuito(); };
  v.memoriaLiberaKb = [this] { return fileVideoManager_->memoriaLiberaKb(); };
  // The recorder gets the clock twice, as a full time stamp and as a time of day, and asks for
  // both at the moment of use.
  v.orologioMs = &systemClockMs;
  v.msDelGiorno = &Cockpit::msDelGiorno;
  video_ = std::make_unique<VideoRecorder>(std::move(v));
}

void Cockpit::avviaProcessoVideo() { video_->avviaProcessoVideo(); }

void Cockpit::comandoVideo(bool avvia) { video_->comandoVideo(avvia); }

void Cockpit::chiudiProcessoVideo() { video_->chiudiProcessoVideo(); }

void Cockpit::killProcessoVideo() { video_->killProcessoVideo(); }

void Cockpit::rinominaVideo() { video_->rinominaVideo(); }

void Cockpit::fermaVideo() { video_->fermaVideo(); }

void Cockpit::setNomeVideo(const QString& nome) { registrazione_->setNomeVideo(nome); }

// Bluetooth: the strap and camera clients in their thread, their relays and
// the restart.

void Cockpit::creaRelayBluetooth() {
  StrapRelay::Azioni f;
  f.pagina = [this] { return pagina(); };
  f.battitoPaginaFascia = [this](int battito) {
    if (MenuFascia* p = pagine_->menuFascia()) p->aggiornaBattito(battito);
  };
  f.connessionePaginaFascia = [this](bool connessa) {
    if (MenuFascia* p = pagine_->menuFascia()) p->aggiornaConnessione(connessa);
  };
  f.connectingPaginaFascia = [this] {
    if (MenuFascia* p = pagine_->menuFascia()) p->setConnecting();
  };
  f.fasciaAttivaGara = [this](bool attiva) { raceWidget_->setFasciaAttiva(attiva); };
  f.battitoGara = [this](int battito) { raceWidget_->setBattito(battito); };
  // The relay asks for the strap's connections when it wants them and gets their handles back, in
  // the same way as recording control does with the logger.
  f.collegaFascia = [this] { return collegaFascia(); };
  f.attivaConnessioneFascia = [this](bool attiva) { emit attivaConnessioneFascia(attiva); };
  f.fasciaConnessa = [this](bool connessa) { emit fasciaConnessa(connessa); };
  f.beat = [this](int battito) { emit beat(battito); };
  f.registrazioneAttiva = [this] { return registrazione_->isRegistrazioneAttiva(); };
  f.ultimoBattito = [this](int battito) { registrazione_->setBattito(battito); };
  fascia_ = std::make_unique<StrapRelay>(std::move(f));

  CameraRelay::Azioni c;
  c.avvioInCorso = [this] { return avvioInCorso_; };
  // Gives the camera page only while it is the current one, so news for a page out of sight is
  // dropped by the relay.
  c.paginaGopro = [this]() -> MenuGopro* {
    return pagina() == PageId::kMenuGopro ? pagine_->menuGopro() : nullptr;
  };
  c.goproAttivaGara = [this](bool attiva) { raceWidget_->setGoproAttiva(attiva); };
  c.attivaConnessioneGopro = [this](bool attiva) { emit attivaConnessioneGopro(attiva); };
  c.goProConnessa = [this](bool connessa) { emit goProConnessa(connessa); };
  c.resetPairing = [this] { emit resetPairing(); };
  c.ricercaGopro = [this] { emit ricercaGopro(); };
  camera_ = std::make_unique<CameraRelay>(std::move(c));

  BluetoothRestart::Azioni r;
  // A restart is announced to both clients before it is carried out; the last of the three signals
  // goes to the broadcast thread.
  r.preparaRiavvioGopro = [this] { emit preparaRiavvioGopro(); };
  r.preparaRiavvioFascia = [this] { emit preparaRiavvioFascia(); };
  r.riavviaBluetooth = [this] { emit riavviaBluetooth(); };
  riavvioBt_ = std::make_unique<BluetoothRestart>(std::move(r));
}

// Creates the strap and camera clients in one shared thread and connects them. They have no
// parent, since Qt could not move them otherwise, and are deleted when the thread finishes.
void Cockpit::creaBluetooth() {
  bluetoothThread_ = new QThread();
  bluetoothThread_->start(QThread::InheritPriority);
  heartRate_ = new HeartRate();
  heartRate_->moveToThread(bluetoothThread_);
  connect(bluetoothThread_, &QThread::finished, heartRate_, &QObject::deleteLater);
  connect(this, &Cockpit::inizializzaClasseFascia, heartRate_, &HeartRate::inizializzaClasse);
  // A signal and not a call: it is queued, so the initialisation runs in the Bluetooth thread and
  // the objects it creates belong there. It must follow both moveToThread and the connection.
  emit inizializzaClasseFascia();
  goPro_ = new GoPro();
  goPro_->moveToThread(bluetoothThread_);
  connect(bluetoothThread_, &QThread::finished, goPro_, &QObject::deleteLater);
  connect(this, &Cockpit::inizializzaClasseGopro, goPro_, &GoPro::inizializzaClasse);
  emit inizializzaClasseGopro();

  connect(goPro_, &GoPro::riavviaBt, this, &Cockpit::gestisciRiavvioBt);
  connect(goPro_, &GoPro::goproConnessa, this, &Cockpit::setConnettiGopro);
  connect(goPro_, &GoPro::goproDisconnessa, this, &Cockpit::setDisconnettiGopro);
  connect(goPro_, &GoPro::erroreBt, raceWidget_, &RaceWidgetQuor::setErroreGopro);
  connect(goPro_, &GoPro::ricercaBt, raceWidget_, &RaceWidgetQuor::setRicercaGopro);
  connect(goPro_, &GoPro::ricercaTerminata, this, &Cockpit::setScansioneFinita);
  connect(goPro_, &GoPro::erroreScansione, this, &Cockpit::erroreScansioneGopro);
  connect(goPro_, &GoPro::pairingInAvanzamento, this, &Cockpit::setPairingInCorso);
  connect(goPro_, &GoPro::pairingCompletato, this, &Cockpit::setPairingOk);
  connect(goPro_, &GoPro::pairingIncompleto, this, &Cockpit::setPairingFallito);
  connect(goPro_, &GoPro::nomeRicevuto, this, &Cockpit::nomeRicevuto);
  connect(goPro_, &GoPro::registrazioneAttivata, raceWidget_, &RaceWidgetQuor::setGopro);
  connect(goPro_, &GoPro::livelloBatteria, raceWidget_, &RaceWidgetQuor::setBatteriaGopro);
  connect(this, &Cockpit::attivaConnessioneGopro, goPro_, &GoPro::attivaConnessione);
  connect(this, &Cockpit::preparaRiavvioGopro, goPro_, &GoPro::preparaRiavvio);
  // fasciaConnessa is both a signal with a bool and a slot without arguments, so the overload has
  // to be named. This one tells the camera client about the strap; goProConnessa below tells the
  // strap client about the camera.
  connect(this, qOverload<bool>(&Cockpit::fasciaConnessa), goPro_, &GoPro::setFasciaConnessa);
  connect(this, &Cockpit::setSospensioneGopro, goPro_, &GoPro::setSospensione);
  connect(this, &Cockpit::setRegistrazioneGopro, goPro_, &GoPro::attivaRegistrazione);
  connect(this, &Cockpit::resetPairing, goPro_, &GoPro::resetPairing);
  connect(this, &Cockpit::ricercaGopro, goPro_, &GoPro::ricercaGopro);
  qDebug("START: creato gestore fascia%d", msDelGiorno());
  // Enabling waits, so that the queued initialisations and the connections below are done first.
  QTimer::singleShot(kAbilitaBluetoothMs, this, &Cockpit::abilitaBluetoothIniziale);
  connect(heartRate_, &HeartRate::riavviaBt, this, &Cockpit::gestisciRiavvioBt);
  connect(this, &Cockpit::goProConnessa, heartRate_, &HeartRate::setGoproConnessa);
  connect(this, &Cockpit::attivaConnessioneFascia, heartRate_, &HeartRate::attivaConnessione);
  connect(this, &Cockpit::setSospensioneFascia, heartRate_, &HeartRate::setSospensione);
  connect(this, &Cockpit::preparaRiavvioFascia, heartRate_, &HeartRate::preparaRiavvio);

}

// Connects what the strap reports to this object and to the race screen. Repeated without cutting
// the earlier set, it would deliver each heartbeat twice.
std::vector<QMetaObject::Connection> Cockpit::collegaFascia() {
  return {
      connect(heartRate_, &HeartRate::beat, this, &Cockpit::aggiornaBattito),
      connect(heartRate_, &HeartRate::fasciaDisconnessa, this, &Cockpit::disconnettiFascia),
      connect(heartRate_, &HeartRate::fasciaConnessa, this, qOverload<>(&Cockpit::fasciaConnessa)),
      connect(heartRate_, &HeartRate::connecting, this, &Cockpit::connectingFascia),
      connect(heartRate_, &HeartRate::ricercaAttiva, raceWidget_, &RaceWidgetQuor::setRicercaBt),
      connect(heartRate_, &HeartRate::erroreRicerca, raceWidget_, &RaceWidgetQuor::setErroreBt),
  };
}

void Cockpit::gestisciRiavvioBt() { riavvioBt_->gestisciRiavvioBt(); }

void Cockpit::abilitaBluetoothIniziale() {
  // Strap first, camera a second later, so the two do not begin to connect at the same moment.
  fascia_->abilitaBluetoothIniziale(acquisitionSettings.getBtActive());
  QTimer::singleShot(kAbilitaGoproMs, this, &Cockpit::abilitaGoproIniziale);
  qDebug("START: fine chiamata abilita bluetooth %d", msDelGiorno());
}

void Cockpit::abilitaGoproIniziale() { camera_->abilitaGoproIniziale(); }

void Cockpit::abilitaBluetooth(bool abilita) {
  // Before the strap client exists there is nothing to connect: the icon only.
  if (heartRate_ == nullptr) {
    raceWidget_->setFasciaAttiva(abilita);
    return;
  }
  fascia_->abilitaBluetooth(abilita);
}

// Null until the third start-up stage has run creaBluetooth.
StrapClientAccess* Cockpit::getFascia() const { return heartRate_; }

void Cockpit::connectingFascia(bool) { fascia_->connectingFascia(); }

void Cockpit::fasciaConnessa() { fascia_->fasciaConnessa(); }

void Cockpit::disconnettiFascia() { fascia_->disconnettiFascia(); }

void Cockpit::aggiornaBattito(int battito) { fascia_->aggiornaBattito(battito); }

void Cockpit::sospendiBluetooth(bool sospendi) {
  // During start-up a request is dropped, not stored. The third stage makes up for it by calling
  // this with the stand-by state of that moment.
  if (avvioInCorso_) return;
  emit setSospensioneGopro(sospendi);
  qDebug("Cockpit: emetto sospensione BT");
  emit setSospensioneFascia(sospendi);
}

bool Cockpit::isGoproConnessa() const { return camera_->isGoproConnessa(); }

void Cockpit::abilitaGopro(bool abilita) { camera_->abilitaGopro(abilita); }

void Cockpit::emettiResetPairing() { camera_->emettiResetPairing(); }

void Cockpit::emettiRicercaGopro() { camera_->emettiRicercaGopro(); }

void Cockpit::setConnettiGopro() { camera_->setConnettiGopro(); }

void Cockpit::setDisconnettiGopro() { camera_->setDisconnettiGopro(); }

void Cockpit::setPairingInCorso() { camera_->setPairingInCorso(); }

void Cockpit::setScansioneFinita() { camera_->setScansioneFinita(); }

void Cockpit::erroreScansioneGopro() { camera_->erroreScansioneGopro(); }

void Cockpit::setPairingOk() { camera_->setPairingOk(); }

void Cockpit::setPairingFallito() { camera_->setPairingFallito(); }

void Cockpit::nomeRicevuto() { camera_->nomeRicevuto(); }
