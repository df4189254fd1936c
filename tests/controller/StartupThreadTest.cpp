#include <gtest/gtest.h>

#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QTest>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "acquisition/DataFileManager.h"
#include "controller/StartupThread.h"
#include "core/Paths.h"
#include "gps/TrackManager.h"
#include "peripherals/video/FileVideoManager.h"
#include "platform/PseudoTerminal.h"
#include "platform/ShellCommand.h"
#include "tests/support/LogCapture.h"
#include "tests/support/QueuedSignals.h"
#include "tests/support/RootTest.h"

namespace {

// A circuits file of n circuits without lines, as the factory file holds them.
std::string circuits(int n, const std::string& prefix = "Pista") {
  std::string text;
  for (int i = 0; i < n; ++i)
    text += prefix + " " + std::to_string(100 + i) +
            ";0000.0000,S;00000.0000,E;000;0000.0000,S;00000.0000,E;000;0000.0000,S;00000.0000,E;000;"
            "59:59.000;59:59.000;0;59:59.000;59:59.000;59:59.000;59:59.000;59:59.000;59:59.000;0000.0000,S;"
            "00000.0000,E;000;59:59.000;59:59.000;\n";
  return text;
}

class StartupThreadTest : public RootTest {};

TEST_F(StartupThreadTest, TheBackupReplacesOnlyAFileThatCannotBeRead) {
  const struct {
    const char* what;
    const char* file;  // nullptr: missing
    int fileCount;
    bool backup;
    std::size_t count;
    const char* from;  // the first circuit's name prefix
    bool incomplete;
  } cases[] = {
      {"twenty", "ok", 20, true, 20, "Pista", false},
      {"twelve are the rider's", "ok", 12, true, 12, "Pista", true},
      {"twenty-one are the rider's", "ok", 21, true, 21, "Pista", false},
      {"a record of no text is skipped, the rest loads", "Pi\x01sta;4537.2816,N;\nAltra;1234.0000,N;\n", 0,
       true, 1, "Altra", true},
      {"fields that do not convert are left out", "Pista;abc,N;def,E;zzz;\nAltra;12x4.0000,N;\n", 0, true, 2,
       "Altra", true},
      {"every record damaged", "Pi\x01sta;abc,N;def,E;zzz;\n;;;;;;\n", 0, true, 20, "Backup", false},
      {"empty file", "", 0, true, 20, "Backup", false},
      {"missing file", nullptr, 0, true, 20, "Backup", false},
      {"nothing at all", nullptr, 0, false, 0, "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ::unlink((root() + "/home/root/circuiti.txt").c_str());
    ::unlink((root() + "/media/sd1/Backup/circuiti.txt").c_str());
    if (c.file != nullptr)
      writeFile("/home/root/circuiti.txt", std::string(c.file) == "ok" ? circuits(c.fileCount) : c.file);
    if (c.backup) writeFile("/media/sd1/Backup/circuiti.txt", circuits(20, "Backup"));
    LogCapture log;
    std::unique_ptr<TrackManager> library(StartupThread::caricaCircuiti());
    EXPECT_EQ(library->getTrackCount(), c.count);
    if (c.count > 0) {
      EXPECT_EQ(library->getTracks().front().getName().rfind(c.from, 0), 0u);
    }
    EXPECT_EQ(log.contains("StartupThread: Circuiti incompleti"), c.incomplete);
  }
}

// One record that is no circuit among twenty costs that record only, and
// the file is kept as it was beside the library's; a file that gives
// nothing is moved aside before anything can be saved in its place, so an
// empty library never replaces the rider's circuits and laps.
TEST_F(StartupThreadTest, BrokenRecordsAreSkippedAndTheFileKeptBeside) {
  const std::string good = circuits(19);
  const std::string unset = "0000.0000,S;00000.0000,E;000;";
  const std::string times =
      "59:59.000;59:59.000;0;59:59.000;59:59.000;59:59.000;59:59.000;59:59.000;59:59.000;";
  const struct {
    const char* what;
    std::string record;
  } shapes[] = {
      {"a control byte in the name", "Ro\x02tta;4537.2816,N;0911.5872,E;087;" + unset + unset + times},
      {"bare separators", ";;;;;;;;;;;;;;;;;;;;;;;;"},
      {"a name of spaces", "   ;" + unset + unset + unset + times},
      {"a name written as a comment", " #Corto;" + unset + unset + unset + "01:42.350;" + times},
      {"a NUL in the name", std::string("Min\0uti;", 9) + unset + unset + unset + times},
  };
  for (const auto& c : shapes) {
    SCOPED_TRACE(c.what);
    QDir(QString::fromStdString(root() + "/home/root")).removeRecursively();
    // Among them, after the tenth of nineteen lines of one length.
    const std::size_t tenth = good.size() / 19 * 10;
    ASSERT_EQ(good[tenth - 1], '\n');
    const std::string file = good.substr(0, tenth) + c.record + "\n" + good.substr(tenth);
    writeFile("/home/root/circuiti.txt", file);
    LogCapture log;
    std::unique_ptr<TrackManager> library(StartupThread::caricaCircuiti());
    EXPECT_EQ(library->getTrackCount(), 19u) << "the rest loads";
    EXPECT_EQ(library->getTracks().front().getName(), "Pista 100");
    EXPECT_TRUE(log.contains("TRACKMANAGER: circuito non leggibile, riga saltata"));
    EXPECT_EQ(readFile("/home/root/circuiti.txt.danneggiato"), file) << "kept beside";
    EXPECT_EQ(readFile("/home/root/circuiti.txt"), file) << "still the library's file";
  }

  // Nothing readable and no backup: the file is moved aside, so the empty
  // library's save at the next stand-by replaces nothing. An earlier copy
  // stays.
  QDir(QString::fromStdString(root() + "/home/root")).removeRecursively();
  const std::string broken =
      "Pi\x01sta;abc,N;def,E;zzz;\n;;;;\n\nMappe:\n\nSessions:\n\nPista;0;01:42.350;\n";
  writeFile("/home/root/circuiti.txt", broken);
  writeFile("/home/root/circuiti.txt.danneggiato", "earlier");
  std::unique_ptr<TrackManager> library(StartupThread::caricaCircuiti());
  EXPECT_EQ(library->getTrackCount(), 0u);
  EXPECT_FALSE(exists("/home/root/circuiti.txt"));
  EXPECT_EQ(readFile("/home/root/circuiti.txt.danneggiato"), "earlier");
  EXPECT_EQ(readFile("/home/root/circuiti.txt.danneggiato.1"), broken);
  library->saveToFile(PATH_CIRCUITI.str());
  EXPECT_EQ(readFile("/home/root/circuiti.txt.danneggiato.1"), broken);
}

// Records a team's tools wrote: a name in Latin-1 and fields the record
// reads one by one. Every circuit loads with its laps and map, nothing is
// kept beside, and the save writes the twenty back, the name in UTF-8.
TEST_F(StartupThreadTest, TheCircuitsOfATeamsToolsAllLoad) {
  std::string file = testData("circuiti_giro.txt");
  const std::string pista = "Pista Simulata";
  const std::string latin1 = "Circuito d'Est\xe9";
  const std::string utf8 = "Circuito d'Est\xc3\xa9";
  int renamed = 0;
  for (std::size_t at = file.find(pista); at != std::string::npos; at = file.find(pista, at)) {
    file.replace(at, pista.size(), latin1);
    ++renamed;
  }
  ASSERT_EQ(renamed, 9) << "the record, the map, five laps, two predictive references";
  const std::string vuoto = "Vuoto 01;0000.0000,S;00000.0000,E;000;";
  file.replace(file.find(vuoto), vuoto.size(), "Vuoto 01;0000.0000,S;00000.0000,E; 20;");
  const std::string speed = ";0;59:59.000;59:59.000;59:59.000;59:59.000;";
  const std::size_t vuoto2 = file.find("Vuoto 02;");
  file.replace(file.find(speed, vuoto2), speed.size(), ";287,5;59:59.000;59:59.000;59:59.000;59:59.000;");
  writeFile("/home/root/circuiti.txt", file);
  LogCapture log;
  std::unique_ptr<TrackManager> library(StartupThread::caricaCircuiti());
  ASSERT_EQ(library->getTrackCount(), 20u);
  EXPECT_FALSE(log.contains("riga saltata"));
  EXPECT_FALSE(exists("/home/root/circuiti.txt.danneggiato"));
  const Track circuito = library->getTrack(Track(utf8));
  EXPECT_EQ(library->getLapCount(circuito), 5u);
  EXPECT_TRUE(circuito.hasMap());
  EXPECT_GT(circuito.getPredictiveDayCount(), 0u);
  EXPECT_EQ(library->getMaxSpeed(Track("Vuoto 02")), 287.0f);

  library->saveToFile(PATH_CIRCUITI.str());
  const std::string saved = readFile("/home/root/circuiti.txt");
  EXPECT_EQ(saved.find(latin1 + ";"), std::string::npos);
  EXPECT_EQ(TrackManager(PATH_CIRCUITI.str()).getLapCount(Track(utf8)), 5u);
}

// The circuits file or its backup as a PC text editor saved it, the UTF-8
// byte-order mark in front: every circuit loads, the first with its laps,
// map and predictive lines, nothing is kept beside, and the save writes the
// file back as the device wrote it, without the mark.
TEST_F(StartupThreadTest, AFileAPcEditorSavedLoadsWhole) {
  const std::string fixture = testData("circuiti_giro.txt");
  const struct {
    const char* what;
    const char* path;
  } cases[] = {
      {"the circuits file", "/home/root/circuiti.txt"},
      {"its backup", "/media/sd1/Backup/circuiti.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QDir(QString::fromStdString(root() + "/home/root")).removeRecursively();
    QDir().mkpath(QString::fromStdString(root() + "/home/root"));
    ::unlink((root() + "/media/sd1/Backup/circuiti.txt").c_str());
    writeFile(c.path, "\xef\xbb\xbf" + fixture);
    std::unique_ptr<TrackManager> library(StartupThread::caricaCircuiti());
    ASSERT_EQ(library->getTrackCount(), 20u);
    const Track pista = library->getTrack(Track("Pista Simulata"));
    EXPECT_EQ(pista.getName(), "Pista Simulata");
    EXPECT_EQ(library->getLapCount(pista), 5u);
    EXPECT_TRUE(pista.hasMap());
    EXPECT_GT(pista.getPredictiveBestCount(), 0u);
    EXPECT_FALSE(exists("/home/root/circuiti.txt.danneggiato"));
    library->saveToFile(PATH_CIRCUITI.str());
    EXPECT_EQ(readFile("/home/root/circuiti.txt"), fixture);
  }
}

// A circuits file larger than a library can be, or holding more than a
// library keeps, is not read: it is moved aside whole, and the backup is the
// library.
TEST_F(StartupThreadTest, ACircuitsFileTooLargeIsMovedAsideUnread) {
  std::string giri = circuits(19) + "P;\n\nMappe:\n\n\n\nSessions:\n\n";
  for (int i = 0; i < 1140000; ++i) giri += "P;\n";
  const struct {
    const char* what;
    std::string file;
    std::size_t size;
  } cases[] = {
      {"larger than a library", circuits(20), kMaxByteFileCircuiti + 1},
      {"a million laps of one circuit", giri, giri.size()},
  };
  const QString path = QString::fromStdString(root() + "/home/root/circuiti.txt");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QFile::remove(path + ".danneggiato");
    writeFile("/home/root/circuiti.txt", c.file);
    ASSERT_TRUE(QFile::resize(path, static_cast<qint64>(c.size)));
    writeFile("/media/sd1/Backup/circuiti.txt", circuits(20, "Backup"));
    LogCapture log;
    std::unique_ptr<TrackManager> library(StartupThread::caricaCircuiti());
    ASSERT_EQ(library->getTrackCount(), 20u);
    EXPECT_EQ(library->getTracks().front().getName(), "Backup 100");
    EXPECT_TRUE(log.contains("non letto"));
    EXPECT_FALSE(exists("/home/root/circuiti.txt"));
    EXPECT_EQ(QFileInfo(path + ".danneggiato").size(), static_cast<qint64>(c.size));
  }
}

// The thread's run: nothing waits for serial line 2, which opens when the
// board's end appears.
class StartupRunTest : public RootTest {
 protected:
  TrackManager* library_ = nullptr;
  DataFileManager files_;
  DataFileManager* filesMember_ = &files_;
  FileVideoManager videos_;
  FileVideoManager* videosMember_ = &videos_;
};

TEST_F(StartupRunTest, StartUpFinishesWithoutSerialLineTwoThenOpensItWhenItAppears) {
  writeFile("/home/root/circuiti.txt", circuits(20));
  writeFile("/media/sd1/VIDEO/Mugello_12052019_101500.mkv", "video");
  ShellCommand::clearRecorded();
  StartupThread thread(&library_, &filesMember_, &videosMember_);
  thread.setAttese(20, 1);
  // The signals reach this thread queued, as they reach the controller.
  const QueuedSignals<> circuitsLoaded(&thread, &StartupThread::circuitiCaricati);
  const QueuedSignals<> indexes(&thread, &StartupThread::fileManagerCaricati);
  const QueuedSignals<> done(&thread, &StartupThread::caricamentoTerminato);
  const QueuedSignals<int> serial(&thread, &StartupThread::seriale2Aperta);
  thread.start();
  ASSERT_TRUE(QTest::qWaitFor([&] { return done.count() > 0; }, 5000));
  EXPECT_EQ(circuitsLoaded.count(), 1);
  EXPECT_EQ(indexes.count(), 1);
  EXPECT_EQ(videos_.getLista().size(), 1u) << "the video index loaded with the data-file index";
  EXPECT_EQ(serial.count(), 0);
  EXPECT_FALSE(thread.isSeriale2Aperta());
  ASSERT_NE(library_, nullptr);
  EXPECT_EQ(library_->getTrackCount(), 20u);

  PseudoTerminal board;
  ASSERT_TRUE(board.open(root() + "/dev/ttymxc1"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return serial.count() > 0; }, 5000));
  EXPECT_TRUE(thread.isSeriale2Aperta());
  EXPECT_GE(std::get<0>(serial[0]), 0);
  ASSERT_TRUE(thread.wait(5000));
  delete library_;
}

}  // namespace
