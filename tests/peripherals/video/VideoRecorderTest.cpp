// The recorder control on the board's programs as boardsim stands them in:
// GStreamer recording a test pattern into real Matroska files on the SD card.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/AcquisitionSettings.h"
#include "core/OpzioniSettings.h"
#include "core/Paths.h"
#include "peripherals/video/VideoRecorder.h"
#include "platform/Mount.h"
#include "sim/SimulatedVideo.h"
#include "tests/support/GlobalVehicleTest.h"
#include "tests/support/LogCapture.h"

namespace {

// 12 May 2019, 10:15:00 UTC; the tests' time zone is UTC.
constexpr std::int64_t kInizioMs = 1557656100000;
// A path inside the test's root. writeFile, readFile and exists take it as it is, while Qt and
// libc calls need root() put in front.
const std::string kCartella = "/media/sd1/VIDEO/";

// Each test gets a simulated SD card, mounted, and a recorder control whose callbacks end in the
// members below. What the control tells the rest of the board lands in eventi, in order. What it
// asks for comes from circuito, liberiKb and adessoMs, which a test changes between calls.
class VideoRecorderTest : public GlobalVehicleTest {
 protected:
  void SetUp() override {
    GlobalVehicleTest::SetUp();
    opzioniSettings.setFuso(0);
    // Writing a file in each directory gives the mount its source and its target before it is
    // asked for.
    writeFile("/dev/mmcblk2p3/.keep", "");
    writeFile("/media/sd1/.mountpoint", "");
    ASSERT_EQ(Mount::mount("/dev/mmcblk2p3", "/media/sd1/", "ext4", 0), 0);
    // A fatal failure here or in the asserts around it skips the test's body but not TearDown,
    // which then resets an empty registratore without harm.
    ASSERT_FALSE(SimulatedVideo::gstreamer().empty()) << "GStreamer (tools/install-deps)";
    ASSERT_TRUE(SimulatedVideo(root()).prepara());
    // Recording on at quality 1 is what makes record_low the program in the tests that do not
    // change the settings.
    acquisitionSettings.setRecordingVideoActive(true);
    acquisitionSettings.setQualitaVideo(1);
    registratore = crea();
  }
  // The recorder control as the controller builds it, at every start.
  std::unique_ptr<VideoRecorder> crea() {
    // The lambdas hold the fixture and not copies of its values, so a change to adessoMs or
    // circuito is seen at the control's next question. The control must therefore go before the
    // fixture does.
    VideoRecorder::Azioni a;
    a.indicatore = [this](bool acceso) { eventi.push_back(acceso ? "indicatore on" : "indicatore off"); };
    a.videoAttivo = [this](bool attivo) { eventi.push_back(attivo ? "videoAttivo on" : "videoAttivo off"); };
    a.nomeCircuito = [this] { return circuito; };
    a.memoriaLiberaKb = [this] { return liberiKb; };
    a.orologioMs = [this] { return adessoMs; };
    auto r = std::make_unique<VideoRecorder>(a);
    // How long a recorder may take to end after a stop before it is killed. Tests of that wait set
    // their own.
    r->setAttesaMs(5000);
    return r;
  }
  void TearDown() override {
    // The control goes first: its callbacks point into this fixture and its process works on the
    // card that is unmounted next.
    registratore.reset();
    Mount::unmountAllSimulated();
    GlobalVehicleTest::TearDown();
  }

  // The lines boardsim's video programs logged, oldest first.
  std::vector<std::string> righe() const {
    // Lines count once their newline is there. A last line still being written is left out: "play
    // started\nplay st" gives just "play started".
    std::vector<std::string> tutte;
    std::string testo = readFile("/boardsim/video.log");
    for (std::size_t a = 0, b; (b = testo.find('\n', a)) != std::string::npos; a = b + 1)
      tutte.push_back(testo.substr(a, b - a));
    return tutte;
  }
  // True from the given number of equal lines upwards, so a false answer for 2 means that the line
  // came at most once. The whole line must match: "play start" is not found in "play started".
  bool logga(const std::string& riga, int volte = 1) const {
    int n = 0;
    for (const std::string& r : righe()) n += r == riga;
    return n >= volte;
  }
  ::testing::AssertionResult attendiRiga(const std::string& riga, int volte = 1) {
    // qWaitFor runs the event loop between its checks. The control's process signals and timers
    // need that loop, so a plain sleep here would hold up the very thing waited for.
    if (QTest::qWaitFor([&] { return logga(riga, volte); }, 15000)) return ::testing::AssertionSuccess();
    std::string tutte;
    for (const std::string& r : righe()) tutte += "\n  " + r;
    return ::testing::AssertionFailure() << "no \"" << riga << "\" among:" << tutte;
  }
  // A program of the board replaced by a script of the test's.
  void sostituisci(const std::string& programma, const std::string& corpo) {
    // The script works out the test's root from its own place, two folders above usr/bin, because
    // the paths it reads after "setfn" start at the board's root. It must be executable to be
    // started as a program.
    writeFile("/usr/bin/" + programma, "#!/bin/sh\nroot=$(cd \"$(dirname \"$0\")/../..\" && pwd)\n" + corpo);
    ::chmod((root() + "/usr/bin/" + programma).c_str(), 0755);
  }
  // Until a recording has written some of its file.
  ::testing::AssertionResult attendiFile(const std::string& nome) {
    // A new QFileInfo at each check, since one object may keep the size it read first. A file that
    // does not exist yet has size 0 and keeps the wait going.
    const std::string percorso = root() + kCartella + nome;
    if (QTest::qWaitFor([&] { return QFileInfo(QString::fromStdString(percorso)).size() > 0; }, 15000))
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << percorso << " not written";
  }
  // The files of the video folder and what each holds.
  std::map<std::string, std::string> cartella() const {
    // Compared whole, the map also shows what should have gone: a video.mkv or video.nome left
    // behind is one entry too many.
    std::map<std::string, std::string> file;
    for (const QString& nome : QDir(QString::fromStdString(root() + kCartella)).entryList(QDir::Files))
      file[nome.toStdString()] = readFile(kCartella + nome.toStdString());
    return file;
  }
  // Goes through the file and its parser instead of the setters, so a value out of range arrives
  // the way a hand-edited file brings it. The global object is replaced, and the control sees the
  // new values at its next start.
  void ricaricaImpostazioni(const std::string& righeFile) {
    writeFile("/home/root/settings/acquisitionSettings.cfg", righeFile);
    acquisitionSettings = AcquisitionSettings(PATH_SETTINGS_DIR + "acquisitionSettings.cfg");
  }

  std::unique_ptr<VideoRecorder> registratore;
  // The indicator and video callbacks in the order they came. Tests clear it before the step they
  // look at.
  std::vector<std::string> eventi;
  QString circuito = QStringLiteral("Mugello");
  // About 1 GB, so room is no obstacle unless a test lowers it.
  float liberiKb = 1e6f;
  // The control's clock. It stands still until a test moves it, which makes the names of the files
  // exact.
  std::int64_t adessoMs = kInizioMs;
};

// One control goes through the whole table, so each case also shows that the settings are read at
// the start of a process and not when the control is built.
TEST_F(VideoRecorderTest, TheProgramAndItsFirstLineFollowTheSettings) {
  const struct {
    const char* what;
    const char* settings;
    const char* program;
    // Whether the program is given its working file as its first line. The recorders are, the
    // viewers are not.
    bool setfn;
  } cases[] = {
      {"quality 1", "recordingVideoActive=1\nqualitaVideo=1\n", "record_low", true},
      {"quality 2", "recordingVideoActive=1\nqualitaVideo=2\n", "record_medium", true},
      {"quality 3", "recordingVideoActive=1\nqualitaVideo=3\n", "record_high", true},
      {"a hand-edited quality above 3 is the highest", "recordingVideoActive=1\nqualitaVideo=7\n",
       "record_high", true},
      {"and one below 1 the lowest", "recordingVideoActive=1\nqualitaVideo=0\n", "record_low", true},
      {"the mirror does nothing to a recorder", "recordingVideoActive=1\nqualitaVideo=2\nflipVideoActive=1\n",
       "record_medium", true},
      {"recording off: the viewer", "recordingVideoActive=0\n", "play", false},
      {"recording off, mirrored: its viewer", "recordingVideoActive=0\nflipVideoActive=1\n", "play_flip",
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ::unlink((root() + "/boardsim/video.log").c_str());
    ricaricaImpostazioni(c.settings);
    registratore->avviaProcessoVideo();
    // The program is known as soon as the call returns, before the process has logged anything.
    EXPECT_EQ(registratore->programma(), QString::fromStdString(root() + "/usr/bin/" + c.program));
    ASSERT_TRUE(attendiRiga(std::string(c.program) + " started"));
    registratore->chiudiProcessoVideo();
    // Once "ended" is in the log nothing more comes from this program, so the exact comparison
    // below cannot run too early.
    ASSERT_TRUE(attendiRiga(std::string(c.program) + " ended"));
    std::vector<std::string> attese = {std::string(c.program) + " started"};
    if (c.setfn) attese.push_back(std::string(c.program) + " setfn /media/sd1/VIDEO/video.mkv");
    attese.push_back(std::string(c.program) + " end");
    attese.push_back(std::string(c.program) + " ended");
    EXPECT_EQ(righe(), attese);
    // The log can say "ended" before the control has noticed the exit. Without this wait the next
    // case could start while the old process still counts as there.
    ASSERT_TRUE(QTest::qWaitFor([&] { return registratore->programma().isEmpty(); }, 5000));
  }
}

TEST_F(VideoRecorderTest, ARecordingIsARealVideoNamedAfterTheCircuitAndItsStart) {
  registratore->avviaProcessoVideo();
  // This starts the recording and fixes its final name, but the frames go to video.mkv. The file
  // gets its name once the recorder has ended.
  registratore->rinominaVideo();
  EXPECT_EQ(eventi, (std::vector<std::string>{"indicatore on", "videoAttivo on"}));
  EXPECT_TRUE(registratore->isVideoInRegistrazione());
  EXPECT_EQ(registratore->comandoRinomina(), "/media/sd1/VIDEO/Mugello_12052019_101500.mkv");
  ASSERT_TRUE(attendiFile("video.mkv"));
  // Some video: frames of 320x176 are a few KB each.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return QFileInfo(QString::fromStdString(root() + kCartella + "video.mkv")).size() > 50000; },
      15000));

  eventi.clear();
  adessoMs += 3600000;  // the name keeps the start
  QElapsedTimer orologio;
  orologio.start();
  registratore->fermaVideo();
  EXPECT_LT(orologio.elapsed(), 100) << "the stop waits for nothing";
  EXPECT_EQ(eventi, (std::vector<std::string>{"indicatore off", "videoAttivo off"}));
  // The stop has been sent but the recorder still has to finish the file. The flag stays up until
  // then.
  EXPECT_TRUE(registratore->isFermoInCorso());
  // The flag falls after the rename, which is why the files are checked right below without
  // another wait.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !registratore->isFermoInCorso(); }, 15000));
  EXPECT_FALSE(exists(kCartella + "video.mkv"));
  const std::string video = root() + kCartella + "Mugello_12052019_101500.mkv";
  ASSERT_TRUE(exists(kCartella + "Mugello_12052019_101500.mkv"));

  // The file is whole: GStreamer reads it as Matroska with JPEG frames of the quality's size.
  QProcess scopritore;
  scopritore.start(QStringLiteral("gst-discoverer-1.0"), {QString::fromStdString(video)});
  ASSERT_TRUE(scopritore.waitForFinished(30000));
  const QString rapporto = scopritore.readAllStandardOutput();
  EXPECT_TRUE(rapporto.contains("container #0: Matroska")) << rapporto.toStdString();
  EXPECT_TRUE(rapporto.contains("video #1: JPEG")) << rapporto.toStdString();
  EXPECT_TRUE(rapporto.contains("Width: 320")) << rapporto.toStdString();
  EXPECT_TRUE(rapporto.contains("Seekable: yes")) << "ended with its stream: " << rapporto.toStdString();

  // Every line on the recorder's input, and a new one waiting for the next recording.
  ASSERT_TRUE(attendiRiga("record_low setfn /media/sd1/VIDEO/video.mkv", 2));
  // No "end" stands between "stop" and "ended": the stop alone ends a recorder, and "end" is for
  // one that is closed without recording. The second pair of lines is the recorder that waits for
  // the next recording.
  EXPECT_EQ(righe(),
            (std::vector<std::string>{"record_low started", "record_low setfn /media/sd1/VIDEO/video.mkv",
                                      "record_low start", "record_low stop", "record_low ended",
                                      "record_low started", "record_low setfn /media/sd1/VIDEO/video.mkv"}));
}

// No process is started beforehand: starting a recording with none there brings up the recorder by
// itself. In the separator case the dots, slashes and underscore of "../../etc/x_y" each become a
// dash: six in front, then "etc-x-y". The underscore has to go because it parts circuit, date and
// time in the name.
TEST_F(VideoRecorderTest, TheNameComesFromTheCircuitAndTheStartAndIsOneSafeFileName) {
  const struct {
    const char* what;
    QString circuit;
    std::int64_t startMs;
    const char* name;
  } cases[] = {
      {"a circuit", "Mugello", kInizioMs, "Mugello_12052019_101500.mkv"},
      {"no circuit", "UNKNOWN", kInizioMs, "UNKNOWN_12052019_101500.mkv"},
      {"a blank name", "", kInizioMs, "UNKNOWN_12052019_101500.mkv"},
      {"blanks inside stay", "Le Castellet", kInizioMs, "Le Castellet_12052019_101500.mkv"},
      {"no folder or field separator gets through", "../../etc/x_y", kInizioMs,
       "------etc-x-y_12052019_101500.mkv"},
      {"a second before midnight", "Mugello", 1557705599000, "Mugello_12052019_235959.mkv"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    circuito = c.circuit;
    adessoMs = c.startMs;
    registratore->rinominaVideo();
    EXPECT_EQ(registratore->comandoRinomina(), QString("/media/sd1/VIDEO/") + c.name);
    adessoMs += 120000;
    registratore->fermaVideo();
    // The stop must be over before the next case, or its recording would start during this one's
    // stop, which follows other rules.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !registratore->isFermoInCorso(); }, 15000));
  }
}

// A refused start makes no callback at all, so nothing turns on that would have to be turned off.
// The stop reports off even so, whether or not a recording ran, which brings an indicator out of
// step back to off.
TEST_F(VideoRecorderTest, NoRoomOrNoVideoRecordingStartsNothingAndTheStopStillTurnsTheIndicatorOff) {
  const struct {
    const char* what;
    float freeKb;
    bool videoOn;
  } cases[] = {
      {"no quota left", 0.0f, true},
      {"less than a byte", 0.0004f, true},
      {"beyond the quota", -5000.0f, true},
      {"video recording off", 1e6f, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    liberiKb = c.freeKb;
    acquisitionSettings.setRecordingVideoActive(c.videoOn);
    eventi.clear();
    registratore->rinominaVideo();
    EXPECT_TRUE(eventi.empty());
    EXPECT_FALSE(registratore->isVideoInRegistrazione());
    EXPECT_TRUE(registratore->programma().isEmpty()) << "nothing started";
    registratore->fermaVideo();
    EXPECT_EQ(eventi, (std::vector<std::string>{"indicatore off", "videoAttivo off"}));
    EXPECT_FALSE(registratore->isFermoInCorso());
  }
  // One check for all the cases: the log appears with the first line of a program, so its absence
  // shows that none ran.
  EXPECT_FALSE(exists("/boardsim/video.log"));
}

// The bytes are cut and not rounded: 0.0005 KB is 0.512 bytes and gives 0. 4194303 KB times 1024
// is 4294966272 and still fits; one KB more is 2^32 and stays at the maximum. The limits have to
// be applied before the conversion, since turning a float out of range into an integer is
// undefined in C++.
TEST(VideoRecorder, KilobytesBecomeBytesSaturatedToThirtyTwoBits) {
  const struct {
    float kb;
    std::uint32_t bytes;
  } cases[] = {{-1e9f, 0},
               {-1.0f, 0},
               {0.0f, 0},
               {0.0005f, 0},
               {1.0f, 1024},
               {4194303.0f, 4294966272u},
               {4194304.0f, UINT32_MAX},
               {1e12f, UINT32_MAX}};
  for (const auto& c : cases) EXPECT_EQ(VideoRecorder::byteSaturati(c.kb), c.bytes) << c.kb;
}

TEST_F(VideoRecorderTest, AStopNeverStartsAProcess) {
  registratore->avviaProcessoVideo();
  ASSERT_TRUE(attendiRiga("record_low started"));
  // Leaves the control with no process, the state in which a command to start the video would
  // bring one up.
  registratore->chiudiProcessoVideo();
  ASSERT_TRUE(QTest::qWaitFor([&] { return registratore->programma().isEmpty(); }, 5000));
  // A start would show at once: the process is there from the call on.
  registratore->comandoVideo(false);
  EXPECT_TRUE(registratore->programma().isEmpty());
}

TEST_F(VideoRecorderTest, ARecorderThatEndsDuringARecordingEndsItWithinAPacketAndKeepsItsFile) {
  // This recorder takes its file name, writes one line at "start" and exits with an error, as one
  // that fails in the middle of a recording.
  sostituisci(
      "record_low",
      "while read -r l; do case \"$l\" in \"setfn \"*) f=\"$root${l#setfn }\";; start) echo frames > \"$f\"; "
      "exit 3;; esac; done\n");
  registratore->rinominaVideo();
  ASSERT_TRUE(QTest::qWaitFor([&] { return registratore->programma().isEmpty(); }, 5000));
  eventi.clear();
  LogCapture log;
  // The end of the process alone does not end the recording for the rest of the board. This check
  // finds the process gone, reports off and gives the file its name, all before it returns.
  registratore->controllaProcesso();
  EXPECT_EQ(eventi, (std::vector<std::string>{"indicatore off", "videoAttivo off"}));
  EXPECT_FALSE(registratore->isVideoInRegistrazione());
  EXPECT_EQ(readFile(kCartella + "Mugello_12052019_101500.mkv"), "frames\n") << "not left to be overwritten";
  EXPECT_FALSE(exists(kCartella + "video.mkv"));

  // The stop that follows writes nothing; the next recording starts a recorder again.
  eventi.clear();
  registratore->fermaVideo();
  EXPECT_EQ(eventi, (std::vector<std::string>{"indicatore off", "videoAttivo off"}));
  EXPECT_TRUE(registratore->programma().isEmpty());
  // A minute later the name differs from that of the file just kept.
  adessoMs += 60000;
  registratore->rinominaVideo();
  EXPECT_FALSE(registratore->programma().isEmpty());
}

// The start reports on before it can know that the recorder fails, so each case gives on and then
// off. With no frame written there is nothing to rename, and the folder must stay empty, also of
// the name kept beside a working file.
TEST_F(VideoRecorderTest, ARecorderThatNeverStartsOrWritesNothingEndsTheVideoAndNamesNoFile) {
  const struct {
    const char* what;
    const char* script;  // null: no program at all
  } cases[] = {
      {"no recorder program", nullptr},
      {"a recorder that ends at once", "exit 0\n"},
      {"a recorder that ends at its start without a frame",
       "while read -r l; do [ \"$l\" = start ] && exit 2; done\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.script == nullptr)
      ::unlink((root() + "/usr/bin/record_low").c_str());
    else
      sostituisci("record_low", c.script);
    eventi.clear();
    registratore->rinominaVideo();
    // The check below is about a recorder that has gone, so its exit, or its failure to start, has
    // to be noticed first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return registratore->programma().isEmpty(); }, 5000));
    registratore->controllaProcesso();
    EXPECT_EQ(eventi, (std::vector<std::string>{"indicatore on", "videoAttivo on", "indicatore off",
                                                "videoAttivo off"}));
    registratore->fermaVideo();
    EXPECT_FALSE(registratore->isFermoInCorso());
    EXPECT_TRUE(QDir(QString::fromStdString(root() + kCartella)).entryList(QDir::Files).isEmpty())
        << "no file, and no name given to nothing";
  }
}

TEST_F(VideoRecorderTest, ARecorderThatHangsOnStopIsKilledAfterItsWaitAndTheFileStillGetsItsName) {
  // It does not act on "stop", and when its input closes it goes on to a long sleep. Neither the
  // command nor the closed input ends it, so a kill is what remains.
  sostituisci("record_low",
              "while read -r l; do case \"$l\" in \"setfn \"*) f=\"$root${l#setfn }\";; start) echo frames > "
              "\"$f\";; "
              "esac; done\nsleep 1000\n");
  registratore->setAttesaMs(300);
  registratore->avviaProcessoVideo();
  registratore->rinominaVideo();
  ASSERT_TRUE(attendiFile("video.mkv"));
  bool dopo = false;
  registratore->fermaVideo();
  // The bound of 60 s is longer than the 10 s waited below, so the callback can come in time just
  // from the real end of the stop and not from the bound.
  registratore->dopoFermo([&] { dopo = true; }, 60000);
  EXPECT_FALSE(dopo) << "not before the recorder has gone";
  LogCapture log;
  ASSERT_TRUE(QTest::qWaitFor([&] { return dopo; }, 10000));
  EXPECT_TRUE(log.contains("killo processo video"));
  // When the callback runs, the file already has its name and the next recorder has been started.
  // Both are checked without waiting.
  EXPECT_EQ(readFile(kCartella + "Mugello_12052019_101500.mkv"), "frames\n");
  EXPECT_FALSE(registratore->programma().isEmpty()) << "a new recorder waits";
}

// The reverse of the hanging stop before: the kill is 60 s away and the bound is 200 ms, so the
// callback comes from the bound. The stop itself goes on, and its flag stays up after the
// callback.
TEST_F(VideoRecorderTest, TheWaitAfterAStopIsBounded) {
  sostituisci("record_low", "while read -r l; do :; done\nsleep 1000\n");
  registratore->setAttesaMs(60000);
  registratore->rinominaVideo();
  registratore->fermaVideo();
  bool dopo = false;
  LogCapture log;
  registratore->dopoFermo([&] { dopo = true; }, 200);
  ASSERT_TRUE(QTest::qWaitFor([&] { return dopo; }, 5000));
  EXPECT_TRUE(registratore->isFermoInCorso());
  EXPECT_TRUE(log.contains("Cockpit: fermo del video non concluso dopo 200 ms"));
}

// Recorders write to the same video.mkv, so one left from before has to be renamed before the next
// is given that path, or it would be overwritten. The name beside it is used if it can be a
// video's name; otherwise the circuit is UNKNOWN and the time is that of the file's last write.
// For a taken name the number goes after the circuit, "Mugello-2_...", which leaves the date and
// time fields as they were.
TEST_F(VideoRecorderTest, AWorkingFileLeftWithoutItsNameIsNamedBeforeTheNextRecorder) {
  const struct {
    const char* what;
    const char* nameBeside;  // null: none
    bool taken;
    const char* name;
  } cases[] = {
      {"the name kept beside it", "Mugello_12052019_101500.mkv", false, "Mugello_12052019_101500.mkv"},
      {"none beside it: the time of its last write", nullptr, false, "UNKNOWN_01062019_120000.mkv"},
      {"a name beside it that is no video's", "../../home/root/x", false, "UNKNOWN_01062019_120000.mkv"},
      {"a name already taken", "Mugello_12052019_101500.mkv", true, "Mugello-2_12052019_101500.mkv"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QDir(QString::fromStdString(root() + kCartella)).removeRecursively();
    writeFile(kCartella + "video.mkv", "left by a power cut");
    // 1 June 2019, 12:00:00 UTC.
    const utimbuf ora{1559390400, 1559390400};
    ::utime((root() + kCartella + "video.mkv").c_str(), &ora);
    if (c.nameBeside != nullptr) writeFile(kCartella + "video.nome", std::string(c.nameBeside) + "\n");
    if (c.taken) writeFile(kCartella + "Mugello_12052019_101500.mkv", "another");
    registratore->avviaProcessoVideo();
    // No wait before this: the rename is done by the time the start returns.
    EXPECT_EQ(readFile(kCartella + c.name), "left by a power cut");
    EXPECT_FALSE(exists(kCartella + "video.mkv"));
    EXPECT_FALSE(exists(kCartella + "video.nome"));
    registratore->chiudiProcessoVideo();
    ASSERT_TRUE(QTest::qWaitFor([&] { return registratore->programma().isEmpty(); }, 5000));
  }
}

TEST_F(VideoRecorderTest, ARestartSaysEndAndStartsTheNewProcessOnceTheOldHasGone) {
  acquisitionSettings.setRecordingVideoActive(false);
  registratore->avviaProcessoVideo();
  registratore->avviaProcessoVideo();
  ASSERT_TRUE(attendiRiga("play started"));
  // A start asked for while the process is only starting is ignored. Once it runs, the same call
  // means a restart, so this wait decides which of the two the next call tests.
  ASSERT_TRUE(QTest::qWaitFor([&] { return registratore->isInEsecuzione(); }, 5000));
  EXPECT_FALSE(logga("play started", 2)) << "a restart while it only starts kills nothing";

  // The live view: "start", then the page's kill and a new viewer, mirrored now.
  registratore->comandoVideo(true);
  ASSERT_TRUE(attendiRiga("play start"));
  acquisitionSettings.setFlipVideoActive(true);
  registratore->avviaProcessoVideo();
  ASSERT_TRUE(attendiRiga("play_flip started"));
  // Two lines at least are there, since both were waited for, so taking the first two is in range.
  // The old viewer's last lines are left out of the comparison.
  const std::vector<std::string> tutte = righe();
  EXPECT_EQ(std::vector<std::string>(tutte.begin(), tutte.begin() + 2),
            (std::vector<std::string>{"play started", "play start"}));
  EXPECT_FALSE(logga("play_flip started", 2));
}

// What comes while a stop is still ending the recorder's file: the process
// after it is the one asked for by then, and every recording keeps its
// name, also through a power cut. The recorder here holds its stop until
// the test lets it end, and records what /registra says.
TEST_F(VideoRecorderTest, WhatComesDuringAStopGetsTheProcessItAsksForAndEveryRecordingItsName) {
  const std::string kA = "Mugello_12052019_101500.mkv";
  const std::string kB = "Mugello_12052019_101600.mkv";
  // What the log holds in every case when the recorder has read its stop and is held there.
  const std::vector<std::string> kPrima = {"record_low started",
                                           "record_low setfn /media/sd1/VIDEO/video.mkv", "record_low start",
                                           "record_low stop"};
  // A recorder ready for the next recording: started and given its file, but not told to start.
  const std::vector<std::string> kAttende = {"record_low started",
                                             "record_low setfn /media/sd1/VIDEO/video.mkv"};
  const auto registraB = [this] {
    // The recorder copies /registra at its "start", so changing it first lets the content of a
    // file tell which recording it came from. The first one has its "A" by now.
    writeFile("/registra", "B\n");
    adessoMs += 60000;
    registratore->rinominaVideo();
  };
  // A failed ASSERT in a lambda leaves just the lambda. The loop below asks HasFatalFailure after
  // each dopo for this reason.
  const auto attendiB = [this] {
    ASSERT_TRUE(QTest::qWaitFor([&] { return readFile(kCartella + "video.mkv") == "B\n"; }, 15000));
  };
  const auto piu = [](std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const struct {
    const char* what;
    std::function<void()> duranteFermo;
    std::function<void()> dopo;
    std::vector<std::string> righe;
    std::map<std::string, std::string> file;
  } cases[] = {
      {"the video menu opens, then the live view with video recording off",
       [this] { registratore->chiudiProcessoVideo(); },
       [this] {
         // Closing during the stop cancelled the recorder that would have waited. With none there,
         // the command starts the process the settings now ask for, the viewer, and sends it
         // "start".
         acquisitionSettings.setRecordingVideoActive(false);
         registratore->comandoVideo(true);
       },
       piu(kPrima, {"record_low ended", "play started", "play start"}),
       {{kA, "A\n"}}},
      {"the video menu opens and is left: the recorder ends its file, then one waits",
       [this] {
         // The start takes back what the close cancelled, and one recorder follows the stop, as if
         // neither had been called.
         registratore->chiudiProcessoVideo();
         registratore->avviaProcessoVideo();
       },
       [] {},
       piu(piu(kPrima, {"record_low ended"}), kAttende),
       {{kA, "A\n"}}},
      {"a recording starts, and stops",
       registraB,
       [&] {
         attendiB();
         registratore->fermaVideo();
         ASSERT_TRUE(QTest::qWaitFor([&] { return !registratore->isFermoInCorso(); }, 15000));
       },
       piu(piu(kPrima,
               {"record_low ended", "record_low started", "record_low setfn /media/sd1/VIDEO/video.mkv",
                "record_low start", "record_low stop", "record_low ended"}),
           kAttende),
       {{kA, "A\n"}, {kB, "B\n"}}},
      {"a recording starts, then a power cut",
       registraB,
       [&] {
         attendiB();
         // Destroying the control without a stop stands for the power cut. The recorder leaves no
         // "ended" in the log, and video.mkv stays. The new control finds B's name, which must
         // have been kept on the card when the recording began.
         registratore.reset();
         registratore = crea();
         registratore->avviaProcessoVideo();
       },
       piu(piu(kPrima, {"record_low ended", "record_low started",
                        "record_low setfn /media/sd1/VIDEO/video.mkv", "record_low start"}),
           kAttende),
       {{kA, "A\n"}, {kB, "B\n"}}},
      {"a recording starts and stops again: it never recorded",
       [&] {
         // The recording is waiting for the old recorder to go when it is stopped, so it is
         // dropped: no "start" is logged and no file gets B's name.
         registraB();
         registratore->fermaVideo();
       },
       [] {},
       piu(piu(kPrima, {"record_low ended"}), kAttende),
       {{kA, "A\n"}}},
  };
  // It logs each line it reads, as boardsim's programs do. At "stop" it stays in its loop until
  // the file /cancello exists, which gives the test a stop it can hold open as long as it needs.
  sostituisci(
      "record_low",
      "log=\"$root/boardsim/video.log\"\nmkdir -p \"$root/boardsim\"\necho \"record_low started\" >> "
      "\"$log\"\n"
      "while IFS= read -r l; do\n  echo \"record_low $l\" >> \"$log\"\n  case \"$l\" in\n"
      "    \"setfn \"*) f=\"$root${l#setfn }\" ;;\n    start) cat \"$root/registra\" > \"$f\" ;;\n"
      "    stop) while [ ! -e \"$root/cancello\" ]; do sleep 0.02; done; break ;;\n    end) break ;;\n"
      "  esac\ndone\necho \"record_low ended\" >> \"$log\"\n");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QDir(QString::fromStdString(root() + kCartella)).removeRecursively();
    // The folder has to be there before "start", because the script's redirection does not create
    // it.
    QDir().mkpath(QString::fromStdString(root() + kCartella));
    ::unlink((root() + "/boardsim/video.log").c_str());
    ::unlink((root() + "/cancello").c_str());
    writeFile("/registra", "A\n");
    acquisitionSettings.setRecordingVideoActive(true);
    // Back to the first start time, since some cases have moved the clock by a minute.
    adessoMs = kInizioMs;
    registratore = crea();
    registratore->avviaProcessoVideo();
    registratore->rinominaVideo();
    ASSERT_TRUE(attendiFile("video.mkv"));
    registratore->fermaVideo();
    // From here on the recorder has read its stop and is held, so what the case does next falls
    // within the stop.
    ASSERT_TRUE(attendiRiga("record_low stop"));

    c.duranteFermo();
    // Lets the recorder finish. What was asked for in the meantime takes effect once its process
    // has gone.
    writeFile("/cancello", "");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !registratore->isFermoInCorso(); }, 15000));
    c.dopo();
    if (HasFatalFailure()) return;
    // The last lines come as the programs write them: the comparison tells what is missing.
    static_cast<void>(QTest::qWaitFor([&] { return righe() == c.righe; }, 5000));
    EXPECT_EQ(righe(), c.righe);
    EXPECT_EQ(cartella(), c.file);

    // Cases end with a recorder waiting or a viewer running; the next one starts with no process.
    registratore->chiudiProcessoVideo();
    ASSERT_TRUE(QTest::qWaitFor([&] { return registratore->programma().isEmpty(); }, 5000));
  }
}

}  // namespace
