/*
 * Exercises the options page with real settings objects, files under a test root and a simulated
 * board. Long DN opens an edit, short presses step the value and long UP ends the edit, which
 * stores the options and pushes them to the board. A new vehicle model waits longer, until the
 * page is left. The update tests put files where the page looks for a USB key and follow which
 * page opens. The page keeps its state between visits, so tests that open it repeatedly end their
 * edits first.
 */
#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QLabel>
#include <cstdio>
#include <functional>
#include <memory>

#include "acquisition/DataFileManager.h"
#include "controller/FactoryReset.h"
#include "core/Contatori.h"
#include "core/ContatoriSettings.h"
#include "core/Edition.h"
#include "core/OpzioniSettings.h"
#include "core/Paths.h"
#include "gps/TrackManager.h"
#include "pages/menus/MenuPage.h"
#include "pages/menus/OpzioniPage.h"
#include "pages/menus/endurancePage.h"
#include "peripherals/video/FileVideoManager.h"
#include "platform/ShellCommand.h"
#include "tests/support/BoardPageFixture.h"
#include "ui/PageId.h"
#include "ui/PageRows.h"
#include "vehicle/ConversionSettings.h"
#include "vehicle/SbkSettings.h"

namespace {

// Each dashboard edition's version and update images on the USB key.
struct EditionFiles {
  // Text of the software row; the two file names after it are looked for on the key, firmware
  // first.
  const char* versione;
  const char* firmware;
  const char* programma;
};
constexpr EditionFiles kBrask{"BRASK 10.1", "firmwareBrask.hex", "KelvraBrask"};
constexpr EditionFiles kGorvel{"GORVEL 4.1", "firmwareGorvel.hex", "KelvraGorvel"};
// Chosen at compile time, so the same tests run in both editions: this set must be accepted and
// the other one ignored.
constexpr EditionFiles kQuesta = Edition::bluetoothOnly ? kGorvel : kBrask;
constexpr EditionFiles kAltra = Edition::bluetoothOnly ? kBrask : kGorvel;

// The page's rows by line: the two versions, then the rows the cursor reaches.
enum Line {
  // Counting from 0 makes the language row 2 and the update row 10, the first and last the cursor
  // can stand on.
  kSoftware,
  kFirmware,
  kLanguage,
  kStandby,
  kBrightness,
  kTimeZone,
  kSource,
  kPitLane,
  kModel,
  kReset,
  kUpdate
};

// Its first data byte carries the stand-by hours.
constexpr int kOptionsCommand = 0x80;
constexpr int kLedAndBacklightCommand = 0x84;
// Gear ratios and the CAN profile share this command.
constexpr int kGearsOrProfileCommand = 0x83;

class OpzioniPageTest : public BoardPageFixture {
 protected:
  void SetUp() override {
    BoardPageFixture::SetUp();
    registerCockpitPage<MenuPage>(PageId::kMenuPage);
    registerBoardPage<OpzioniPage>(PageId::kOpzioniPage);
    registerBoardPage<endurancePage>(PageId::kEndurancePage);
    // The flag is read here, so a derived fixture has to set it before calling this SetUp.
    if (everyPage) standIns();
  }
  // False: a program built with none but these pages.
  bool everyPage = true;

  // From the main menu, as the rider does: up to "Opzioni", DN long.
  void openFromMenu() {
    controller->goToPage(PageId::kMenuPage);
    // The menu remembers its row, so the loop cannot count on starting from 0; eight presses cover
    // its rows.
    for (int i = 0; i < 8 && cursor() != 7; ++i) press("d");
    press("D");
    ASSERT_EQ(current(), PageId::kOpzioniPage);
    // Pushes and notices from the opening are emptied, so a test counts what its own keys cause.
    pushes();
    notices->texts.clear();
  }
  // Moves the cursor down to a line from the language row.
  void select(Line line) {
    // The cursor goes round nine rows, so 11 steps are enough for any of them; the ASSERT catches
    // a line it cannot reach.
    for (int i = 0; i < 11 && cursor() != line; ++i) press("d");
    ASSERT_EQ(cursor(), line);
  }
  // UP presses on the model row from one model to another.
  static std::string stepsTo(unsigned from, unsigned to) {
    std::string keys;
    // The size limit ends the walk if the selection order does not lead to the target; the
    // caller's check of the model then fails.
    for (unsigned m = from; m != to && keys.size() < 200; m = ConversionSettings::tipoMotoSuccessivo(m))
      keys += 'u';
    return keys;
  }
  QDialog* confirmation() const {
    for (QDialog* box : top()->findChildren<QDialog*>()) {
      // A closed dialog can still be a child of the window, hence the visibility check.
      if (box->isVisible()) return box;
    }
    return nullptr;
  }
  // The factory reset runs the controller's own, on the test's root folder.
  void realFactoryReset() {
    // The objects are built when the reset runs and live just for that call. What ripristina
    // returns is handed on, and the page picks its notice from it.
    cockpit->onFactoryReset = [this] {
      Contatori contatori;
      DataFileManager dati;
      FileVideoManager video;
      TrackManager libreria;
      cockpit->factoryResetWritten = FactoryReset::ripristina(contatori, dati, video, libreria);
    };
  }
};

TEST_F(OpzioniPageTest, ShowsTheStoredOptionsAndTheVersions) {
  // The second number is shown first, hence 7-3 below.
  readBoardVersion(3, 7);
  openFromMenu();
  EXPECT_EQ(value(kSoftware), kQuesta.versione);
  EXPECT_EQ(value(kFirmware), "7-3");
  EXPECT_EQ(value(kLanguage), "ITALIANO");
  EXPECT_EQ(value(kStandby), " 0h");
  EXPECT_EQ(value(kBrightness), "10");
  EXPECT_EQ(value(kTimeZone), "+ 1");
  EXPECT_EQ(value(kSource), "Gps");
  EXPECT_EQ(value(kPitLane), "OFF");
  EXPECT_EQ(value(kModel), ConversionSettings::nomeTipoMoto(8));
  EXPECT_EQ(caption(kReset), "Ripristinare condizioni di fabbrica");
  EXPECT_EQ(rows()->captionLabel(kStandby)->width(), 585);
  EXPECT_EQ(rows()->valueLabel(kStandby)->width(), 160);
  EXPECT_EQ(rows()->captionLabel(kModel)->width(), 300);
  EXPECT_EQ(rows()->valueLabel(kModel)->width(), 445);
  EXPECT_EQ(rows()->captionLabel(kUpdate)->width(), 745);
  EXPECT_EQ(cursor(), kLanguage);
  screenshot("page14_OpzioniPage");
}

// The firmware version is the one the acquisition thread's reads found: a
// show reads nothing from the board, so it never takes a fresh buffer from
// the recording.
TEST_F(OpzioniPageTest, TheFirmwareVersionComesFromThePacketReads) {
  const struct {
    const char* what;
    std::function<void()> step;
    const char* version;
  } cases[] = {
      {"before the board's first answer", [] {}, "---"},
      {"the board answered", [this] { readBoardVersion(3, 7); }, "7-3"},
      {"the board not answering",
       [this] {
         // The shown version follows the reads, so silencing the board is not enough: a read has
         // to be made and fail before the dashes return.
         board->silenziosaPer(60000);
         i2c->leggiDati(0, true, true);
       },
       "---"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.step();
    // Counted after the step, so that a read made by the step is not put down to the show.
    const int reads = board->letture();
    controller->showPage(PageId::kMenuPage);
    openFromMenu();
    EXPECT_EQ(value(kFirmware), c.version);
    EXPECT_EQ(board->letture(), reads) << "the show read the board";
  }
}

TEST_F(OpzioniPageTest, BrowsingSkipsTheVersionRows) {
  openFromMenu();
  press("u");
  EXPECT_EQ(cursor(), kUpdate);
  press("d");
  EXPECT_EQ(cursor(), kLanguage);
  // One up and two down in turn, starting from row 2: 10, 2, 3, then 2, 3, 4 and so on, a net step
  // down every three presses.
  for (int i = 0; i < 20; ++i) {
    press(i % 3 == 0 ? "u" : "d");
    EXPECT_GE(cursor(), kLanguage);
  }
}

struct StepCase {
  const char* what;
  Line line;
  // Sets the starting value in memory; an empty one takes the value already there.
  std::function<void()> stored;
  // One key for each entry of shown, in the same order.
  const char* keys;
  std::vector<QString> shown;
};

TEST_F(OpzioniPageTest, EditStepsStopAtTheirLimits) {
  // In the first stand-by case 9 is stored, u gives 10, a second u stays at 10 and d gives 9. The
  // finish line steps run Gps, V2 IZA-30, X2 Test-34, GPS-X2 Flag and do not wrap; 2 and 4 both
  // read as V2 IZA-30.
  const StepCase cases[] = {
      {"language toggles", kLanguage, [] {}, "uud", {"INGLESE", "ITALIANO", "INGLESE"}},
      {"stand-by stops at 10",
       kStandby,
       [] { opzioniSettings.setStandByTime(9); },
       "uud",
       {"10h", "10h", " 9h"}},
      {"stand-by stops at 0", kStandby, [] { opzioniSettings.setStandByTime(1); }, "dd", {" 0h", " 0h"}},
      {"backlight 11 is the schedule",
       kBrightness,
       [] {},
       "uuddd",
       {"variabile", "variabile", "10", " 9", " 8"}},
      {"backlight stops at 0", kBrightness, [] { opzioniSettings.setContrast(1); }, "dd", {" 0", " 0"}},
      {"time zone stops at +12", kTimeZone, [] { opzioniSettings.setFuso(11); }, "uu", {"+12", "+12"}},
      {"time zone stops at -12", kTimeZone, [] { opzioniSettings.setFuso(-11); }, "dd", {"-12", "-12"}},
      {"finish line up from Gps",
       kSource,
       [] {},
       "uuuu",
       {"V2 IZA-30", "X2 Test-34", "GPS-X2 Flag", "GPS-X2 Flag"}},
      {"finish line down to Gps",
       kSource,
       [] { conversionSettings.setTransponder(4); },
       "dd",
       {"Gps", "Gps"}},
      {"a stored transponder reads as V2 IZA-30",
       kSource,
       [] { conversionSettings.setTransponder(2); },
       "ud",
       {"X2 Test-34", "V2 IZA-30"}},
      {"pit lane stops at 99", kPitLane, [] { conversionSettings.setTempopit(98); }, "uu", {"99", "99"}},
      {"pit lane 0 is OFF", kPitLane, [] { conversionSettings.setTempopit(1); }, "dd", {"OFF", "OFF"}},
      {"model follows the selection order",
       kModel,
       [] {},
       "ud",
       {ConversionSettings::nomeTipoMoto(ConversionSettings::tipoMotoSuccessivo(8)),
        ConversionSettings::nomeTipoMoto(8)}},
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Ended edits are in the file, so this reload brings back what earlier cases stored, and the
    // vehicle settings are not reloaded at all. A case with an empty stored step therefore needs
    // its line untouched by the cases before it: the backlight starts from 10 because its case
    // comes ahead of the one that stores 1.
    opzioniSettings = OpzioniSettings(opzioniSettings.path());
    c.stored();
    openFromMenu();
    select(c.line);
    press("D");
    EXPECT_TRUE(isEditing(c.line));
    // Keys go in one at a time, so a wrong step in the middle shows even when the last value is
    // right.
    for (std::size_t i = 0; i < c.shown.size(); ++i) {
      press(std::string(1, c.keys[i]));
      EXPECT_EQ(value(c.line), c.shown[i]) << "after key " << i;
    }
    // The page keeps its state between visits: end the edit, leave by back.
    press("UU");
    ASSERT_EQ(current(), PageId::kMenuPage);
  }
}

TEST_F(OpzioniPageTest, EndingAnEditStoresAndPushesTheOptions) {
  openFromMenu();
  select(kStandby);
  press("Duuu");
  // The three steps have taken the value from 0 to 3, but the file waits for the end of the edit.
  EXPECT_EQ(saved("opzioniSettings.cfg", "standByTime"), "");
  press("U");
  EXPECT_FALSE(isEditing(kStandby));
  EXPECT_EQ(saved("opzioniSettings.cfg", "standByTime"), "3");
  // Kept in a variable because reading empties the list, and both the commands and the first one's
  // data are needed.
  const std::vector<SimulatedBoard::Scrittura> sent = pushes();
  std::vector<int> commands;
  for (const auto& s : sent) commands.push_back(s.comando);
  EXPECT_EQ(commands, (std::vector<int>{kOptionsCommand, kLedAndBacklightCommand, kGearsOrProfileCommand}));
  EXPECT_EQ(sent[0].dati[0], 3);
  EXPECT_EQ(cockpit->elenchiIndirizzi, 1);
  EXPECT_EQ(cockpit->testComunicazioniX2Calls, 1) << "the race-direction flag and message cleared";
  EXPECT_TRUE(notices->texts.empty());
}

TEST_F(OpzioniPageTest, EndingTheLanguageEditSaysToRestart) {
  openFromMenu();
  // The page opens on the language row, so no select() is needed. The restart hint belongs to this
  // edit; the stand-by edit ends without a notice.
  press("DuU");
  EXPECT_EQ(saved("opzioniSettings.cfg", "language"), "1");
  ASSERT_EQ(notices->texts.size(), 1u);
  EXPECT_EQ(
      notices->texts[0],
      "<P ALIGN=CENTER>Riavviare per caricare la nuova lingua <br> Reboot to load the new language </P>");
  EXPECT_EQ(value(kLanguage), "INGLESE");
}

// A save whose file cannot be replaced (a folder where its temporary file
// goes) is told, and only that: no restart hint, no model configured, no
// system restored.
TEST_F(OpzioniPageTest, ASaveNotWrittenIsToldInsteadOfItsNotice) {
  const QString failed =
      "<P ALIGN=CENTER><font color=#FF0000>ATTENZIONE:</font><br>Impostazioni non salvate:<br>memoria non "
      "scrivibile</P>";
  const struct {
    const char* what;
    const char* file;
    bool model;        // a model chosen first
    // The reset case takes seven steps down from row 2 to row 9, then D asks and d confirms.
    const char* keys;  // from the language row
  } cases[] = {
      {"the language edit, options file", "opzioniSettings.cfg", false, "DuU"},
      {"leaving with a new model, vehicle file", "conversionSettings.cfg", true, "U"},
      {"leaving with a new model, options file", "opzioniSettings.cfg", true, "U"},
      // Down to the reset row, then its confirmation.
      {"the factory reset, alarm file", "alarmSettings.cfg", false, "dddddddDd"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Called by hand to set the fixture up again for each case. The calls stay paired, since the
    // framework runs SetUp before the test body and TearDown after it.
    TearDown();
    SetUp();
    realFactoryReset();
    openFromMenu();
    if (c.model) {
      select(kModel);
      // The edit is ended before the file is blocked. That end also saves, and here the save made
      // on leaving is the one that has to fail.
      press("D" + stepsTo(8, 17) + "U");
    }
    blockSave(std::string("/home/root/settings/") + c.file);
    press(c.keys);
    // Comparing the whole list rules out a success notice beside the failure.
    EXPECT_EQ(notices->texts, std::vector<QString>{failed});
    blockSave(std::string("/home/root/settings/") + c.file, false);
  }
}

TEST_F(OpzioniPageTest, TheModelIsAppliedWhenThePageIsLeft) {
  openFromMenu();
  // A model with a set-up of its own, stored under its own code.
  const unsigned chosen = 17;
  select(kModel);
  press("D" + stepsTo(8, chosen) + "U");
  // Ending the edit leaves the model at 8; until the page is left, the choice stays with the page.
  EXPECT_EQ(conversionSettings.getTipoMoto(), 8u);
  EXPECT_TRUE(notices->texts.empty());
  pushes();
  press("U");
  EXPECT_EQ(current(), PageId::kMenuPage);
  EXPECT_EQ(conversionSettings.getTipoMoto(), chosen);
  // This key holds the model number, here 17, whatever its name suggests.
  EXPECT_EQ(saved("conversionSettings.cfg", "I,TIPO_SENSORE_ACQUA"), std::to_string(chosen));
  ASSERT_EQ(notices->texts.size(), 1u);
  EXPECT_EQ(notices->texts[0], "<P ALIGN=CENTER><br> Tipo di moto configurato <br></P>");
  // The CAN profile, then stand-by, LED and backlight, gear ratios.
  EXPECT_EQ(pushedCommands(), (std::vector<int>{kGearsOrProfileCommand, kOptionsCommand,
                                                kLedAndBacklightCommand, kGearsOrProfileCommand}));
  // Leaving without a change says nothing.
  notices->texts.clear();
  // The model is already 17, so this visit has no change to apply.
  controller->goToPage(PageId::kOpzioniPage);
  press("U");
  EXPECT_TRUE(notices->texts.empty());
}

TEST_F(OpzioniPageTest, LeavingTheDucatiKeysModelsWarns) {
  struct Case {
    unsigned to;
    bool warns;
  };
  for (const Case c : {Case{12, true}, Case{39, false}}) {
    SCOPED_TRACE(c.to);
    // The starting model is set again in each pass: from 38, choosing 12 warns and choosing 39
    // does not.
    conversionSettings.impostaTipoMoto(38);
    openFromMenu();
    select(kModel);
    press("D" + stepsTo(38, c.to));
    ASSERT_EQ(value(kModel), ConversionSettings::nomeTipoMoto(c.to));
    // This U ends the edit and does not leave the page, so the warning comes with the choice,
    // before the model is applied.
    press("U");
    ASSERT_EQ(notices->texts.size(), c.warns ? 1u : 0u);
    if (c.warns) {
      EXPECT_EQ(
          notices->texts[0],
          "<P ALIGN=CENTER>Procedendo i tasti originali Ducati<br> non saranno piu disponibili.<br>Sara "
          "necessario usare i tasti Kelvra </P>");
    }
    controller->showPage(PageId::kMenuPage);
  }
}

TEST_F(OpzioniPageTest, FactoryResetAsksFirstAndReloadsTheDefaults) {
  // The three values differ from the defaults 1, 10 and 0, so the reload can be seen on the rows.
  opzioniSettings.setFuso(5);
  opzioniSettings.setContrast(3);
  opzioniSettings.setLanguage(1);
  realFactoryReset();
  openFromMenu();
  EXPECT_EQ(value(kTimeZone), "+ 5");
  select(kReset);
  press("D");
  QDialog* box = confirmation();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->findChild<QLabel*>()->text(),
            "<P ALIGN=CENTER><font color=#FF0000>ATTENZIONE</font><br>Tutti i dati personali verranno "
            "persi!<br>DN per confermare UP per annullare</P>");
  screenshot("page14_OpzioniPage_reset");
  // Long presses are ignored while the dialog is up. The short UP after them cancels, with no
  // reset run and the cursor still on its row.
  press("UD");
  EXPECT_NE(confirmation(), nullptr);
  press("u");
  EXPECT_EQ(confirmation(), nullptr);
  EXPECT_EQ(cockpit->factoryResets, 0);
  EXPECT_EQ(cursor(), kReset);
  press("Dd");
  EXPECT_EQ(confirmation(), nullptr);
  EXPECT_EQ(cockpit->factoryResets, 1);
  ASSERT_EQ(notices->texts.size(), 1u);
  EXPECT_EQ(notices->texts[0], "<P ALIGN=CENTER>Sistema ripristinato</P>");
  // Read without leaving the page: the rows have to be refreshed by the reset itself.
  EXPECT_EQ(value(kTimeZone), "+ 1");
  EXPECT_EQ(value(kBrightness), "10");
  EXPECT_EQ(value(kLanguage), "ITALIANO");
  // Browsing again.
  press("d");
  EXPECT_EQ(cursor(), kUpdate);
}

TEST_F(OpzioniPageTest, TheResetWarnsFirstOnTheDucatiKeysModels) {
  conversionSettings.impostaTipoMoto(51);
  openFromMenu();
  select(kReset);
  // One press brings both the warning about the original keys and the question.
  press("D");
  ASSERT_EQ(notices->texts.size(), 1u);
  EXPECT_NE(notices->texts[0].indexOf("tasti originali Ducati"), -1);
  EXPECT_NE(confirmation(), nullptr);
}

TEST_F(OpzioniPageTest, BacklightScheduleFromTheEditAndBackStillEditing) {
  opzioniSettings.setContrast(11);
  openFromMenu();
  select(kBrightness);
  EXPECT_EQ(value(kBrightness), "variabile");
  press("D");
  screenshot("page14_OpzioniPage_editing");
  // Inside the edit a second D opens the schedule page. The edit is still open on return, so d
  // steps from 11 down to 10.
  press("D");
  ASSERT_EQ(current(), PageId::kEndurancePage);
  press("U");
  ASSERT_EQ(current(), PageId::kOpzioniPage);
  EXPECT_TRUE(isEditing(kBrightness));
  press("d");
  EXPECT_EQ(value(kBrightness), "10");
}

TEST_F(OpzioniPageTest, TheTeamKeyShowsModel53) {
  // With this flag set the model row shows 53, although the test stores no such model.
  conversionSettings.setGmt94(true);
  openFromMenu();
  EXPECT_EQ(value(kModel), ConversionSettings::nomeTipoMoto(53));
}

TEST_F(OpzioniPageTest, OutOfRangeSettingsAreShownAndStoredWithinTheLimits) {
  writeFile("/home/root/settings/conversionSettings.cfg", "I,TEMPOPIT=150\nI,TRANSPONDER=3\n");
  // The settings object reads its file when it is built, so it is made anew once the file has been
  // written.
  conversionSettings = ConversionSettings(PATH_SETTINGS_DIR + "conversionSettings.cfg");
  writeFile("/home/root/settings/opzioniSettings.cfg", "standByTime=40\ncontrast=25\nfuso=30\nlanguage=7\n");
  opzioniSettings = OpzioniSettings(PATH_SETTINGS_DIR + "opzioniSettings.cfg");
  openFromMenu();
  // There are two kinds of correction. The pit lane time is cut to its limit, 150 to 99, while the
  // options fall back to a default: stand-by 40 becomes 0 and not 10, time zone 30 becomes 1 and
  // not 12.
  EXPECT_EQ(value(kPitLane), "99");
  EXPECT_EQ(value(kSource), "V2 IZA-30");
  EXPECT_EQ(value(kStandby), " 0h");
  EXPECT_EQ(value(kBrightness), "10");
  EXPECT_EQ(value(kTimeZone), "+ 1");
  EXPECT_EQ(value(kLanguage), "ITALIANO");
  // Leaving writes the corrected values although nothing was edited.
  press("U");
  EXPECT_EQ(saved("conversionSettings.cfg", "I,TEMPOPIT"), "99");
  EXPECT_EQ(saved("conversionSettings.cfg", "I,TRANSPONDER"), "4");
  EXPECT_EQ(saved("opzioniSettings.cfg", "standByTime"), "0");
  EXPECT_EQ(saved("opzioniSettings.cfg", "contrast"), "10");
  EXPECT_EQ(saved("opzioniSettings.cfg", "fuso"), "1");
  EXPECT_EQ(saved("opzioniSettings.cfg", "language"), "0");
}

TEST_F(OpzioniPageTest, KeysPressedDuringASaveAreDropped) {
  openFromMenu();
  select(kModel);
  press("D" + stepsTo(8, 17) + "U");
  // While "Tipo di moto configurato" is up, the rider keeps pressing.
  notices->duringNotice = [this] { press("ddDuU"); };
  // The notice comes up inside this press, so the handler's keys arrive while the page is still
  // being left. If they were kept for later, dd would move the menu off row 7.
  press("U");
  notices->duringNotice = nullptr;
  EXPECT_EQ(current(), PageId::kMenuPage);
  EXPECT_EQ(cursor(), 7);
  EXPECT_EQ(conversionSettings.getTipoMoto(), 17u);
}

class OpzioniUpdateTest : public OpzioniPageTest {
 protected:
  void key(std::initializer_list<const char*> files) {
    // A marker in the mount folder. The tests find it gone once a firmware update has begun, and
    // still there after an attempt that came to nothing.
    writeFile("/media/usbkey/verificaMontaggioChiavetta.abc", "");
    // These files play the contents of the key; what is in them does not matter here, since the
    // tests go by their names.
    for (const char* file : files) writeFile(std::string("/dev/sda1/") + file, "x");
  }
  void update() {
    openFromMenu();
    select(kUpdate);
    press("D");
  }
  // Shown first in an attempt, before it is known whether the key holds anything to install.
  static constexpr const char* kDoNotTouch = "<P ALIGN=CENTER> ATTENZIONE <br> NON TOCCARE I TASTI </P>";
};

TEST_F(OpzioniUpdateTest, BoardFirmwareFirst) {
  // With both images on the key the firmware wins: its upload page opens and the program is not
  // booked.
  key({kQuesta.firmware, kQuesta.programma});
  update();
  EXPECT_EQ(current(), PageId::kFirmwarePage);
  EXPECT_EQ(cockpit->modalitaFirmware, std::vector<bool>{true});
  EXPECT_EQ(notices->texts, (std::vector<QString>{kDoNotTouch, kDoNotTouch}));
  EXPECT_FALSE(exists("/media/usbkey/verificaMontaggioChiavetta.abc"));
  EXPECT_EQ(cockpit->aggiornamentoSoftwareBookings, 0);
}

TEST_F(OpzioniUpdateTest, ThenTheProgram) {
  // Without a firmware image the program is booked, and the firmware mode is not touched.
  key({kQuesta.programma});
  update();
  EXPECT_EQ(current(), PageId::kSoftwarePage);
  EXPECT_EQ(cockpit->ritorniCarrello, 1);
  EXPECT_EQ(cockpit->aggiornamentoSoftwareBookings, 1);
  EXPECT_TRUE(cockpit->modalitaFirmware.empty());
}

TEST_F(OpzioniUpdateTest, AKeyWithoutUpdateFilesIsUnmounted) {
  // A key that can be read but holds neither image gets the notice about wrong files, not the one
  // about a key out of reach.
  key({"altro.txt"});
  update();
  EXPECT_EQ(current(), PageId::kOpzioniPage);
  EXPECT_EQ(notices->texts,
            (std::vector<QString>{kDoNotTouch, "<P ALIGN=CENTER> ATTENZIONE <br> File non corretti </P>"}));
  EXPECT_TRUE(exists("/media/usbkey/verificaMontaggioChiavetta.abc"));
  // After the failure the row must be back to browsing: white caption, and DN wraps from row 10 to
  // row 2.
  EXPECT_FALSE(isEditing(kUpdate));
  EXPECT_EQ(rows()->captionLabel(kUpdate)->palette().color(QPalette::WindowText), QColor(Qt::white));
  press("d");
  EXPECT_EQ(cursor(), kLanguage);
}

// The other edition's images are not this program's: nothing to update.
TEST_F(OpzioniUpdateTest, AKeyWithTheOtherEditionsFilesOffersNoUpdate) {
  key({kAltra.firmware, kAltra.programma});
  update();
  EXPECT_EQ(current(), PageId::kOpzioniPage);
  EXPECT_EQ(notices->texts,
            (std::vector<QString>{kDoNotTouch, "<P ALIGN=CENTER> ATTENZIONE <br> File non corretti </P>"}));
  EXPECT_TRUE(cockpit->modalitaFirmware.empty());
  EXPECT_EQ(cockpit->aggiornamentoSoftwareBookings, 0);
}

TEST_F(OpzioniUpdateTest, NoKey) {
  // The marker exists but nothing is put under /dev/sda1, which leads to the notice that the key
  // cannot be accessed.
  writeFile("/media/usbkey/verificaMontaggioChiavetta.abc", "");
  update();
  EXPECT_EQ(current(), PageId::kOpzioniPage);
  ASSERT_EQ(notices->texts.size(), 2u);
  EXPECT_NE(notices->texts[1].indexOf("Chiavetta non accessibile"), -1);
}

class OpzioniUpdateWithoutPagesTest : public OpzioniUpdateTest {
 protected:
  void SetUp() override {
    everyPage = false;
    OpzioniUpdateTest::SetUp();
  }
};

// A program built without the upload page must not leave serial line 2 muted.
TEST_F(OpzioniUpdateWithoutPagesTest, NothingStaysMutedAndNothingIsBooked) {
  key({kQuesta.firmware});
  update();
  EXPECT_EQ(current(), PageId::kOpzioniPage);
  // The firmware mode goes on before the page change is tried and has to be taken back when that
  // fails.
  EXPECT_EQ(cockpit->modalitaFirmware, (std::vector<bool>{true, false}));
  EXPECT_TRUE(exists("/media/usbkey/verificaMontaggioChiavetta.abc"));
  // Swapping the firmware image for the program sends the next D, still on the update row, down
  // the other branch.
  writeFile(std::string("/dev/sda1/") + kQuesta.programma, "x");
  std::remove((root() + "/dev/sda1/" + kQuesta.firmware).c_str());
  press("D");
  EXPECT_EQ(current(), PageId::kOpzioniPage);
  // With the program's page missing as well, neither the booking nor the ritorniCarrello call may
  // have happened.
  EXPECT_EQ(cockpit->aggiornamentoSoftwareBookings, 0);
  EXPECT_EQ(cockpit->ritorniCarrello, 0);
  EXPECT_TRUE(exists("/media/usbkey/verificaMontaggioChiavetta.abc"));
}

}  // namespace
