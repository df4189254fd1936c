#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QJsonObject>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QSslCertificate>
#include <QSslKey>
#include <QStackedWidget>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "acquisition/DataAcquisitionThread.h"
#include "acquisition/InputKeyReadingThread.h"
#include "controller/Cockpit.h"
#include "controller/MailRelay.h"
#include "core/AcquisitionSettings.h"
#include "core/AlarmSettings.h"
#include "core/Edition.h"
#include "core/LapServiceSettings.h"
#include "core/OpzioniSettings.h"
#include "core/Paths.h"
#include "core/SensorDataPacket.h"
#include "core/Time.h"
#include "display/RaceWidgetQuor.h"
#include "gps/GpsThread.h"
#include "gps/Track.h"
#include "net/CableThread.h"
#include "net/GestoreInternet.h"
#include "net/SettingsLines.h"
#include "peripherals/video/VideoRecorder.h"
#include "platform/Mount.h"
#include "platform/ShellCommand.h"
#include "sim/LapServiceStandIn.h"
#include "sim/SimulatedKeys.h"
#include "sim/SimulatedVideo.h"
#include "tests/support/LogCapture.h"
#include "tests/support/PageStandIn.h"
#include "tests/support/PortaBusVirtuale.h"
#include "tests/support/ProcessoBoardsim.h"
#include "tests/support/RootTest.h"
#include "tests/support/TestCertificate.h"
#include "ui/GuiController.h"
#include "ui/PageId.h"
#include "ui/TimeoutMessageDialog.h"
#include "vehicle/ConversionSettings.h"

namespace {

// The edition's update image as named in the USB key's folder.
std::string sullaChiavetta(const BoardPath& immagine) {
  return std::string(immagine.boardText()).substr(std::string(PATH_USB_MOUNT.boardText()).size());
}

// The texts of the notices shown while the test runs.
class NoticeWatch {
 public:
  NoticeWatch() {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      if (QWidget* modal = QApplication::activeModalWidget()) {
        const QLabel* label = modal->findChild<QLabel*>();
        if (label != nullptr && (texts.empty() || texts.back() != label->text().toStdString()))
          texts.push_back(label->text().toStdString());
      }
    });
    timer_.start(1);
  }
  std::vector<std::string> texts;

 private:
  QTimer timer_;
};

// One controller per test (each test runs in a process of its own) on a
// fresh root: the board's files as installed, no simulator unless the test
// starts one. Notices last a hundredth of their time.
class CockpitTest : public RootTest {
 protected:
  void SetUp() override {
    RootTest::SetUp();
    writeFile("/home/root/settings/.keep", "");
    writeFile("/dev/mmcblk2p3/sd.txt", "");
    writeFile("/media/sd1/mountpoint.txt", "");
    writeFile("/media/usbkey/verificaMontaggioChiavetta.abc", "");
    ASSERT_TRUE(SimulatedKeys(root()).prepara());
    usaPortaBusVirtuale();
    TimeoutMessageDialog::setTimeScale(0.01);
    ShellCommand::setPowerOffHandler([this] { ++powerOffs_; });
  }
  // The controller and its worker threads end first: they still resolve
  // paths under this test's root and run its handlers while they live.
  void TearDown() override {
    cockpit_.reset();
    ShellCommand::setPowerOffHandler([] {});
    TimeoutMessageDialog::setTimeScale(1);
    Mount::unmountAllSimulated();
    RootTest::TearDown();
  }
  // The worker threads the constructor starts log too, concurrently with it.
  void build() {
    LogCapture log;
    cockpit_ = std::make_unique<Cockpit>();
    construction_ = log.lines();
  }
  // Position of the construction's first log line holding the text, -1 when none.
  int at(const std::string& text) const {
    for (std::size_t i = 0; i < construction_.size(); ++i)
      if (construction_[i].find(text) != std::string::npos) return static_cast<int>(i);
    return -1;
  }

  std::unique_ptr<Cockpit> cockpit_;
  std::vector<std::string> construction_;
  int powerOffs_ = 0;
};

TEST_F(CockpitTest, ConstructionRunsItsStepsInOrderAndStartUpEndsWithoutSerialLineTwo) {
  build();
  const char* steps[] = {"START:Apertura cockpit:",
                         "START:configurato buffer can:",
                         "Cockpit: set date con:date -s '2022-2-1 00:00:00'",
                         "START:Aperto i2c:",
                         "START:Montaggio sd:",
                         "START:Aperto GPS e file manager:",
                         "START:Gestione contatori:",
                         "START:Cronometro:",
                         "START: Inizio creazione interfaccia",
                         "START:Interfaccia:",
                         "START:Configura pin ",
                         "START:thread up partito ",
                         "START:thread dn partito ",
                         "START: Genero processo Video ",
                         "START: tasti, video e kds:",
                         "START: thread wifi e gestore can:",
                         "START: fine connessioni:",
                         "START:Fine apertura:"};
  int previous = -1;
  for (const char* step : steps) {
    SCOPED_TRACE(step);
    const int position = at(step);
    EXPECT_GT(position, previous);
    previous = position;
  }
  EXPECT_EQ(at("START: Messaggio relativo al montaggio"), -1) << "the SD card is there";
  EXPECT_EQ(readFile("/proc/sys/net/core/rmem_max"), "1600000\n");
  EXPECT_EQ(readFile("/home/root/apertureChiusure.txt"), "\nS") << "first start: no warning";
  EXPECT_EQ(at("spento correttamente"), -1) << "no warning logged";
  EXPECT_TRUE(exists("/media/sd1/sd.txt")) << "the SD card is mounted";
  EXPECT_FALSE(cockpit_->gps()->isSdNonMontata());
  EXPECT_NE(cockpit_->gps()->libreria(), nullptr);
  EXPECT_NE(cockpit_->gps()->fileManager(), nullptr);
  EXPECT_EQ(cockpit_->finestra()->size(), QSize(800, 480));
  EXPECT_EQ(cockpit_->guiController()->currentPageId(), 0);
  EXPECT_TRUE(cockpit_->isAvvioInCorso());

  // No board on serial line 2: the stages run all the same.
  LogCapture log;
  ASSERT_TRUE(QTest::qWaitFor([&] { return !cockpit_->isAvvioInCorso(); }, 15000));
  EXPECT_TRUE(cockpit_->getFlagGui());
  EXPECT_FALSE(cockpit_->isSeriale2Aperta());
  EXPECT_TRUE(log.contains("START:Entro in fineCaricamento:"));
  EXPECT_TRUE(log.contains("START: Fine metodo fineCaricamento "));
  EXPECT_TRUE(cockpit_->getFlagZx10r());
}

TEST_F(CockpitTest, UncleanShutdownCountsAndWarnsBeforeTheConstructorReturns) {
  writeFile("/home/root/apertureChiusure.txt", "\nST\nS");
  const unsigned before = alarmSettings.getSpegnimenti();
  NoticeWatch notices;
  build();
  EXPECT_EQ(alarmSettings.getSpegnimenti(), before + 1);
  ASSERT_EQ(notices.texts.size(), 1u);
  EXPECT_NE(notices.texts[0].find("Il sistema non e' stato spento correttamente"), std::string::npos);
  EXPECT_GE(at("ATTENZIONE: Il sistema non e' stato spento correttamente"), 0) << "logged as it is shown";
  EXPECT_EQ(readFile("/home/root/apertureChiusure.txt"), "\nST\nS\nS");
}

TEST_F(CockpitTest, MissingSdCardIsLoggedWithTheSystemsErrorAndConstructionGoesOn) {
  ::unlink((root() + "/dev/mmcblk2p3/sd.txt").c_str());
  ::rmdir((root() + "/dev/mmcblk2p3").c_str());
  build();
  EXPECT_GE(
      at("START: Messaggio relativo al montaggio:  /dev/mmcblk2p3 /media/sd1/ No such file or directory"), 0);
  EXPECT_GE(at("START:Fine apertura:"), 0);
  EXPECT_TRUE(cockpit_->gps()->isSdNonMontata()) << "the GPS thread is told";
}

// The clock at start: the Bluetooth-only edition sets its fixed date before
// anything else and only logs the stored date's command, which the full
// edition runs.
TEST_F(CockpitTest, TheClockAtStartIsTheEditions) {
  conversionSettings.setDataCertificato("2023-5-7");
  ShellCommand::clearRecorded();
  build();
  const std::vector<std::string> righe = ShellCommand::recorded();
  const std::string fissa = "date -s '2022-01-01 00:00:00' \n";
  const std::string memorizzata = "date -s '2023-5-7 00:00:00'";
  const auto volte = [&righe](const std::string& riga) {
    return std::count(righe.begin(), righe.end(), riga);
  };
  EXPECT_GE(at("Cockpit: set date con:" + memorizzata), 0);
  EXPECT_EQ(volte(fissa), Edition::bluetoothOnly ? 1 : 0);
  EXPECT_EQ(volte(memorizzata), Edition::bluetoothOnly ? 0 : 1);
  if (Edition::bluetoothOnly) {
    ASSERT_FALSE(righe.empty());
    EXPECT_EQ(righe.front(), fissa);
    EXPECT_LT(at("SHELL: date -s '2022-01-01 00:00:00'"), at("START:Apertura cockpit:"));
  }
  EXPECT_EQ(conversionSettings.leggiDataCertificato(), "2023-5-7");
}

// Stage 3 with WiFi and mail stored on: the Bluetooth-only edition never
// switches WiFi on, builds no mail client, and reads the cable but acts on
// none of its lines; the full edition does all of it.
TEST_F(CockpitTest, StageThreeOfTheEditionWithWifiMailAndTheCable) {
  acquisitionSettings.setWifiActive(true);
  acquisitionSettings.setHotspot(1);
  writeFile("/var/lib/connman/.keep", "");
  acquisitionSettings.setImapAttivo(true);
  acquisitionSettings.setSmtpAttivo(true);
  ShellCommand::clearRecorded();
  build();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !cockpit_->isAvvioInCorso(); }, 15000));
  const bool completa = !Edition::bluetoothOnly;
  const std::vector<std::string> righe = ShellCommand::recorded();
  EXPECT_EQ(std::count(righe.begin(), righe.end(), "connmanctl enable wifi"), completa ? 1 : 0);
  EXPECT_EQ(std::count(righe.begin(), righe.end(), "/etc/init.d/hostapd start"), completa ? 1 : 0);
  EXPECT_GE(std::count(righe.begin(), righe.end(), "connmanctl disable wifi"), 1);
  // The WiFi configuration is rewritten at every start, in both editions.
  EXPECT_TRUE(exists(PATH_CONNMAN_WIFI_CONFIG.boardText()));
  EXPECT_EQ(cockpit_->posta().imap() != nullptr, completa);
  EXPECT_EQ(cockpit_->posta().smtp() != nullptr, completa);

  CableThread* cavo = cockpit_->getCableThread();
  ASSERT_NE(cavo, nullptr) << "the cable is read in both";
  opzioniSettings.setFuso(3);
  const QByteArray riga = SettingsLines::fraseOpzioni();
  opzioniSettings.setFuso(1);
  emit cavo->settingsArrived(QString::fromLatin1(riga));
  EXPECT_EQ(opzioniSettings.getFuso(), completa ? 3 : 1);
  auto* race = qobject_cast<RaceWidgetQuor*>(cockpit_->finestra()->widget(0));
  ASSERT_NE(race, nullptr);
  const auto* connessione = race->findChild<QLabel*>("labelConnessione");
  ASSERT_NE(connessione, nullptr);
  emit cavo->cavoCollegato();
  EXPECT_EQ(connessione->text() == "USB" || connessione->text() == "W+U", completa);
}

// Stage 3 hands the lap-service client the circuit of the moment, and every
// change of circuit after it (here a PC upload, which leaves the circuit in
// use). The Bluetooth-only edition and the data logger keep the service
// off: the client hears of no circuit, then or later, and the log says
// nothing of one.
TEST_F(CockpitTest, TheLapServiceClientHearsOfTheCircuitOnlyWhereTheServiceRuns) {
  LogCapture log;
  build();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !cockpit_->isAvvioInCorso(); }, 15000));
  const std::string credenziali = "Gestore internet: Aggiorno credenziali internet";
  const std::string circuito = "Gestore internet: aggiorno dati di";
  // The credentials reach the network thread after the circuit would have.
  ASSERT_TRUE(QTest::qWaitFor([&] { return log.contains(credenziali); }, 15000));
  EXPECT_EQ(log.count(circuito), Edition::fullDashboard ? 1 : 0);

  std::vector<Track> venti;
  for (int n = 101; n <= 120; ++n) venti.push_back(Track("Prova " + std::to_string(n)));
  ASSERT_TRUE(cockpit_->importaCircuiti(venti));
  cockpit_->inviaCredenziali();
  ASSERT_TRUE(QTest::qWaitFor([&] { return log.count(credenziali) == 2; }, 15000));
  EXPECT_EQ(log.count(circuito), Edition::fullDashboard ? 2 : 0);
}

// The lap-service account is stored as UTF-8 (the account page, the PC link,
// an import): the controller hands the upload client those letters, and the
// client logs in with them as the account page's test does. The other
// editions read the service as off and upload nothing.
TEST_F(CockpitTest, TheLapServiceAccountLogsInWithTheLettersStored) {
  TestCertificate certificato;
  ASSERT_TRUE(certificato.made()) << "python3-cryptography is missing (tools/install-deps)";
  const auto leggi = [](const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  };
  LapServiceStandIn servizio(LapServiceStandIn::Opzioni(), QSslCertificate(leggi(certificato.cert())),
                             QSslKey(leggi(certificato.key()), QSsl::Ec));
  ASSERT_TRUE(servizio.ascolta(0));
  lapServiceSettings.setBaseAddress("https://localhost:" + std::to_string(servizio.serverPort()));
  lapServiceSettings.setCaCertificates(certificato.cert().toStdString());
  build();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !cockpit_->isAvvioInCorso(); }, 15000));
  QNetworkAccessManager manager;
  GestoreInternet client(&manager);
  // Past its own first tick, the ticks are the test's: each puts the next timed one 5 s away.
  ASSERT_TRUE(QTest::qWaitFor([&] { return client.timer() != nullptr; }, 5000));
  QObject::connect(cockpit_.get(), &Cockpit::aggiornaCredenziali, &client,
                   &GestoreInternet::aggiornaCredenziali);
  QSignalSpy inviate(cockpit_.get(), &Cockpit::aggiornaCredenziali);
  const struct {
    const char* what;
    const char* utente;
    const char* password;
  } casi[] = {
      {"ASCII", "rider", "secret"},
      {"letters of Latin-1", u8"rïder", u8"sécret"},
      {"letters beyond Latin-1", u8"Łukasz", u8"hasło€"},
      {"Cyrillic and Greek", u8"гонщик", u8"κωδικός"},
      {"Japanese", u8"ライダー", u8"秘密"},
      {"outside the basic plane", u8"rider🏍", u8"🔑secret"},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.what);
    LapServiceStandIn::Opzioni account;
    account.utente = QString::fromUtf8(c.utente);
    account.password = QString::fromUtf8(c.password);
    servizio.setOpzioni(account);
    acquisitionSettings.setLapsActive(true);
    acquisitionSettings.setUtenteLaps(c.utente);
    acquisitionSettings.setPasswordLaps(c.password);
    inviate.clear();
    cockpit_->inviaCredenziali();
    ASSERT_EQ(inviate.count(), 1);
    EXPECT_EQ(inviate[0][2].toString(), QString::fromUtf8(c.utente));
    EXPECT_EQ(inviate[0][3].toString(), QString::fromUtf8(c.password));
    if constexpr (!Edition::fullDashboard) {
      EXPECT_FALSE(inviate[0][0].toBool()) << "the service reads as off";
      continue;
    }
    // A lap to send makes the next tick log in.
    const std::size_t prima = servizio.registro().size();
    client.nuovoTragardo(9000, 120.0);
    client.invioDati();
    ASSERT_EQ(client.stato(), GestoreInternet::kAttesaToken);
    ASSERT_TRUE(QTest::qWaitFor([&] { return client.stato() != GestoreInternet::kAttesaToken; }, 10000));
    ASSERT_GT(servizio.registro().size(), prima);
    const QJsonObject login = servizio.registro()[prima];
    EXPECT_EQ(login.value("path").toString(), "/_api/login");
    EXPECT_EQ(login.value("body").toObject().value("username").toString(), QString::fromUtf8(c.utente));
    EXPECT_EQ(login.value("status").toInt(), 200);
  }
}

// The transponder lines of the packet handling and of the race screen reach
// the transponder timing from the third start-up stage on.
TEST_F(CockpitTest, TransponderLinesOfControllerAndRaceScreenReachTheirHandlerFromStageThree) {
  build();
  QSignalSpy handled(cockpit_.get(), &Cockpit::logString);
  auto* race = qobject_cast<RaceWidgetQuor*>(cockpit_->finestra()->widget(0));
  ASSERT_NE(race, nullptr);
  emit cockpit_->loopReceived("$X2T_LAP,100");
  EXPECT_EQ(handled.count(), 0) << "not wired before stage 3";
  ASSERT_TRUE(QTest::qWaitFor([&] { return !cockpit_->isAvvioInCorso(); }, 15000));
  handled.clear();
  emit cockpit_->loopReceived("$X2T_LAP,100");
  emit race->loopReceived("$X2T_LAP,200");
  ASSERT_EQ(handled.count(), 2);
  for (const QList<QVariant>& line : handled) EXPECT_EQ(line[0].toString(), "$X2,handleSignal,0,0,1");
}

// A key whose value file is missing gets no thread, said once; the other
// key works.
TEST_F(CockpitTest, AKeyWithoutItsValueFileGetsNoThreadAndTheOtherStillWorks) {
  ::unlink(SimulatedKeys(root()).percorso(SimulatedKeys::DN).c_str());
  testing::internal::CaptureStdout();
  build();
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("ERROR: dn: /sys/class/gpio/gpio6/value: No such file or directory\n"),
            std::string::npos)
      << out;
  EXPECT_EQ(at("START:thread dn partito "), -1);
  EXPECT_GE(at("START:thread up partito "), 0);
  auto* page = new PageStandIn(99, cockpit_->guiController(), cockpit_->finestra());
  cockpit_->finestra()->addWidget(page);
  cockpit_->finestra()->setCurrentWidget(page);
  SimulatedKeys keys(root());
  testing::internal::CaptureStdout();
  QSignalSpy brevi(cockpit_->tasto(true), &InputKeyReadingThread::keyShort);
  keys.imposta(SimulatedKeys::UP, true);
  QTimer::singleShot(300, [&] { keys.imposta(SimulatedKeys::UP, false); });
  ASSERT_TRUE(QTest::qWaitFor([&] { return brevi.count() == 1; }, 5000));
  QCoreApplication::processEvents();
  // The data logger's keys reach nobody (KeysReachThePageOnTop).
  if (!Edition::dataLogger) {
    ASSERT_FALSE(page->calls.empty());
    EXPECT_EQ(page->calls.front(), "upShort");
  }
  EXPECT_EQ(testing::internal::GetCapturedStdout().find("errore nella lettura"), std::string::npos)
      << "nothing polls the missing file";
}

TEST_F(CockpitTest, APageIsBuiltOnItsFirstShowAndTheStartUpNoticeShows) {
  build();
  const int pages = cockpit_->finestra()->count();
  // Every page id has its factory entry now (refusals: PageFactoryTest).
  cockpit_->guiController()->showPage(PageId::kRetiDisponibiliPage);
  EXPECT_EQ(cockpit_->guiController()->currentPageId(), PageId::kRetiDisponibiliPage);
  EXPECT_EQ(cockpit_->finestra()->count(), pages + 1);

  NoticeWatch notices;
  cockpit_->mostraAvvioInCorso();
  ASSERT_EQ(notices.texts.size(), 1u);
  EXPECT_NE(notices.texts[0].find("Avvio ancora in corso."), std::string::npos);

  cockpit_->guiController()->showPage(18);
  EXPECT_EQ(cockpit_->guiController()->currentPageId(), 18);
  EXPECT_EQ(cockpit_->finestra()->count(), pages + 2);
}

// A board that sends no packet: the lap-times page still loads, in an event
// of its own after the one that showed its notice.
TEST_F(CockpitTest, TheLapTimesPageLoadsWithoutAPacket) {
  build();
  GuiController* gui = cockpit_->guiController();
  gui->showPage(PageId::kTempiPage);
  ASSERT_EQ(gui->currentPageId(), PageId::kTempiPage);
  QWidget* pagina = cockpit_->finestra()->currentWidget();
  auto* avviso = pagina->findChild<QDialog*>("caricamentoTempi");
  ASSERT_NE(avviso, nullptr);
  EXPECT_TRUE(avviso->isVisible()) << "the notice first";
  const auto testi = [pagina] {
    QStringList t;
    for (const QLabel* l : pagina->findChildren<QLabel*>()) t << l->text();
    return t;
  };
  EXPECT_TRUE(testi().contains("Ideal time: "));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !avviso->isVisible(); }, 5000));
  EXPECT_TRUE(testi().contains("Ideal time: --------")) << testi().join('|').toStdString();
}

TEST_F(CockpitTest, KeysReachThePageOnTop) {
  build();
  auto* page = new PageStandIn(99, cockpit_->guiController(), cockpit_->finestra());
  cockpit_->finestra()->addWidget(page);
  cockpit_->finestra()->setCurrentWidget(page);
  ASSERT_NE(cockpit_->tasto(true), nullptr);
  QSignalSpy brevi(cockpit_->tasto(true), &InputKeyReadingThread::keyShort);
  QSignalSpy lunghi(cockpit_->tasto(false), &InputKeyReadingThread::keyLong);
  SimulatedKeys keys(root());
  // The releases are timed on this object, gone before the keys: one still
  // pending when the test ends never fires on keys that are no more.
  QObject rilasci;
  keys.imposta(SimulatedKeys::UP, true);
  QTimer::singleShot(300, &rilasci, [&] { keys.imposta(SimulatedKeys::UP, false); });
  ASSERT_TRUE(QTest::qWaitFor([&] { return brevi.count() == 1; }, 5000));
  keys.imposta(SimulatedKeys::DN, true);
  QTimer::singleShot(900, &rilasci, [&] { keys.imposta(SimulatedKeys::DN, false); });
  ASSERT_TRUE(QTest::qWaitFor([&] { return lunghi.count() == 1; }, 5000));
  // The presses reach the page queued: once the long one has been heard,
  // the page has had both, or none in the data logger, whose keys reach nobody.
  QCoreApplication::processEvents();
  EXPECT_EQ(page->calls, Edition::dataLogger ? std::vector<std::string>{}
                                             : (std::vector<std::string>{"upShort", "downLong"}));
}

TEST_F(CockpitTest, TheUsbKeyPairFollowsTheKey) {
  build();
  EXPECT_FALSE(cockpit_->montaChiavetta());
  writeFile("/dev/sda1/file.txt", "key");
  EXPECT_TRUE(cockpit_->montaChiavetta());
  EXPECT_EQ(readFile("/media/usbkey/file.txt"), "key");
  EXPECT_TRUE(cockpit_->smontaChiavetta());
  EXPECT_FALSE(cockpit_->smontaChiavetta());
}

TEST_F(CockpitTest, ALoggerThatCannotOpenItsFileStopsTheRecordingForTheRestOfTheRun) {
  // No session data folder: the logger cannot open the session file.
  acquisitionSettings.setRecordingActive(true);
  build();
  LogCapture log;
  cockpit_->avviaRegistrazione();
  EXPECT_TRUE(cockpit_->isRegistrazioneAttiva());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !cockpit_->isRegistrazioneAttiva(); }, 5000));
  EXPECT_TRUE(cockpit_->isErroreLogger());
  EXPECT_TRUE(log.contains("ERROR: errore apertura file test"));
  EXPECT_TRUE(log.contains("Cockpit:Fermo registrazione:"));
  EXPECT_TRUE(acquisitionSettings.getRecordingActive()) << "not a full storage: the rider's choice stays";
}

// A logger that cannot write blocks automatic recording, not the shutdown:
// the circuits still get their SD backup and the SD card is unmounted.
TEST_F(CockpitTest, ALoggerWriteErrorLeavesTheShutdownsSdWorkAlone) {
  std::string twenty;
  for (int i = 0; i < 20; ++i)
    twenty += "Pista " + std::to_string(100 + i) +
              ";0000.0000,S;00000.0000,E;000;0000.0000,S;00000.0000,E;000;0000.0000,S;00000.0000,E;000;"
              "59:59.000;59:59.000;0;59:59.000;59:59.000;59:59.000;59:59.000;59:59.000;59:59.000;0000.0000,S;"
              "00000.0000,E;000;59:59.000;59:59.000;\n";
  writeFile("/home/root/circuiti.txt", twenty);
  acquisitionSettings.setRecordingActive(true);
  build();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !cockpit_->isAvvioInCorso(); }, 15000));
  // No session data folder: the logger cannot write.
  cockpit_->avviaRegistrazione();
  ASSERT_TRUE(QTest::qWaitFor([&] { return cockpit_->isErroreLogger(); }, 5000));
  LogCapture log;
  cockpit_->shutdown();
  EXPECT_EQ(powerOffs_, 1);
  EXPECT_TRUE(log.contains("Smontata chiavetta"));
  EXPECT_TRUE(exists("/media/sd1/mountpoint.txt")) << "the SD card unmounted";
  EXPECT_NE(readFile("/dev/mmcblk2p3/Backup/circuiti.txt").find("Pista 119;"), std::string::npos);
}

TEST_F(CockpitTest, EveryRecordingRecordsVideoAndARecorderThatDiesEndsItWithinAPacket) {
  if (Edition::dataLogger) GTEST_SKIP() << "the data logger records no video";
  ASSERT_TRUE(SimulatedVideo(root()).prepara());
  // A recorder that writes some frames and dies.
  writeFile("/usr/bin/record_low",
            "#!/bin/sh\nroot=$(cd \"$(dirname \"$0\")/../..\" && pwd)\nwhile read -r l; do case \"$l\" in "
            "\"setfn \"*) f=\"$root${l#setfn }\";; start) echo frames > \"$f\"; exit 1;; esac; done\n");
  ::chmod((root() + "/usr/bin/record_low").c_str(), 0755);
  writeFile("/home/root/dati/.keep", "");
  acquisitionSettings.setRecordingActive(true);
  acquisitionSettings.setRecordingVideoActive(true);
  acquisitionSettings.setQualitaVideo(1);
  build();
  EXPECT_EQ(cockpit_->video().programma().toStdString(), root() + "/usr/bin/record_low");
  cockpit_->avviaRegistrazione();
  ASSERT_TRUE(cockpit_->isRegistrazioneAttiva());
  EXPECT_TRUE(cockpit_->video().isVideoInRegistrazione());
  const std::string nome = cockpit_->video().comandoRinomina().toStdString();
  ASSERT_TRUE(QTest::qWaitFor([&] { return cockpit_->video().programma().isEmpty(); }, 10000));
  cockpit_->handleSensorData(SensorDataPacket());
  EXPECT_FALSE(cockpit_->video().isVideoInRegistrazione());
  EXPECT_TRUE(cockpit_->isRegistrazioneAttiva()) << "the data recording goes on";
  EXPECT_EQ(readFile(nome), "frames\n") << "named, not left to the next recording";
  cockpit_->fermaRegistrazione();
}

// The first stage restores the pairing archive only when every member stays
// inside the Bluetooth store, and then only the store.
void expectPairingRestore(bool restored) {
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        return [] {
          for (const std::string& line : ShellCommand::recorded())
            if (line == " modprobe btusb") return true;
          return false;
        }();
      },
      15000));
  bool tar = false;
  for (const std::string& line : ShellCommand::recorded())
    if (line.rfind("tar ", 0) == 0) {
      tar = true;
      EXPECT_EQ(line, "tar -xvf /home/root/bluetoothPaired.tar -C / var/lib/bluetooth");
    }
  EXPECT_EQ(tar, restored);
}

TEST_F(CockpitTest, PairingArchiveInsideTheStoreIsRestored) {
  writeFile("/home/root/bluetoothPaired.tar", testData("bluetoothPaired.tar"));
  ShellCommand::clearRecorded();
  LogCapture log;
  build();
  expectPairingRestore(true);
  EXPECT_TRUE(log.contains("START: ripristinata cartella bluetooth da tar"));
}

TEST_F(CockpitTest, PairingArchiveReachingOutsideTheStoreIsRefused) {
  writeFile("/home/root/bluetoothPaired.tar", testData("bluetoothPairedEscape.tar"));
  ShellCommand::clearRecorded();
  LogCapture log;
  build();
  expectPairingRestore(false);
  EXPECT_TRUE(
      log.contains("START: archivio pairing rifiutato: member var/lib/bluetooth/../../../etc/passwd"));
}

// With boardsim: serial line 2, then the board's key off, key on and power off.
class CockpitBoardsim : public CockpitTest {};

TEST_F(CockpitBoardsim, SerialLineTwoStandByAndShutdownEndToEnd) {
  writeFile("/scenario.txt", "at 6 key off\nat 9 key on\nat 12 power off\n");
  ProcessoBoardsim sim;
  std::string error;
  ASSERT_TRUE(sim.avvia(KELVRA_BOARDSIM, root(), root() + "/scenario.txt", usaPortaBusVirtuale(), error))
      << error;
  build();
  ASSERT_TRUE(QTest::qWaitFor([&] { return cockpit_->isSeriale2Aperta(); }, 10000));
  cockpit_->inviaErase();
  cockpit_->inviaRsvOut();
  cockpit_->setModalitaFirmware(true);
  cockpit_->inviaErase();
  cockpit_->setModalitaFirmware(false);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return readFile("/boardsim/serial2.log").find("$RSVOUT") != std::string::npos; }, 5000));
  const std::string log = readFile("/boardsim/serial2.log");
  EXPECT_NE(log.find(" 60 $ERASE," + std::string(52, ' ') + "\n"), std::string::npos) << log;
  EXPECT_NE(log.find(" 60 $RSVOUT" + std::string(52, ' ') + "\n"), std::string::npos) << log;
  EXPECT_EQ(log.find("$ERASE", log.find("$RSVOUT")), std::string::npos) << "the muted one is dropped";

  ASSERT_TRUE(QTest::qWaitFor([&] { return cockpit_->guiController()->currentPageId() == 18; }, 15000))
      << cockpit_->guiController()->currentPageId();
  EXPECT_TRUE(cockpit_->getFlagSms());
  ASSERT_TRUE(QTest::qWaitFor([&] { return cockpit_->guiController()->currentPageId() == 0; }, 15000))
      << cockpit_->guiController()->currentPageId();
  EXPECT_FALSE(cockpit_->getFlagSms());
  ASSERT_TRUE(QTest::qWaitFor([&] { return powerOffs_ == 1; }, 15000)) << powerOffs_;
  EXPECT_EQ(readFile("/home/root/apertureChiusure.txt"), "\nST");
  EXPECT_EQ(cockpit_->guiController()->currentPageId(), 18);
  sim.ferma();
}

TEST_F(CockpitBoardsim, ALateSerialLineTwoHoldsNothingUpAndOpensWhenTheBoardHasIt) {
  writeFile("/scenario.txt", "serial2 closed\nat 7 serial2 open\n");
  ProcessoBoardsim sim;
  std::string error;
  ASSERT_TRUE(sim.avvia(KELVRA_BOARDSIM, root(), root() + "/scenario.txt", usaPortaBusVirtuale(), error))
      << error;
  LogCapture log;
  build();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !cockpit_->isAvvioInCorso(); }, 15000));
  EXPECT_FALSE(cockpit_->isSeriale2Aperta());
  ASSERT_TRUE(QTest::qWaitFor([&] { return cockpit_->isSeriale2Aperta(); }, 15000));
  EXPECT_GE(log.count("startupThread: Provo ad aprire la seriale secondaria"), 2);
  cockpit_->inviaErase();
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return readFile("/boardsim/serial2.log").find(" 60 $ERASE,") != std::string::npos; }, 5000));
  sim.ferma();
}

// The data-exchange command's board firmware upload: the key's image through
// boardsim's bootloader, the progress and the end on the cable.
TEST_F(CockpitBoardsim, BoardFirmwareForTheCableEndToEnd) {
  const std::string image =
      ":10010000214601360121470136007EFE09D2190140\n:100110002146017E17C20001FF5F16002148011928\n"
      ":00000001FF\n";
  writeFile("/boardsim/usbkey/" + sullaChiavetta(PATH_USB_FIRMWARE), image);
  writeFile("/scenario.txt", "at 0.2 usb in\n");
  ProcessoBoardsim sim;
  std::string error;
  ASSERT_TRUE(sim.avvia(KELVRA_BOARDSIM, root(), root() + "/scenario.txt", usaPortaBusVirtuale(), error))
      << error;
  build();
  ASSERT_TRUE(QTest::qWaitFor([&] { return cockpit_->isSeriale2Aperta(); }, 10000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return exists("/dev/sda1"); }, 5000));
  ASSERT_TRUE(cockpit_->montaChiavetta());
  std::vector<std::string> cable;
  QObject::connect(cockpit_.get(), &Cockpit::rispostaCavo,
                   [&cable](const QString& line) { cable.push_back(line.toStdString()); });
  ASSERT_TRUE(cockpit_->aggiornaFirmwareScheda());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !cable.empty() && cable.back() == "$UpdateConcluso\n"; }, 10000));
  EXPECT_EQ(cable.front(), "$Perc,25,\n");
  EXPECT_EQ(cable[cable.size() - 2], "$Perc,100,\n");
  std::string sent = image;
  sent.erase(std::remove(sent.begin(), sent.end(), '\n'), sent.end());
  EXPECT_EQ(readFile("/boardsim/firmware.hex"), sent);
  EXPECT_TRUE(exists("/media/usbkey/verificaMontaggioChiavetta.abc")) << "unmounted at the end";
  // The line is the controller's again.
  cockpit_->inviaErase();
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return readFile("/boardsim/serial2.log").find(" 60 $ERASE,") != std::string::npos; }, 5000));

  // A damaged image is refused before the bootloader hears anything.
  ASSERT_TRUE(cockpit_->montaChiavetta());
  writeFile(PATH_USB_FIRMWARE.boardText(), ":00000001FE\n");
  EXPECT_FALSE(cockpit_->aggiornaFirmwareScheda());
  cockpit_->smontaChiavetta();
  sim.ferma();
}

// The update booked by the options page starts on a packet more than a
// second later, on the software page, which stages the program and goes back.
TEST_F(CockpitBoardsim, ABookedSoftwareUpdateRunsOnTheSoftwarePage) {
  if (Edition::dataLogger) GTEST_SKIP() << "booked from the options page, which the data logger cannot open";
  writeFile("/boardsim/usbkey/" + sullaChiavetta(PATH_USB_PROGRAM), std::string(50000, 'P'));
  writeFile("/scenario.txt", "at 0.2 usb in\n");
  ProcessoBoardsim sim;
  std::string error;
  ASSERT_TRUE(sim.avvia(KELVRA_BOARDSIM, root(), root() + "/scenario.txt", usaPortaBusVirtuale(), error))
      << error;
  build();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !cockpit_->isAvvioInCorso(); }, 15000));
  ASSERT_TRUE(QTest::qWaitFor([&] { return exists("/dev/sda1"); }, 5000));
  ASSERT_TRUE(cockpit_->montaChiavetta());
  cockpit_->guiController()->showPage(14);
  cockpit_->guiController()->goToPage(29);
  ASSERT_EQ(cockpit_->guiController()->currentPageId(), 29);
  NoticeWatch notices;
  const std::int64_t booked = systemClockMs();
  cockpit_->prenotaAggiornamentoSoftware();
  ASSERT_TRUE(QTest::qWaitFor([&] { return exists("/home/root/Tevrano_new"); }, 10000));
  EXPECT_GE(systemClockMs() - booked, 1000);
  ASSERT_TRUE(QTest::qWaitFor([&] { return cockpit_->guiController()->currentPageId() == 14; }, 10000))
      << cockpit_->guiController()->currentPageId();
  EXPECT_EQ(readFile("/home/root/Tevrano_new"), std::string(50000, 'P'));
  ASSERT_FALSE(notices.texts.empty());
  EXPECT_EQ(notices.texts.front(), "<P ALIGN=CENTER>Aggiornamento completato <br>Riavviare il sistema</P>");
  EXPECT_TRUE(exists("/media/usbkey/verificaMontaggioChiavetta.abc")) << "unmounted";
  sim.ferma();
}

// The controller's four-file transfer: secrets stay on the device, the
// imported files leave the key.
TEST_F(CockpitTest, TheFourMainSettingsFilesToTheKeyAndBack) {
  writeFile("/dev/sda1/.keep", "");
  build();
  opzioniSettings.setContrast(4);
  opzioniSettings.save();
  ASSERT_TRUE(cockpit_->montaChiavetta());
  cockpit_->esportaSettaggi();
  EXPECT_TRUE(exists("/media/usbkey/Vandrel_New_Settings"));
  // The edition's folders: one in the dashboards, two in the data logger.
  const std::string esportati = PATH_USB_SETTINGS_DIR2.boardText();
  const std::string daImportare = PATH_USB_SETTINGS_DIR.boardText();
  for (const char* name :
       {"conversionSettings.cfg", "acquisitionSettings.cfg", "opzioniSettings.cfg", "canSettings.cfg"})
    EXPECT_TRUE(exists(esportati + name)) << name;
  EXPECT_EQ(readFile(esportati + "acquisitionSettings.cfg").find("password"), std::string::npos);

  QFile::remove(QString::fromStdString(root() + daImportare + "acquisitionSettings.cfg"));
  // The data logger imports from a folder the export left empty: the
  // conversion file the dashboards import back is put there by hand.
  if (esportati != daImportare)
    writeFile(daImportare + "conversionSettings.cfg", readFile(esportati + "conversionSettings.cfg"));
  writeFile(daImportare + "canSettings.cfg", "not a settings file");
  writeFile(daImportare + "opzioniSettings.cfg", "contrast=6\n");
  LogCapture log;
  cockpit_->importaSettaggi();
  EXPECT_TRUE(log.contains("file importati=2"));
  EXPECT_EQ(opzioniSettings.getContrast(), 6u);
  EXPECT_FALSE(exists(daImportare + "opzioniSettings.cfg"));
  EXPECT_TRUE(exists(daImportare + "canSettings.cfg")) << "left alone";
  EXPECT_TRUE(cockpit_->smontaChiavetta());
}

// Acquisition settings from the key: the links that use the file-name
// prefix and the lap-service account hear the new ones.
TEST_F(CockpitTest, AnImportedAcquisitionFileAnnouncesItsPrefixAndAccount) {
  writeFile("/dev/sda1/.keep", "");
  build();
  std::vector<QString> prefissi;
  std::vector<QString> utenti;
  QObject::connect(cockpit_.get(), &Cockpit::aggiornaPrefisso,
                   [&](const QString& p) { prefissi.push_back(p); });
  QObject::connect(cockpit_.get(), &Cockpit::aggiornaCredenziali,
                   [&](bool, bool, const QString& utente, const QString&) { utenti.push_back(utente); });
  ASSERT_TRUE(cockpit_->montaChiavetta());
  const std::string daImportare = PATH_USB_SETTINGS_DIR.boardText();
  writeFile(daImportare + "opzioniSettings.cfg", "contrast=6\n");
  cockpit_->importaSettaggi();
  EXPECT_TRUE(utenti.empty()) << "no acquisition file: nothing to announce";
  writeFile(daImportare + "acquisitionSettings.cfg", "prefisso=Nuovo\nutenteLaps=pilota\n");
  cockpit_->importaSettaggi();
  EXPECT_EQ(std::count(prefissi.begin(), prefissi.end(), "Nuovo"), 1);
  EXPECT_EQ(utenti, std::vector<QString>{"pilota"});
  EXPECT_TRUE(cockpit_->smontaChiavetta());
}

}  // namespace
