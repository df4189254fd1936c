/*
 * Exercises the acquisition settings page, entered from the main menu, against real files in the
 * test's data folder. Ending an edit with U saves all the values and tells the cockpit the prefix,
 * while U when browsing only leaves and has the free space counted. The DataFileManager belongs to
 * the fixture and is handed to the page, which shows from it how much memory the recordings take.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <filesystem>
#include <memory>

#include "acquisition/DataFileManager.h"
#include "acquisition/FileSessione.h"
#include "core/AcquisitionSettings.h"
#include "core/ContatoriSettings.h"
#include "core/Paths.h"
#include "pages/setup/AcquisizionePage.h"
#include "tests/support/BoardPageFixture.h"
#include "tests/support/QtPrinters.h"
#include "ui/PageId.h"
#include "ui/PageRows.h"

namespace {

// In row order. The cursor skips kMemory, so select(kMemory) would never end.
enum Row { kRecording, kMemory, kRate, kMinSpeed, kAutostart, kPrefix, kVideo, kSessions, kDownload, kReset };

const QString kFailedSave =
    "<P ALIGN=CENTER><font color=#FF0000>ATTENZIONE:</font><br>Impostazioni non salvate:<br>memoria non "
    "scrivibile</P>";

// Page 10 over the main menu, on the test's data folder.
class AcquisizionePageTest : public BoardPageFixture {
 protected:
  void SetUp() override {
    BoardPageFixture::SetUp();
    QDir().mkpath(QString::fromStdString(PATH_DATI_DIR.str()));
    registerPage<AcquisizionePage>(PageId::kAcquisizionePage, static_cast<CockpitAccess*>(cockpit.get()),
                                   &files);
    standIns();
  }
  void page() {
    open(PageId::kMenuPage);
    controller->goToPage(PageId::kAcquisizionePage);
    ASSERT_EQ(current(), PageId::kAcquisizionePage);
  }
  // Data files of the sizes given, in KB, as sparse files: the index reads
  // their sizes only.
  void dataFiles(std::initializer_list<unsigned> kb) {
    // Starts from an empty folder, so the sizes of an earlier case do not add to this one.
    std::filesystem::remove_all(PATH_DATI_DIR.str());
    std::filesystem::create_directories(PATH_DATI_DIR.str());
    int session = 1;
    for (unsigned size : kb) {
      // The session number is also the last digit of the time, which keeps names distinct: session
      // 2 gives Mugello_12052019_101502_2.dat. Beyond nine files the time would grow a digit.
      const std::string name = PATH_DATI_DIR + "Mugello_12052019_10150" + std::to_string(session) + "_" +
                               std::to_string(session) + ".dat";
      // Written as a recording writes it, which the index hears of.
      FileSessione file;
      // The file is resized between apri() and chiudi(), so it has its full size by the time it is
      // closed.
      ASSERT_TRUE(file.apri(name));
      std::filesystem::resize_file(name, std::uintmax_t(size) * 1024u);
      file.chiudi();
      ++session;
    }
  }
  // From row 0 to a row, as the cursor goes.
  void select(int row) {
    while (cursor() != row) press("d");
  }
  QColor memoryColour() const { return rows()->valueLabel(kMemory)->palette().color(QPalette::WindowText); }

  DataFileManager files;
};

TEST_F(AcquisizionePageTest, TheMemoryTheDataFilesTake) {
  // The percentage is taken of 800 MB, or 819200 KB: 40960 KB is 40 MB, hence 5.00%. Above 100 MB
  // both figures lose a decimal or two, and from 800 MB upward the text is FULL in red.
  const struct {
    const char* what;
    std::initializer_list<unsigned> kb;
    const char* shown;
    Qt::GlobalColor colour;
  } cases[] = {
      {"no file", {}, "0.00%(0.0Mb)", Qt::white},
      {"40960 KB", {20480, 20480}, "5.00%(40.0Mb)", Qt::white},
      {"exactly 100 MB: two decimals", {102400}, "12.50%(100.0Mb)", Qt::white},
      {"just above 100 MB: one", {102401}, "12.5%(100Mb)", Qt::white},
      {"200 MB", {204800}, "25.0%(200Mb)", Qt::white},
      {"the whole store", {409600, 409600}, "FULL", Qt::red},
      {"beyond it", {900000}, "FULL", Qt::red},
  };
  page();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    dataFiles(c.kb);
    // Loads the open page again, so that it picks up the files just written.
    controller->loadCurrentPage();
    EXPECT_EQ(value(kMemory), c.shown);
    EXPECT_EQ(memoryColour(), QColor(c.colour));
  }
  screenshot("page10_AcquisizionePage");
}

TEST_F(AcquisizionePageTest, TheCursorNeverStopsOnTheMemoryLine) {
  page();
  EXPECT_EQ(cursor(), kRecording);
  press("d");
  EXPECT_EQ(cursor(), kRate);
  press("u");
  EXPECT_EQ(cursor(), kRecording);
  press("u");
  EXPECT_EQ(cursor(), kReset);
  press("d");
  EXPECT_EQ(cursor(), kRecording);
  // DN long on the memory line cannot happen; on the others it edits or acts.
  press("dddD");
  // Three presses reach row 4, not row 3, because the memory row is passed over.
  EXPECT_TRUE(isEditing(kAutostart));
}

TEST_F(AcquisizionePageTest, MinimumSpeedStepsOfFiveWithinTheirEnds) {
  // UP adds 5 only to a value below 95, so 93 becomes 98 and stops there, while 97 does not move.
  // Values are not rounded to multiples of five: 12 goes down to 7, stays, and comes back to 12.
  const struct {
    const char* what;
    unsigned stored;
    const char* keys;
    const char* shown;
  } cases[] = {
      {"97 is not below 95: UP keeps it", 97, "u", "  97 kmh"},
      {"97 DN", 97, "d", "  92 kmh"},
      {"12 DN", 12, "d", "   7 kmh"},
      {"at 7 DN does nothing", 12, "dd", "   7 kmh"},
      {"and UP gives 12 again", 12, "ddu", "  12 kmh"},
      {"93 UP", 93, "u", "  98 kmh"},
      {"then UP does nothing", 93, "uu", "  98 kmh"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    acquisitionSettings.setMinSpeed(c.stored);
    page();
    select(kMinSpeed);
    press("D");
    press(c.keys);
    EXPECT_EQ(value(kMinSpeed), c.shown);
    press("U");
    // The number is cut out of the text shown: "  92 kmh" is trimmed and split to give "92".
    EXPECT_EQ(saved("acquisitionSettings.cfg", "minSpeed"),
              QString(c.shown).trimmed().split(' ')[0].toStdString());
    // The final U comes while browsing, so it leaves the page and the next case loads its own
    // speed.
    press("uuuU");
  }
}

TEST_F(AcquisizionePageTest, TogglesListsAndTheirSave) {
  acquisitionSettings.setAcquisitionFrequency(50);
  acquisitionSettings.setAutoStartCriteria(4);
  acquisitionSettings.setCompresso(true);
  page();
  EXPECT_EQ(value(kRate), "10 Hz") << "a stored 50 reads as 10 Hz";
  EXPECT_EQ(value(kAutostart), "RPM");
  EXPECT_EQ(value(kRecording), "NON ATTIVA");
  EXPECT_EQ(value(kSessions), "OFF");
  // Each edit ends with a save of every value.
  press("DuU");
  EXPECT_EQ(value(kRecording), "ATTIVA");
  EXPECT_EQ(saved("acquisitionSettings.cfg", "recordingActive"), "1");
  // Only the recording row was edited, but the save covers the whole page, so the stored 50 is
  // replaced by the 10 it was read as.
  EXPECT_EQ(saved("acquisitionSettings.cfg", "acquisitionFrequency"), "10");
  EXPECT_EQ(saved("acquisitionSettings.cfg", "compresso"), "1") << "kept as loaded";
  press("dDdU");
  EXPECT_EQ(value(kRate), "100 Hz");
  EXPECT_EQ(saved("acquisitionSettings.cfg", "acquisitionFrequency"), "100");
  press("ddD");
  const char* expected[] = {"---", "GPS", "Vel1", "GPS/Vel1", "RPM"};
  // Five presses go once round the five choices, from RPM back to RPM.
  for (int i = 0; i < 5; ++i) {
    press("u");
    EXPECT_EQ(value(kAutostart), expected[i]) << "UP from RPM wraps to ---";
  }
  press("dU");
  EXPECT_EQ(value(kAutostart), "GPS/Vel1");
  // The codes follow the list from 0, so one step down from RPM, 4, is GPS/Vel1, 3.
  EXPECT_EQ(saved("acquisitionSettings.cfg", "autoStartCriteria"), "3");
  select(kSessions);
  press("DdU");
  EXPECT_EQ(value(kSessions), "ON");
  EXPECT_EQ(saved("acquisitionSettings.cfg", "mostraSessioni"), "1");
  // One for each edit ended: recording, rate, autostart and sessions.
  EXPECT_EQ(cockpit->inviaPrefissoCalls, 4) << "every save tells the prefix";
}

TEST_F(AcquisizionePageTest, ThePrefixIsTypedAndStoredWithoutTheEditBlanks) {
  acquisitionSettings.setPrefisso("Run");
  page();
  select(kPrefix);
  EXPECT_EQ(value(kPrefix), "Run");
  // R -> S, the next place u -> v.
  press("DuDuU");
  EXPECT_EQ(value(kPrefix), "Svn");
  EXPECT_EQ(saved("acquisitionSettings.cfg", "prefisso"), "Svn");
  EXPECT_EQ(cockpit->inviaPrefissoCalls, 1);
}

TEST_F(AcquisizionePageTest, LeavingWhileBrowsingStoresNothingAndCountsTheFreeSpace) {
  acquisitionSettings.setMinSpeed(40);
  page();
  press("dddd");
  press("U");
  EXPECT_EQ(current(), PageId::kMenuPage);
  EXPECT_EQ(cockpit->calcoliSpazioLibero, 1);
  // The speed of 40 was set in memory only, so a file here could come only from a save on leaving.
  EXPECT_FALSE(exists("/home/root/settings/acquisitionSettings.cfg"));
  EXPECT_EQ(cockpit->inviaPrefissoCalls, 0);
}

TEST_F(AcquisizionePageTest, TheLinksAndTheSessionReset) {
  acquisitionSettings.setRecordingActive(true);
  acquisitionSettings.setUltimaSessioneSalvata(17);
  page();
  select(kReset);
  // Acts at once on the long press, without an edit: the session counter goes to 1 and the last
  // saved session from 17 to 0.
  press("D");
  ASSERT_EQ(notices->texts.size(), 1u) << "no question asked";
  EXPECT_EQ(notices->texts.back(), "<P ALIGN=CENTER><br>ID sessioni resettato</P>");
  EXPECT_EQ(saved("contatoriSettings.cfg", "numeroSessione"), "1");
  EXPECT_EQ(saved("acquisitionSettings.cfg", "ultimaSessioneSalvata"), "0");
  press("uD");
  EXPECT_EQ(current(), PageId::kDownloadPage);
  controller->back();
  // The cursor is still on the download row after coming back, so two rows up is the video link.
  press("uuD");
  EXPECT_EQ(current(), PageId::kVideoMenuPage);
}

TEST_F(AcquisizionePageTest, ASaveThatCannotBeWrittenIsToldAndLeavesTheFile) {
  page();
  // This save succeeds and gives the file to compare with.
  press("DuU");
  const std::string before = readFile("/home/root/settings/acquisitionSettings.cfg");
  blockSave("/home/root/settings/acquisitionSettings.cfg");
  // Recording is toggled back, so a write that got through would change the contents.
  press("DuU");
  ASSERT_FALSE(notices->texts.empty());
  EXPECT_EQ(notices->texts.back(), kFailedSave);
  EXPECT_EQ(readFile("/home/root/settings/acquisitionSettings.cfg"), before);
}

}  // namespace
