/*
 * Runs PowerControl through shutdown, stand-by and resume, and checks what each leaves behind:
 * saved circuit files, the journal's mark, the mounted or released SD card, the pages shown and
 * the number of power-offs. The fixture hands PowerControl a set of callbacks that only record
 * their calls, so the tests compare ordered lists and counters instead of driving a screen or a
 * radio. A test can replace some of these callbacks before the object is built, to call shutdown
 * again from inside one or to hold back the last part of a shutdown. Tests that loop over cases
 * share one fixture, so they reset its state and mount the card again between cases.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <QThread>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "acquisition/DataLogger.h"
#include "acquisition/I2C.h"
#include "controller/OpenCloseJournal.h"
#include "controller/PowerControl.h"
#include "core/AcquisitionSettings.h"
#include "core/Contatori.h"
#include "core/Edition.h"
#include "gps/Track.h"
#include "gps/TrackManager.h"
#include "platform/Mount.h"
#include "platform/ShellCommand.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RootTest.h"

namespace {

// Counting from 100 gives each circuit a different name. The tests use the size of the list to
// choose the outcome: 20 circuits are backed up to the SD card, 25 are not.
std::vector<Track> tracks(int n) {
  std::vector<Track> list;
  for (int i = 0; i < n; ++i) list.emplace_back("Pista " + std::to_string(100 + i));
  return list;
}

// Shutdown and stand-by with the real counters, library, board link and
// logger (in its thread), the SD card mounted, and the other parts' actions
// recorded.
class PowerControlTest : public RootTest {
 protected:
  void SetUp() override {
    RootTest::SetUp();
    writeFile("/dev/mmcblk2p3/.keep", "");
    // The marker is written before the mount, so it lies in the bare folder and is hidden while
    // the card is mounted over it. Written after the mount it would land on the card, and
    // sdMounted() would give the wrong answer.
    writeFile("/media/sd1/.mountpoint-only", "");
    ASSERT_EQ(Mount::mount("/dev/mmcblk2p3", "/media/sd1/", "ext4", 0), 0);
    writeFile("/home/root/apertureChiusure.txt", "\nS");
    ShellCommand::setPowerOffHandler([this] { ++powerOffs_; });
    loggerThread_.start();
    logger_.moveToThread(&loggerThread_);
  }
  void TearDown() override {
    // The logger comes home before its thread ends, so that it can be destroyed here.
    QThread* home = QThread::currentThread();
    // Qt lets an object be moved away only from the thread it lives in, so the move is queued to
    // the logger's thread and waited for. That needs the thread's event loop still running: after
    // quit() this call could block forever.
    QMetaObject::invokeMethod(
        &logger_, [this, home] { logger_.moveToThread(home); }, Qt::BlockingQueuedConnection);
    loggerThread_.quit();
    loggerThread_.wait();
    // The handler set in SetUp captures this fixture, so it is replaced before the fixture goes
    // away.
    ShellCommand::setPowerOffHandler([] {});
    Mount::unmountAllSimulated();
    RootTest::TearDown();
  }
  // Each call replaces the library, which destroys the one an earlier PowerControl was given, so
  // only the latest object may be used. The callbacks capture the fixture and the object gets
  // addresses of its members, so it must not outlive the test. `more` runs last and can therefore
  // override any of the default actions.
  std::unique_ptr<PowerControl> control(int trackCount,
                                        const std::function<void(PowerControl::Azioni&)>& more = {}) {
    library_ = std::make_unique<TrackManager>(tracks(trackCount));
    libraryMember_ = library_.get();
    PowerControl::Azioni actions;
    actions.avvioInCorso = [this] { return startingUp_; };
    actions.fermaRegistrazione = [] {};
    actions.spiaMemoria = [this](bool on) { memoryLamp_ = on; };
    actions.ripresa = [this] { ++resumes_; };
    actions.verificaCanDopo = [this](int ms) { canChecks_.push_back(ms); };
    // The page goes into both lists: pages_ has the bare numbers, while bluetooth_ shows where the
    // page change falls among the Bluetooth steps.
    actions.mostraPagina = [this](int id) {
      pages_.push_back(id);
      bluetooth_.push_back("page " + std::to_string(id));
    };
    actions.sospendiBluetooth = [this](bool on) { bluetooth_.push_back(on ? "suspend" : "resume"); };
    actions.spegniCamera = [this] { bluetooth_.push_back("camera off"); };
    actions.riprendiCamera = [this] { bluetooth_.push_back("camera on"); };
    if (more) more(actions);
    return std::make_unique<PowerControl>(&counters_, &libraryMember_, &link_, &logger_, journal_, actions);
  }
  bool sdMounted() const { return !exists("/media/sd1/.mountpoint-only"); }

  Contatori counters_;
  I2C link_;
  DataLogger logger_;
  QThread loggerThread_;
  OpenCloseJournal journal_{"/home/root/apertureChiusure.txt"};
  std::unique_ptr<TrackManager> library_;
  TrackManager* libraryMember_ = nullptr;
  std::vector<int> pages_;
  bool startingUp_ = false;
  bool memoryLamp_ = false;
  int resumes_ = 0;
  std::vector<int> canChecks_;
  int powerOffs_ = 0;
  // The Bluetooth steps among the pages shown, in order.
  std::vector<std::string> bluetooth_;
};

TEST_F(PowerControlTest, ShutdownSavesMarksTheJournalReleasesTheSdAndPowersOff) {
  const struct {
    const char* what;
    bool startingUp;
    int tracks;
    bool circuitsSaved;
    bool backupSaved;
  } cases[] = {
      {"twenty circuits", false, 20, true, true},
      {"twenty-five circuits: no backup", false, 25, true, false},
      {"during start-up: no library saved", true, 20, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ::unlink((root() + "/home/root/circuiti.txt").c_str());
    ::unlink((root() + "/dev/mmcblk2p3/Backup/circuiti.txt").c_str());
    // The shutdown of the previous case released the card.
    if (!sdMounted()) {
      ASSERT_EQ(Mount::mount("/dev/mmcblk2p3", "/media/sd1/", "ext4", 0), 0);
    }
    // Each case starts from the same journal, so that exactly one T is expected after the S.
    writeFile("/home/root/apertureChiusure.txt", "\nS");
    startingUp_ = c.startingUp;
    pages_.clear();
    powerOffs_ = 0;
    LogCapture log;
    // With no dopoVideo action given, the whole shutdown, power-off included, is over when this
    // call returns.
    control(c.tracks)->shutdown();
    EXPECT_EQ(pages_, std::vector<int>{18});
    EXPECT_EQ(exists("/home/root/circuiti.txt"), c.circuitsSaved);
    // The backup is looked for under the device's path because the card is no longer mounted at
    // this point.
    EXPECT_EQ(exists("/dev/mmcblk2p3/Backup/circuiti.txt"), c.backupSaved);
    EXPECT_EQ(readFile("/home/root/apertureChiusure.txt"), "\nST");
    EXPECT_FALSE(sdMounted());
    EXPECT_TRUE(log.contains("Logger: file di sessione chiuso"));
    EXPECT_TRUE(log.contains("eseguito poweroff"));
    EXPECT_EQ(powerOffs_, 1);
  }
}

TEST_F(PowerControlTest, TheDataLoggerCopiesTheSessionsAtShutdownOnceAndPowersOffOnce) {
  // The setting is global, so its value is put back at the end for the tests that follow.
  const unsigned prima = acquisitionSettings.getTipoMemoria();
  for (unsigned tipo : {0u, 1u, 2u, 3u}) {
    SCOPED_TRACE(tipo);
    if (!sdMounted()) {
      ASSERT_EQ(Mount::mount("/dev/mmcblk2p3", "/media/sd1/", "ext4", 0), 0);
    }
    acquisitionSettings.setTipoMemoria(tipo);
    powerOffs_ = 0;
    int copie = 0;
    int fermate = 0;
    int bloccate = 0;
    // The copy action needs the object that control() is still building. It captures this pointer
    // by reference, and the pointer is filled in before shutdown() can run the action.
    PowerControl* spegnimento = nullptr;
    auto power = control(20, [&](PowerControl::Azioni& a) {
      a.fermaRegistrazione = [&] { ++fermate; };
      a.spegnimentoIniziato = [&] { ++bloccate; };
      a.copiaSessioniSuChiavetta = [&] {
        ++copie;
        // The copy lets events through: the board's next power-off report
        // comes in meanwhile.
        spegnimento->shutdown();
        EXPECT_EQ(powerOffs_, 0) << "the copy comes before the power-off";
      };
    });
    spegnimento = power.get();
    power->shutdown();
    // The copy, and with it the nested shutdown, happens only in the data logger edition with
    // memory type 3. For the other types and editions the loop checks that a plain shutdown stops
    // the recording and powers off once.
    EXPECT_EQ(copie, Edition::dataLogger && tipo == 3 ? 1 : 0);
    EXPECT_EQ(fermate, 1);
    EXPECT_EQ(bloccate, 1);
    EXPECT_EQ(powerOffs_, 1);
  }
  acquisitionSettings.setTipoMemoria(prima);
}

TEST_F(PowerControlTest, StandBySavesAndBlanksOnceAndResumeBringsTheRaceScreenBack) {
  auto power = control(25);
  power->sospendi(true);
  power->sospendi(true);
  EXPECT_EQ(pages_, std::vector<int>{18}) << "the second request does nothing";
  EXPECT_TRUE(power->isStandby());
  EXPECT_FALSE(power->getFlagZx10r());
  EXPECT_TRUE(link_.isSospeso());
  EXPECT_TRUE(exists("/home/root/circuiti.txt"));
  EXPECT_TRUE(sdMounted()) << "stand-by keeps the SD card";

  power->sospendi(false);
  power->sospendi(false);
  // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(pages_, (std::vector<int>{18, 0}));
  EXPECT_FALSE(power->isStandby());
  EXPECT_TRUE(power->getFlagZx10r());
  EXPECT_EQ(power->riprese(), 1);
  EXPECT_EQ(resumes_, 1);
  EXPECT_EQ(canChecks_, std::vector<int>{1000}) << "the CAN check runs again a second after the resume";
  EXPECT_EQ(powerOffs_, 0);
}

TEST_F(PowerControlTest, PowerOffInStandByLeavesTheSdAlone) {
  auto power = control(20);
  power->sospendi(true);
  ::unlink((root() + "/dev/mmcblk2p3/Backup/circuiti.txt").c_str());
  // Stand-by has already saved, so its backup is deleted first: if the file came back, the
  // shutdown would have written to the card again.
  power->shutdown();
  EXPECT_TRUE(sdMounted());
  EXPECT_FALSE(exists("/dev/mmcblk2p3/Backup/circuiti.txt"));
  EXPECT_EQ(powerOffs_, 1);
}

TEST_F(PowerControlTest, FailedBackupInStandByLightsTheMemoryLampAndSparesTheSdAtShutdown) {
  // A plain file with the folder's name makes creating the backup folder fail on the mounted card.
  writeFile("/media/sd1/Backup", "a file where the folder should be");
  auto power = control(20);
  LogCapture log;
  power->sospendi(true);
  EXPECT_TRUE(log.contains("Cockpit:Errore creazione backup"));
  EXPECT_TRUE(memoryLamp_);
  EXPECT_TRUE(power->isErroreLogger());
  power->sospendi(false);
  // The error raised in stand-by outlasts the resume, so this shutdown leaves the card mounted,
  // where one without an error releases it. The power-off still takes place.
  power->shutdown();
  EXPECT_TRUE(sdMounted());
  EXPECT_EQ(powerOffs_, 1);
}

// The order matters as well as the steps: the clients are suspended before the blank page and
// resumed before the race page. During start-up, stand-by and resume only change the page, yet
// shutdown switches the camera off in both cases.
TEST_F(PowerControlTest, TheBluetoothClientsAreSuspendedInStandByAndTheCameraSwitchedOff) {
  const struct {
    const char* what;
    bool startingUp;
    std::vector<std::string> standBy, resume, shutdown;
  } cases[] = {
      {"running",
       false,
       {"suspend", "page 18", "camera off"},
       {"resume", "camera on", "page 0"},
       {"page 18", "camera off"}},
      {"during start-up the clients are left alone, not at shutdown",
       true,
       {"page 18"},
       {"page 0"},
       {"page 18", "camera off"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (!sdMounted()) {
      ASSERT_EQ(Mount::mount("/dev/mmcblk2p3", "/media/sd1/", "ext4", 0), 0);
    }
    startingUp_ = c.startingUp;
    auto power = control(20);
    bluetooth_.clear();
    power->sospendi(true);
    EXPECT_EQ(bluetooth_, c.standBy);
    bluetooth_.clear();
    power->sospendi(false);
    EXPECT_EQ(bluetooth_, c.resume);
    bluetooth_.clear();
    power->shutdown();
    EXPECT_EQ(bluetooth_, c.shutdown);
  }
}

TEST_F(PowerControlTest, ShutdownEndsTheVideoProcessFirstAndReleasesTheSdOnlyOnceTheVideoIsNamed) {
  std::vector<std::string> steps;
  std::function<void()> afterVideo;
  auto power = control(20, [&](PowerControl::Azioni& a) {
    a.chiudiProcessoVideo = [&] { steps.push_back("end"); };
    a.mostraPagina = [&](int id) { steps.push_back("page " + std::to_string(id)); };
    a.fermaRegistrazione = [&] { steps.push_back("stop recording"); };
    // Storing the continuation instead of running it stops the shutdown halfway. The circuits and
    // the backup are already saved by then, while the journal mark, the release of the card and
    // the power-off wait for afterVideo().
    a.dopoVideo = [&](std::function<void()> then) { afterVideo = std::move(then); };
  });
  power->shutdown();
  EXPECT_EQ(steps, (std::vector<std::string>{"end", "page 18", "stop recording"}));
  EXPECT_TRUE(exists("/home/root/circuiti.txt")) << "saved before the wait";
  EXPECT_TRUE(exists("/dev/mmcblk2p3/Backup/circuiti.txt"));
  EXPECT_EQ(readFile("/home/root/apertureChiusure.txt"), "\nS");
  EXPECT_TRUE(sdMounted()) << "the recorder is still closing its file";
  EXPECT_EQ(powerOffs_, 0);
  power->shutdown();
  EXPECT_EQ(steps.size(), 3u) << "a second request while waiting does nothing";

  // Calling an empty std::function throws, so the test stops here if no continuation was handed
  // over.
  ASSERT_TRUE(afterVideo);
  afterVideo();
  EXPECT_EQ(readFile("/home/root/apertureChiusure.txt"), "\nST");
  EXPECT_FALSE(sdMounted());
  EXPECT_EQ(powerOffs_, 1);
}

TEST_F(PowerControlTest, StandByEndsTheVideoProcessAndResumeStartsItAgain) {
  std::vector<std::string> steps;
  auto power = control(20, [&](PowerControl::Azioni& a) {
    a.chiudiProcessoVideo = [&] { steps.push_back("end"); };
    a.avviaProcessoVideo = [&] { steps.push_back("start"); };
    a.mostraPagina = [&](int id) { steps.push_back("page " + std::to_string(id)); };
    a.fermaRegistrazione = [&] { steps.push_back("stop recording"); };
  });
  power->sospendi(true);
  EXPECT_EQ(steps, (std::vector<std::string>{"end", "page 18", "stop recording"}));
  steps.clear();
  // On resume the video process starts before the race page appears, and the recording action is
  // not called again.
  power->sospendi(false);
  EXPECT_EQ(steps, (std::vector<std::string>{"start", "page 0"}));
}

// The ECU states that must not outlive them: stand-by forgets a running
// Aprilia calibration, shutdown that and a Motec traction level waiting to
// be kept; resume forgets nothing.
TEST_F(PowerControlTest, StandByAndShutdownForgetTheEcuStatesThatMustNotOutliveThem) {
  std::vector<std::string> steps;
  auto power = control(20, [&](PowerControl::Azioni& a) {
    a.azzeraCalibrazioneAprilia = [&] { steps.push_back("aprilia"); };
    a.annullaDtcMotec = [&] { steps.push_back("motec"); };
    a.mostraPagina = [&](int id) { steps.push_back("page " + std::to_string(id)); };
  });
  power->sospendi(true);
  EXPECT_EQ(steps, (std::vector<std::string>{"page 18", "aprilia"}));
  steps.clear();
  power->sospendi(false);
  EXPECT_EQ(steps, std::vector<std::string>{"page 0"});
  steps.clear();
  power->shutdown();
  // The calibration is cleared again although stand-by already did so. Here both resets come
  // before the page, whereas stand-by shows the page first.
  EXPECT_EQ(steps, (std::vector<std::string>{"motec", "aprilia", "page 18"}));
}

}  // namespace
