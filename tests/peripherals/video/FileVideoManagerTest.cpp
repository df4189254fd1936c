/*
 * Checks the index of recorded videos against real files in a test folder: which names are listed,
 * how much room is left, deletion, and copying to a simulated USB key. A test writes files, calls
 * load, then asks about entries by their position in the list; positions stay valid until the next
 * load, even when files disappear in between. Free space on the card comes from a callback that
 * reads a field of the fixture, so a test can set it at will. The copy tests add a mounted key and
 * a progress dialog, and look at the key's own contents to see what arrived.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QProgressDialog>
#include <stdexcept>
#include <string>
#include <vector>

#include "acquisition/UsbKeyMount.h"
#include "core/AcquisitionSettings.h"
#include "peripherals/video/FileVideoManager.h"
#include "platform/Mount.h"
#include "sim/SimulatedUsbKey.h"
#include "tests/support/GlobalVehicleTest.h"
#include "tests/support/LogCapture.h"

namespace {

// A path inside the test's tree. writeFile and exists take it as it is, while Qt and system calls
// need root() in front.
const std::string kCartella = "/media/sd1/VIDEO/";
// The LL makes the products long long; 4 * kGiB would not fit a 32-bit int.
constexpr long long kGiB = 1024LL * 1024 * 1024;

// The index over a video folder of the test's, on an SD card with as much
// free space as the test says.
class FileVideoManagerTest : public GlobalVehicleTest {
 protected:
  void video(const std::string& nome, std::size_t byte, char c = 'v') {
    writeFile(kCartella + nome, std::string(byte, c));
  }
  std::vector<std::string> nomi() {
    std::vector<std::string> n;
    for (const VideoEntry& v : indice.getLista()) n.push_back(v.file);
    // Sorted here so that the comparisons do not depend on the order in which the index lists the
    // files.
    std::sort(n.begin(), n.end());
    return n;
  }

  long long liberiSd = 20 * kGiB;
  // The callback reads liberiSd when it is called, so a test may change the value after the index
  // has been built.
  FileVideoManager indice{[this] { return liberiSd; }};
};

TEST_F(FileVideoManagerTest, AnEmptyFolderLeavesTheWholeQuota) {
  QDir().mkpath(QString::fromStdString(root() + kCartella));
  indice.load();
  EXPECT_TRUE(indice.getLista().empty());
  EXPECT_EQ(indice.frazioneUsata(), 0.0f);
  EXPECT_EQ(indice.megabyteUsati(), 0.0f);
  // The quota is 10 GiB, in KB: 10 * 1024 * 1024. The fixture's card has 20 GiB free, so the quota
  // is the limit here.
  EXPECT_EQ(indice.memoriaLiberaKb(), 10485760.0f);
  const struct {
    int quality;
    int minutes;
  } cases[] = {{1, 1137}, {2, 379}, {3, 146}, {0, 146}, {9, 146}};
  // Qualities 0 and 9 give the same minutes as 3: a value outside 1 to 3 is counted as quality 3.
  for (const auto& c : cases) EXPECT_EQ(indice.minutiResidui(c.quality), c.minutes) << c.quality;
}

TEST_F(FileVideoManagerTest, NamesOfEveryShapeAreReadFromTheRight) {
  // The last two fields are the date and the time, and all before them is the circuit, so
  // Le_Mans_Bugatti keeps its underscores. Digits alone are not enough, the day and hour must
  // exist: 29022020 passes as a leap day, 30022019 does not.
  const struct {
    const char* what;
    const char* name;
    bool listed;
    const char* circuit;
    const char* date;  // ddmmyyyy
    const char* time;  // hhmmss
  } cases[] = {
      {"a recording", "Mugello_12052019_101500.mkv", true, "Mugello", "12052019", "101500"},
      {"a circuit with \"_\"", "Le_Mans_Bugatti_01062019_235959.mkv", true, "Le_Mans_Bugatti", "01062019",
       "235959"},
      {"a circuit with dots and blanks", "St. Moritz_29022020_000000.mkv", true, "St. Moritz", "29022020",
       "000000"},
      {"any extension", "Mugello_12052019_101500.avi", true, "Mugello", "12052019", "101500"},
      {"no extension", "Mugello_12052019_101500", true, "Mugello", "12052019", "101500"},
      {"the recorder's working file", "video.mkv", false, "", "", ""},
      {"the name kept beside it", "video.nome", false, "", "", ""},
      {"no circuit", "_12052019_101500.mkv", false, "", "", ""},
      {"one field only", "Mugello_12052019.mkv", false, "", "", ""},
      {"a date with letters", "Mugello_12a52019_101500.mkv", false, "", "", ""},
      {"no such day", "Mugello_30022019_101500.mkv", false, "", "", ""},
      {"a short date", "Mugello_1252019_101500.mkv", false, "", "", ""},
      {"a short time", "Mugello_12052019_1015.mkv", false, "", "", ""},
      {"no such time", "Mugello_12052019_256000.mkv", false, "", "", ""},
      {"something after the time", "Mugello_12052019_101500x.mkv", false, "", "", ""},
      {"underscores only", "__", false, "", "", ""},
      {"empty", "", false, "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Date data;
    Time ora;
    std::string circuito;
    ASSERT_EQ(FileVideoManager::analizzaNome(c.name, data, ora, circuito), c.listed);
    // For a refused name only the refusal counts; what is left in the three outputs is not
    // checked.
    if (!c.listed) continue;
    EXPECT_EQ(circuito, c.circuit);
    EXPECT_EQ(data.toString(1), c.date);
    EXPECT_EQ(ora.toString(0), c.time);
  }
}

TEST_F(FileVideoManagerTest, TheListHoldsTheFilesThatParseWithTheirSizes) {
  // 3071 bytes, one short of 3 KB, to show that sizes are rounded down to 2.
  video("Mugello_12052019_101500.mkv", 2048 + 1023);
  video("Le_Mans_01062019_235959.mkv", 1024);
  video("video.mkv", 5000);
  // Listed in spite of its extension, because only the shape of the name is looked at.
  video("Notes_12052019_101500.txt", 10);
  // The folder and the link below both have names that parse, so only their kind can keep them out
  // of the list.
  QDir().mkpath(QString::fromStdString(root() + kCartella + "Cartella_12052019_101500.mkv"));
  ::symlink("/etc/passwd", (root() + kCartella + "Link_12052019_101500.mkv").c_str());
  indice.load();
  EXPECT_EQ(nomi(), (std::vector<std::string>{"Le_Mans_01062019_235959.mkv", "Mugello_12052019_101500.mkv",
                                              "Notes_12052019_101500.txt"}))
      << "files only: no folder, no link";
  for (const VideoEntry& v : indice.getLista()) {
    if (v.file == "Mugello_12052019_101500.mkv") {
      EXPECT_EQ(v.size, 2u) << "KB rounded down";
    }
    if (v.file == "Le_Mans_01062019_235959.mkv") {
      EXPECT_EQ(v.circuit, "Le_Mans");
    }
  }

  // A folder that cannot be read leaves the list as it was.
  QDir(QString::fromStdString(root() + kCartella)).removeRecursively();
  LogCapture log;
  indice.load();
  EXPECT_EQ(indice.getLista().size(), 3u);
  EXPECT_TRUE(log.contains("Errore load DataFile"));
}

TEST_F(FileVideoManagerTest, AFourGigabyteFileAndTenThousandFiles) {
  // A sparse file: the size without the bytes.
  const std::string grande = root() + kCartella + "Grande_12052019_101500.mkv";
  writeFile(kCartella + "Grande_12052019_101500.mkv", "");
  // Truncating to a greater length extends the file without writing data. The size is 4194304 + 4
  // = 4194308 KB; a byte count held in 32 bits would wrap round to 4096 and show 4 KB.
  ASSERT_EQ(::truncate(grande.c_str(), 4 * kGiB + 4096), 0);
  for (int i = 0; i < 10000; ++i)
    writeFile(kCartella + "Pista_12052019_101500_" + std::to_string(i) + ".mkv", "");
  indice.load();
  // Ten thousand names with a field after the time: none is a video's.
  ASSERT_EQ(indice.getLista().size(), 1u);
  EXPECT_EQ(indice.getLista()[0].size, 4194308u);
  EXPECT_FLOAT_EQ(indice.frazioneUsata(), 4194308.0f / 10485760.0f);
  // Each of these has 1500 bytes and counts as 1 KB. Rounding is done per file before adding, so
  // they weigh 10000 KB together and not the 14648 their bytes would make.
  for (int i = 0; i < 10000; ++i)
    writeFile(kCartella + "Pista" + std::to_string(i) + "_12052019_101500.mkv", std::string(1500, 'x'));
  indice.load();
  ASSERT_EQ(indice.getLista().size(), 10001u);
  EXPECT_FLOAT_EQ(indice.megabyteUsati(), (4194308.0f + 10000.0f) / 1024.0f);
}

TEST_F(FileVideoManagerTest, WhatMayStillBeRecordedIsTheSmallerOfTheQuotaAndTheCard) {
  // The room left is the smaller of the quota less the listed files and the card's free space less
  // a reserve of 71680 KB. With 100 MiB free, 102400 - 71680 leaves 30720 KB, or 3 minutes. The
  // room may go below zero and is returned so, but the minutes stop at 0.
  const struct {
    const char* what;
    std::size_t listedKb;
    long long cardFree;
    float freeKb;
    int minutesAtQuality1;
  } cases[] = {
      {"the quota decides", 150 * 1024, 20 * kGiB, 10485760.0f - 153600.0f, 1121},
      {"the card decides, less its reserve", 150 * 1024, 100 * 1024 * 1024, 102400.0f - 71680.0f, 3},
      {"a card fuller than the reserve", 0, 50 * 1024 * 1024, 51200.0f - 71680.0f, 0},
      {"a card that cannot be reached", 0, -1, -71680.0f, 0},
      {"beyond the quota", 10485760 + 1024, 20 * kGiB, -1024.0f, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from an empty folder, or the file of the case before would be counted
    // again.
    QDir(QString::fromStdString(root() + kCartella)).removeRecursively();
    QDir().mkpath(QString::fromStdString(root() + kCartella));
    if (c.listedKb > 0) {
      const std::string file = root() + kCartella + "Pista_12052019_101500.mkv";
      writeFile(kCartella + "Pista_12052019_101500.mkv", "");
      // Only the length is set, so even the case beyond 10 GiB takes hardly any disk space. The
      // cast comes before the multiplication to keep the byte count in off_t.
      ASSERT_EQ(::truncate(file.c_str(), static_cast<off_t>(c.listedKb) * 1024), 0);
    }
    liberiSd = c.cardFree;
    indice.load();
    EXPECT_FLOAT_EQ(indice.memoriaLiberaKb(), c.freeKb);
    EXPECT_EQ(indice.minutiResidui(1), c.minutesAtQuality1);
  }
}

TEST_F(FileVideoManagerTest, DeletionSaysWhenAFileStayedAndClearsTheWholeFolder) {
  video("Mugello_12052019_101500.mkv", 10);
  video("Vallelunga_13052019_090000.mkv", 10);
  video("video.mkv", 10);
  video("video.nome", 10);
  QDir().mkpath(QString::fromStdString(root() + kCartella + "lost+found"));
  indice.load();
  ASSERT_EQ(indice.getLista().size(), 2u);
  // Both names are taken from the list, since which file comes first is not assumed.
  const std::string primo = indice.getLista()[0].file;
  const std::string secondo = indice.getLista()[1].file;
  EXPECT_TRUE(indice.cancella(0));
  EXPECT_FALSE(exists(kCartella + primo));
  // The list does not shrink on deletion: position 0 still names the removed file, and a file
  // already missing counts as deleted. Position 1 therefore still means the second file further
  // down.
  EXPECT_TRUE(indice.cancella(0)) << "gone already";
  EXPECT_THROW(indice.cancella(2), std::out_of_range);

  // A name that the system refuses to remove (here a folder put in the file's place).
  ::unlink((root() + kCartella + secondo).c_str());
  // unlink refuses a folder, which makes the deletion fail whatever rights the test runs with.
  QDir().mkpath(QString::fromStdString(root() + kCartella + secondo));
  LogCapture log;
  EXPECT_FALSE(indice.cancella(1));
  EXPECT_TRUE(log.contains("Errore erasi file"));
  EXPECT_FALSE(indice.cancellaTutti()) << "told, not taken for done";
  QDir(QString::fromStdString(root() + kCartella + secondo)).removeRecursively();

  // The names still in the list have no files any more, which is no failure. The working files go
  // as well, though they were never listed.
  EXPECT_TRUE(indice.cancellaTutti());
  EXPECT_EQ(
      QDir(QString::fromStdString(root() + kCartella)).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
      QStringList{"lost+found"})
      << "the working file too; folders stay";
  indice.load();
  EXPECT_TRUE(indice.cancellaTutti()) << "an empty list still empties the folder";

  QDir(QString::fromStdString(root() + kCartella)).removeRecursively();
  EXPECT_FALSE(indice.cancellaTutti()) << "no folder: nothing could be done";
}

// Copies to the simulated USB key, mounted, with its video folder.
class FileVideoCopyTest : public FileVideoManagerTest {
 protected:
  // The order matters: the key is inserted, then mounted, and only then is its video folder made,
  // so that the folder lies on the key and not in the bare mount point. A failed ASSERT here keeps
  // the test body from running.
  void SetUp() override {
    FileVideoManagerTest::SetUp();
    writeFile("/media/usbkey/verificaMontaggioChiavetta.abc", "");
    key.inserisci();
    ASSERT_TRUE(UsbKeyMount::montaChiavetta());
    QDir().mkpath(QString::fromStdString(root() + "/media/usbkey/Video"));
    indice.setProgressDialog(&progresso);
  }
  void TearDown() override {
    Mount::unmountAllSimulated();
    FileVideoManagerTest::TearDown();
  }
  // Goes to the key's own storage and not through the mount point, so it shows what really reached
  // the key.
  std::string suChiave(const std::string& nome) const { return key.contenuto() + "/Video/" + nome; }
  QStringList sullaChiave() const {
    return QDir(QString::fromStdString(key.contenuto() + "/Video")).entryList(QDir::Files);
  }

  SimulatedUsbKey key{root()};
  QProgressDialog progresso;
};

TEST_F(FileVideoCopyTest, AVideoReachesTheKeyByteForByteUnderThePrefixedName) {
  std::string contenuto;
  // The pattern repeats every 251 bytes, a length that does not divide the usual block sizes, so
  // blocks lost, doubled or swapped in the copy would show.
  for (int i = 0; i < 100000; ++i) contenuto += static_cast<char>(i * 7 % 251);
  writeFile(kCartella + "Le_Mans_12052019_101500.mkv", contenuto);
  indice.load();
  std::string errore;
  int massimo = 0;
  // The highest value is remembered because a QProgressDialog by default resets itself on reaching
  // its maximum, and the bar would no longer show 100 afterwards.
  QObject::connect(progresso.findChild<QProgressBar*>(), &QProgressBar::valueChanged,
                   [&](int v) { massimo = std::max(massimo, v); });
  ASSERT_EQ(indice.scaricaVideo(0, errore), EsitoCopiaVideo::kCopiato) << errore;
  // The circuit's underscore becomes a hyphen, so that in the new name underscores only part the
  // fields.
  EXPECT_EQ(sullaChiave(), QStringList{"Ostrel_Le-Mans_12052019_101500.mkv"});
  QFile copia(QString::fromStdString(suChiave("Ostrel_Le-Mans_12052019_101500.mkv")));
  ASSERT_TRUE(copia.open(QIODevice::ReadOnly));
  // Compared inside EXPECT_TRUE so that a failure does not print 100000 bytes twice.
  EXPECT_TRUE(copia.readAll().toStdString() == contenuto) << "byte for byte";
  EXPECT_EQ(progresso.maximum(), 100) << "in thousands of bytes";
  EXPECT_EQ(massimo, 100);
  EXPECT_EQ(progresso.labelText(), "Download: Le_Mans_12052019_101500.mkv");
  EXPECT_FALSE(progresso.isVisible());

  // A prefix that would reach out of the folder is kept to letters, digits and blanks.
  acquisitionSettings.setPrefisso("../../x");
  // The prefix is read at each call, so no new load is needed; of "../../x" only the x is left.
  EXPECT_EQ(indice.nomeDestinazione(0).toStdString(),
            root() + "/media/usbkey/Video/x_Le-Mans_12052019_101500.mkv");
  EXPECT_THROW(indice.nomeDestinazione(1), std::out_of_range);
}

TEST_F(FileVideoCopyTest, AKeyWithoutTheRoomGetsNothing) {
  const struct {
    const char* what;
    long long capacity;
    EsitoCopiaVideo result;
  } cases[] = {
      {"exactly the file's KB free: refused", 10 * 1024, EsitoCopiaVideo::kSpazioInsufficiente},
      {"a KB more: copied", 11 * 1024, EsitoCopiaVideo::kCopiato},
  };
  // The file is 10 KB exactly. A key with 10 KB free refuses it and one with 11 KB takes it: the
  // free space must be greater than the file, not just equal.
  video("Mugello_12052019_101500.mkv", 10 * 1024);
  indice.load();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QDir(QString::fromStdString(key.contenuto() + "/Video")).removeRecursively();
    QDir().mkpath(QString::fromStdString(key.contenuto() + "/Video"));
    writeFile("/dev/sda1.capacity", std::to_string(c.capacity));
    std::string errore;
    EXPECT_EQ(indice.scaricaVideo(0, errore), c.result);
    EXPECT_EQ(sullaChiave().size(), c.result == EsitoCopiaVideo::kCopiato ? 1 : 0);
    if (c.result != EsitoCopiaVideo::kCopiato) {
      EXPECT_EQ(errore, "Mugello_12052019_101500.mkv: spazio insufficiente");
    }
  }
}

TEST_F(FileVideoCopyTest, AFailedCopyIsToldAndLeavesNoPartialFile) {
  enum Fault { kPulled, kVanished };
  const struct {
    const char* what;
    Fault fault;
    const char* reason;
  } cases[] = {{"key pulled out during the copy", kPulled, "chiavetta scollegata"},
               {"the video gone from the card", kVanished, "file video non leggibile"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    video("Mugello_12052019_101500.mkv", 200000);
    indice.load();
    QProgressBar* barra = progresso.findChild<QProgressBar*>();
    if (c.fault == kPulled)
      QObject::connect(barra, &QProgressBar::valueChanged, barra, [this](int v) {
        // A value above 0 means that part of the 200000 bytes has been counted, so the key goes
        // while the copy is under way and not before it.
        if (v > 0) key.estrai();
      });
    // Removed after load, so the index still lists a video whose file is gone.
    if (c.fault == kVanished) ::unlink((root() + kCartella + "Mugello_12052019_101500.mkv").c_str());
    std::string errore;
    EXPECT_EQ(indice.scaricaVideo(0, errore), EsitoCopiaVideo::kFallito);
    EXPECT_EQ(errore, std::string("Mugello_12052019_101500.mkv: ") + c.reason);
    // Both cases use the same bar. Left connected, the handler would pull the key again in the
    // next case and give the wrong reason.
    QObject::disconnect(barra, &QProgressBar::valueChanged, nullptr, nullptr);
    if (c.fault == kPulled) {
      // The mount of the pulled key is cleared before the key goes back in, and the next case
      // needs it mounted.
      Mount::unmountAllSimulated();
      key.inserisci();
      ASSERT_TRUE(UsbKeyMount::montaChiavetta());
    }
    EXPECT_TRUE(sullaChiave().isEmpty());
  }
}

TEST_F(FileVideoCopyTest, EverythingGoesInListOrderUpToTheFirstThatFails) {
  video("Aaa_12052019_101500.mkv", 4 * 1024);
  video("Bbb_12052019_101500.mkv", 40 * 1024);
  video("Ccc_12052019_101500.mkv", 4 * 1024);
  indice.load();
  std::string errore;
  EXPECT_EQ(indice.scaricaTutto(errore), EsitoCopiaVideo::kCopiato);
  EXPECT_EQ(sullaChiave().size(), 3);

  QDir(QString::fromStdString(key.contenuto() + "/Video")).removeRecursively();
  QDir().mkpath(QString::fromStdString(key.contenuto() + "/Video"));
  // With 20 KB the two files of 4 KB fit together and the one of 40 KB never does, so the failure
  // falls on Bbb wherever it stands in the list.
  writeFile("/dev/sda1.capacity", std::to_string(20 * 1024));
  EXPECT_EQ(indice.scaricaTutto(errore), EsitoCopiaVideo::kSpazioInsufficiente);
  EXPECT_EQ(errore, "Bbb_12052019_101500.mkv: spazio insufficiente");
  QStringList copiati;
  // The expected names are gathered by walking the list up to Bbb, because the list's order is not
  // assumed. They are sorted afterwards to match entryList, which sorts by name.
  for (const VideoEntry& v : indice.getLista()) {
    if (v.file == "Bbb_12052019_101500.mkv") break;
    copiati << QString::fromStdString("Ostrel_" + v.circuit + "_12052019_101500.mkv");
  }
  copiati.sort();
  EXPECT_EQ(sullaChiave(), copiati) << "those before it stay";

  // Never loaded and given no dialog: with nothing to copy the result is still success.
  FileVideoManager vuoto([] { return 20 * kGiB; });
  EXPECT_EQ(vuoto.scaricaTutto(errore), EsitoCopiaVideo::kCopiato) << "an empty list";
}

}  // namespace
