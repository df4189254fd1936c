#include "controller/Cockpit.h"

#include <QDebug>
#include <QFileInfo>
#include <QStackedWidget>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "acquisition/DataAcquisitionThread.h"
#include "acquisition/DataFileManager.h"
#include "acquisition/DataLogger.h"
#include "acquisition/I2C.h"
#include "acquisition/InputKeyReadingThread.h"
#include "acquisition/PinStateReader.h"
#include "acquisition/UsbKeyMount.h"
#include "acquisition/UsbKeyThread.h"
#include "can/CanSettings.h"
#include "can/gestorecanbus.h"
#include "controller/FactoryReset.h"
#include "controller/PairingArchive.h"
#include "controller/StartupThread.h"
#include "core/AcquisitionSettings.h"
#include "core/AlarmSettings.h"
#include "core/Contatori.h"
#include "core/GPS_RMC.h"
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
#include "platform/Mount.h"
#include "platform/ShellCommand.h"
#include "ui/GuiController.h"
#include "ui/PageId.h"
#include "ui/TimeoutMessageDialog.h"
#include "vehicle/ConversionSettings.h"

namespace {

constexpr int kRitardoStage2DopoPairingMs = 1000;
constexpr int kRitardoStage3Ms = 2000;
constexpr int kAvvisoSpegnimentoMs = 5000;
constexpr int kAvvisoAvvioMs = 2000;
constexpr std::int64_t kMsAlGiorno = 86400000;

const char* const kCircuitoVuoto =
    "NoCircuit;0000.0000,S;00000.0000,E;090;0000.0000,S;00000.0000,E;000;0000.0000,S;00000.0000,E;000;59:59."
    "000;"
    "59:59.000;0;59:59.000;59:59.000;59:59.000;59:59.000;59:59.000;59:59.000;0000.0000,S;00000.0000,E;000;59:"
    "59."
    "000;59:59.000;";

constexpr BoardPath kArchivioPairing{"/home/root/bluetoothPaired.tar"};
// The archive's restore, limited to the Bluetooth store it saves.
const char* const kRipristinoPairing = "tar -xvf /home/root/bluetoothPaired.tar -C / var/lib/bluetooth";

}  // namespace

Cockpit::Cockpit() : QObject(nullptr), journal_(PATH_APERTURE_CHIUSURE.boardText()) {
  qDebug("START:Apertura cockpit:%d", msDelGiorno());

  ShellCommand::run("echo 1600000 > /proc/sys/net/core/rmem_default");
  ShellCommand::run("echo 1600000 > /proc/sys/net/core/rmem_max");
  qDebug("START:configurato buffer can:%d", msDelGiorno());

  caricaModalitaGlobale();

  // The date comes from a settings file: quoted, it stays one argument.
  const std::string data = conversionSettings.leggiDataCertificato();
  const std::string comando = "date -s " + ShellCommand::quote(data + " 00:00:00");
  qDebug("Cockpit: set date con:%s", comando.c_str());
  ShellCommand::run(comando);

  inizializzaVariabili();

  i2c_ = new I2C();
  qDebug("START:Aperto i2c:%d", msDelGiorno());

  montaSd();

  processoreDual_ = false;
  if (QFileInfo::exists(PATH_DUAL_MARKER.qstr())) {
    qDebug("START: processore Dual");
    processoreDual_ = true;
  }

  dataFileManager_ = new DataFileManager();

  gpsThread_ = new GpsThread(PATH_GPS_SERIAL.qstr());
  connect(gpsThread_, &GpsThread::serialeAperta, this, &Cockpit::aggiornaStatoSeriale);
  gpsThread_->start(QThread::InheritPriority);

  startupThread_ = new StartupThread(&trackManager_, &dataFileManager_);
  connect(startupThread_, &StartupThread::circuitiCaricati, this, &Cockpit::setCircuitiCaricati);
  connect(startupThread_, &StartupThread::fileManagerCaricati, this, &Cockpit::setFileManagerCaricati);
  connect(startupThread_, &StartupThread::caricamentoTerminato, this, &Cockpit::fineCaricamento);
  connect(startupThread_, &StartupThread::seriale2Aperta, this, &Cockpit::aggiornaStatoSeriale2);
  startupThread_->start(QThread::InheritPriority);
  qDebug("START:Aperto GPS e file manager:%d", msDelGiorno());

  dataAcquisitionThread_ = new DataAcquisitionThread(i2c_);

  inviaSettaggi();

  contatori_ = new Contatori();
  qDebug("START:Gestione contatori:%d", msDelGiorno());

  stopWatch_ = new StopWatch();
  qDebug("START:Cronometro:%d", msDelGiorno());

  creaInterfaccia();
  qDebug("START:Interfaccia:%d", msDelGiorno());

  configuraTasti();

  creaLogger();
  creaPowerControl();
  qDebug("START: tasti, video e kds:%d", msDelGiorno());

  gestoreCan_ = new gestorecanbus();
  if (processoreDual_) gestoreCan_->setModalitaBuffer();
  qDebug("START: thread wifi e gestore can:%d", msDelGiorno());

  delete currentTrack_;
  currentTrack_ = new Track();
  currentTrack_->fromRecord(kCircuitoVuoto);
  raceWidget_->setTrackName(QString::fromStdString(currentTrack_->getName()));
  autotraguardo_ = false;

  connect(dataAcquisitionThread_, &DataAcquisitionThread::sospendi, this, &Cockpit::sospendi);
  connect(dataAcquisitionThread_, &DataAcquisitionThread::spegni, this, &Cockpit::shutdown);
  qDebug("START: fine connessioni:%d", msDelGiorno());

  verificaSpegnimento();
  qDebug("START:Fine apertura:%d", msDelGiorno());
}

Cockpit::~Cockpit() {
  // Never run by the program; tests end a controller this way. Threads
  // first, then what they used.
  delete startupThread_;
  delete usbKeyThread_;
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
    loggerThread_->quit();
    loggerThread_->wait();
  }
  delete dataLogger_;
  delete loggerThread_;
  delete contatori_;
  delete trackManager_;
  delete stopWatch_;
  delete guiController_;
  pagine_.reset();
  delete stackedWidget_;  // the race screen and the pages with it
  delete gestoreCan_;
  delete pinUp_;
  delete pinDn_;
  delete currentTrack_;
  delete dataFileManager_;
  power_.reset();
  delete i2c_;
}

int Cockpit::msDelGiorno() {
  const std::int64_t locale = systemClockMs() + std::int64_t(opzioniSettings.getFuso()) * 3600000;
  return static_cast<int>((locale % kMsAlGiorno + kMsAlGiorno) % kMsAlGiorno);
}

void Cockpit::inizializzaVariabili() {
  qRegisterMetaType<SensorDataPacket>("SensorDataPacket");
  qRegisterMetaType<GPS_RMC>("GPS_RMC");
  qRegisterMetaType<Time>("Time");
  qRegisterMetaType<std::vector<int>>("std::vector<int>");
  avvioInCorso_ = true;
  circuitiCaricati_ = false;
  fileManagerCaricati_ = false;
  frasiSbkDaReinviare_ = 6;
  oraRetroilluminazione_ = -1;
  data_ = Date();
}

void Cockpit::montaSd() {
  const int errore = Mount::mount(PATH_SD_DEVICE.boardText(), PATH_SD_MOUNT.boardText(), "ext4",
                                  Mount::kNoSetUserId | Mount::kLegacyMagic);
  if (errore != 0) {
    qDebug("START: Messaggio relativo al montaggio:  %s %s %s\n", PATH_SD_DEVICE.boardText(),
           PATH_SD_MOUNT.boardText(), Mount::errorText(errore).c_str());
    montaggioSdFallito_ = true;
  }
  ShellCommand::run("echo enabled > /sys/class/tty/ttymxc1/power/wakeup");
  qDebug("START:Montaggio sd:%d", msDelGiorno());
}

void Cockpit::creaInterfaccia() {
  stackedWidget_ = new QStackedWidget();
  stackedWidget_->setWindowFlags(Qt::FramelessWindowHint);
  stackedWidget_->setFixedSize(800, 480);
  stackedWidget_->setPalette(paletteHighlightTransparent);
  guiController_ = new GuiController(stackedWidget_, this);
  raceWidget_ = new RaceWidgetQuor(guiController_, this, dataFileManager_, stackedWidget_);
  qDebug("START: Inizio creazione interfaccia%d", msDelGiorno());
  stackedWidget_->addWidget(raceWidget_);
  stackedWidget_->setCurrentIndex(0);
  stackedWidget_->currentWidget()->setFocus(Qt::OtherFocusReason);
  stackedWidget_->show();

  pagine_ = std::make_unique<PageFactory>(stackedWidget_, guiController_, this, i2c_);
}

void Cockpit::creaPowerControl() {
  PowerControl::Azioni azioni;
  azioni.mostraPagina = [this](int id) { guiController_->showPage(id); };
  azioni.fermaRegistrazione = [this] { fermaRegistrazione(); };
  azioni.avvioInCorso = [this] { return avvioInCorso_; };
  azioni.spiaMemoria = [this](bool accesa) { raceWidget_->setSPiaMemory(accesa); };
  azioni.ripresa = [this] {
    gestoreCan_->resetCanFunzionante();
    reinviaFrasiSbk();
  };
  power_ = std::make_unique<PowerControl>(contatori_, &trackManager_, i2c_, dataLogger_, journal_, azioni);
}

void Cockpit::configuraTasti() {
  if (!configurepins()) {
    std::printf("ERROR: configurepins() fallita\n");
    return;
  }
  qDebug("START:Configura pin %d", msDelGiorno());
  const struct {
    const BoardPath& valore;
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
    try {
      t.pin = new PinStateReader(t.valore.boardText());
      t.tasto = new InputKeyReadingThread(t.pin);
      connect(t.tasto, &InputKeyReadingThread::keyShort, guiController_, t.breve);
      connect(t.tasto, &InputKeyReadingThread::keyLong, guiController_, t.lungo);
      t.tasto->start(QThread::InheritPriority);
      qDebug(t.partito, msDelGiorno());
    } catch (const std::runtime_error& errore) {
      std::printf("%s%s\n", t.errore, errore.what());
    }
  }
}

void Cockpit::creaLogger() {
  loggerThread_ = new QThread();
  loggerThread_->start(QThread::InheritPriority);
  dataLogger_ = new DataLogger();
  dataLogger_->moveToThread(loggerThread_);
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

void Cockpit::verificaSpegnimento() {
  if (journal_.chiusuraPrecedenteMancante()) {
    alarmSettings.setSpegnimenti(alarmSettings.getSpegnimenti() + 1);
    alarmSettings.save();
    TimeoutMessageDialog avviso(
        tr("<P ALIGN=CENTER><font color=#FF0000>ATTENZIONE:</font><br> Il sistema non e' "
           "stato spento correttamente<br>La memoria si potrebbe essere danneggiata</P>"),
        raceWidget_, kAvvisoSpegnimentoMs, false);
  }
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

void Cockpit::azzeraDistanzaPercorsa() { distanzaPercorsa_ = 0; }

std::int32_t Cockpit::getDatiMenuConfigura() { return dataFileManager_->contaFileDiOggi(); }

QString Cockpit::getElencoMenuConfigura() const { return dataFileManager_->fileDiOggi(); }

void Cockpit::prenotaAggiornamentoSoftware() { aggiornamentoSoftwarePrenotato_ = true; }

void Cockpit::avviaTimerFinestraKawa() { finestraKawa_ = true; }

Time Cockpit::getTempoCronometro() const { return stopWatch_->elapsed(); }

void Cockpit::fermaRegistrazione() {
  if (!registrazioneAttiva_) return;
  registrazioneAttiva_ = false;
  raceWidget_->setRecording(false);
  emit faiSync();
  emit chiudiDatalogger();
  emit faiSync();
}

// Menu pages' requests.

bool Cockpit::inviaErase() {
  // Sent only while the line is open and no firmware upload holds it.
  if (!seriale2_.isAperta() || seriale2_.isMuto()) return false;
  seriale2_.invia(QStringLiteral("$ERASE,\r"));
  return true;
}

// The board starts the calibration; the race screen has no calibration
// notice yet.
void Cockpit::attivaCalibrazioneAprilia() { i2c_->inviaCalibrazione(1); }

void Cockpit::creaElencoIndirizzi() { gestoreCan_->creaElencoIndirizzi(); }

void Cockpit::forzaRiavvioCan() { gestoreCan_->forzaRiavvioCan(); }

Time Cockpit::getTempoMeccanico() const {
  const std::int64_t ms = (systemClockMs() % kMsAlGiorno + kMsAlGiorno) % kMsAlGiorno;
  return Time(unsigned(ms / 3600000), unsigned(ms / 60000 % 60), unsigned(ms / 1000 % 60),
              unsigned(ms % 1000));
}

void Cockpit::factoryReset() {
  // The old library stays alive: pages built earlier still hold it.
  trackManager_ = FactoryReset::ripristina(*contatori_, *dataFileManager_);
}

void Cockpit::fineCaricamento() {
  if (!QFileInfo::exists(kArchivioPairing.qstr())) {
    fineCaricamentoSecondaParte();
    return;
  }
  qDebug("START:trovato file tar per ripristino pairing %d", msDelGiorno());
  std::string motivo;
  if (!PairingArchive::fileNellaCartella(kArchivioPairing.str(), PairingArchive::kCartella, motivo)) {
    // A member outside the store could write anywhere on the system.
    qDebug("START: archivio pairing rifiutato: %s", motivo.c_str());
    fineCaricamentoSecondaParte();
    return;
  }
  ShellCommand::run(kRipristinoPairing);
  qDebug("START: ripristinata cartella bluetooth da tar %d", msDelGiorno());
  QTimer::singleShot(kRitardoStage2DopoPairingMs, this, &Cockpit::fineCaricamentoSecondaParte);
}

void Cockpit::fineCaricamentoSecondaParte() {
  qDebug("START:Entro in fineCaricamento:%d", msDelGiorno());
  ShellCommand::run(" modprobe btusb");
  QTimer::singleShot(kRitardoStage3Ms, this, &Cockpit::fineCaricamentoTerzaParte);
}

void Cockpit::fineCaricamentoTerzaParte() {
  ShellCommand::run("/etc/init.d/bluetooth start");
  qDebug("START: inviato comando bluetooth Start %d", msDelGiorno());
  ShellCommand::run("/etc/init.d/connman start");
  qDebug("START: inviato comando connmanStart %d", msDelGiorno());
  ShellCommand::run("connmanctl enable bluetooth");
  qDebug("START: inviato comando enable bluetooth %d", msDelGiorno());
  ShellCommand::run("connmanctl disable wifi");
  qDebug("START: inviato comando disable wifi %d", msDelGiorno());

  gestoreCan_->connettiDevice();

  usbKeyThread_ = new UsbKeyThread(this);
  connect(usbKeyThread_, &UsbKeyThread::chiavettaCollegata, raceWidget_, &RaceWidgetQuor::setCavoConnesso);
  connect(usbKeyThread_, &UsbKeyThread::chiavettaScollegata, raceWidget_,
          &RaceWidgetQuor::setCavoDisconnesso);

  byteLiberi_ = static_cast<std::int64_t>(dataFileManager_->kilobyteLiberi() * 1024);

  qDebug("START:fine caricamento%d", msDelGiorno());
  ShellCommand::run("connmanctl disable wifi");
  if (acquisitionSettings.getWifiActive()) {
    ShellCommand::run("connmanctl enable wifi");
    qDebug("START: inviato comando enable wifi %d", msDelGiorno());
  }

  qDebug("START: Fine metodo fineCaricamento %d", msDelGiorno());
  avvioInCorso_ = false;

  reinviaFrasiSbk();
  raceWidget_->mostraStartup(false);
  power_->setFlagZx10r(true);
}

void Cockpit::aggiornaStatoSeriale(int dev) {
  fdSerialeGps_ = dev;
  serialeGpsAperta_ = true;
  qDebug("Cockpit: aperta seriale device %d", dev);
}

void Cockpit::aggiornaStatoSeriale2(int dev) {
  seriale2_.apri(dev);
  qDebug("Cockpit: aperta seriale2 device %d", dev);
  reinviaFrasiSbk();
}

void Cockpit::shutdown() { power_->shutdown(); }

void Cockpit::sospendi(bool sospendi) { power_->sospendi(sospendi); }

void Cockpit::aggiornaSfondo() {
  raceWidget_->loadSettings();
  raceWidget_->aggiornaSfondo();
  canSettings.aggiornaDefaultModello(false);
  i2c_->inviaTuttiSettaggi();
}

bool Cockpit::montaChiavetta() { return UsbKeyMount::montaChiavetta(); }

bool Cockpit::smontaChiavetta() { return UsbKeyMount::smontaChiavetta(); }

void Cockpit::inviaSettaggi() { i2c_->inviaTuttiSettaggi(); }
