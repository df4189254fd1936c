/*
 * Drives the display settings page by key presses and checks what it shows, what it previews and
 * what it writes. The page works on two settings objects, track and road, each with its own file,
 * and on the global mode that tells which of them is current. A box flag kept with the track
 * settings turns the same ten rows into an editor for the box pages. A long DN opens an edit,
 * short presses step the value and a long UP saves it, while a long UP outside an edit leaves
 * without writing. The objects are globals, so the fixture puts the mode and the current pointer
 * back around each test.
 */
#include <gtest/gtest.h>

#include <QLabel>

#include "can/CanSettings.h"
#include "core/Edition.h"
#include "core/ModalitaGlobale.h"
#include "core/VisualSettings.h"
#include "pages/setup/VisualizzaPageQuor.h"
#include "tests/support/BoardPageFixture.h"
#include "tests/support/QtPrinters.h"
#include "ui/PageId.h"
#include "ui/PageRows.h"

namespace {

// The order matches the cursor positions. In the box modes kArea1 picks a cell and kArea2 the
// quantity shown in it, while kArea3 and kArea4 are blank or unused.
enum Row { kMode, kCentre, kUnit, kRpm, kStyle, kOptions, kArea1, kArea2, kArea3, kArea4 };

class VisualizzaPageQuorTest : public BoardPageFixture {
 protected:
  void SetUp() override {
    BoardPageFixture::SetUp();
    registerPage<VisualizzaPageQuor>(PageId::kVisualizzaPageQuor);
    standIns();
    // Mode 0 goes with the track settings and 1 with the road ones. The two variables are set
    // together so that they agree when the page is first shown.
    modalitaGlobale = 0;
    currentVisualSettings = &visualSettingsPista;
  }
  void TearDown() override {
    // Both are globals that saving a road page changes, and they would carry over into the next
    // test.
    modalitaGlobale = 0;
    currentVisualSettings = &visualSettingsPista;
    BoardPageFixture::TearDown();
  }
  // From the main menu, as the rider gets there.
  VisualizzaPageQuor* page() {
    open(PageId::kMenuPage);
    controller->goToPage(PageId::kVisualizzaPageQuor);
    return dynamic_cast<VisualizzaPageQuor*>(top());
  }
  // Browsing from row 0 down to a row, then DN long.
  void edit(int row, const std::string& keys) { press(std::string(size_t(row), 'd') + "D" + keys); }
  // The upper rev limit has a label of its own beside the row's value, so value(kRpm) gives only
  // the lower one.
  QString upperEnd() { return dynamic_cast<VisualizzaPageQuor*>(top())->etichettaRpmMax()->text(); }
  QString preview() { return dynamic_cast<VisualizzaPageQuor*>(top())->getAnteprima(); }
  // Reads the file, not the object in memory, so it stays empty until a save has written the key.
  std::string track(const std::string& key) const { return saved("visualSettingsPista.cfg", key); }
  std::string road(const std::string& key) const { return saved("visualSettingsStrada.cfg", key); }
};

TEST_F(VisualizzaPageQuorTest, ANewInstallation) {
  page();
  const char* const captions[] = {
      "Modalita:", "Posizione velocita:", "Unita velocita:", "RPM:",           "Colore sfondo:",
      "Opzioni",   "Posizione uno:",      "Posizione due:",  "Posizione tre:", "Posizione quattro:"};
  const char* const values[] = {"PISTA 1", " ",           "C-Kmh",          "    0",    "Standard",
                                " ",       "Temperatura", "Tensione Batt.", "Lap Time", "Counter A"};
  for (int r = 0; r < 10; ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(caption(r), captions[r]);
    // The centre row has only a placeholder in the array and is checked on its own after the loop.
    if (r != kCentre) {
      EXPECT_EQ(value(r), values[r]);
    }
  }
  EXPECT_EQ(value(kCentre), "Vel1");
  EXPECT_EQ(upperEnd(), "- 15000");
  EXPECT_EQ(cursor(), kMode);
  EXPECT_EQ(preview(), ":gui/res/DisplayAn.png");
  EXPECT_EQ(rows()->captionLabel(kArea1)->width(), 425);
  EXPECT_EQ(rows()->valueLabel(kArea1)->width(), 320);
  screenshot("page6_VisualizzaPageQuor");
}

// The flag wins over the global mode: that is 1, which alone would open PISTA 2, yet the page
// shows BOX 1. Rows without a meaning there show dashes or blanks.
TEST_F(VisualizzaPageQuorTest, TheBoxFlagOpensOnTheFirstBoxPage) {
  visualSettingsPista.setPaginabox(1);
  modalitaGlobale = 1;
  // Box page 0, cell 0, both counted from 0. Code 23 is the quantity shown as Rpm.
  visualSettingsPista.setSceltaPagina(0, 0, 23);
  page();
  EXPECT_EQ(value(kMode), "BOX 1");
  for (int r : {kCentre, kUnit, kStyle}) EXPECT_EQ(value(r), "---") << r;
  EXPECT_EQ(value(kRpm), " ");
  EXPECT_EQ(upperEnd(), "---");
  EXPECT_EQ(caption(kArea1), "Posizione:");
  EXPECT_EQ(caption(kArea2), "Scelta posizione:");
  EXPECT_EQ(caption(kArea3), "  ");
  EXPECT_EQ(value(kArea1), "1");
  EXPECT_EQ(value(kArea2), "Rpm");
  EXPECT_EQ(value(kArea3), "");
}

TEST_F(VisualizzaPageQuorTest, SavingInABoxModeSetsTheFlagAndKeepsTheMode) {
  // Written beforehand so that the end of the test can tell an untouched mode file from one that
  // was never there.
  writeFile("/home/root/settings/modalitaGlobale.cfg", "1\n");
  modalitaGlobale = 1;
  // Differs from the track's 1, so the two files can be seen to take their values each from its
  // own object.
  visualSettingsStrada.setTipoVel(2);
  page();
  EXPECT_EQ(value(kMode), "PISTA 2");
  // Up three modes: BOX 3; the rows show the box page while editing.
  edit(kMode, "uuu");
  EXPECT_EQ(value(kMode), "BOX 3");
  EXPECT_EQ(caption(kArea1), "Posizione:");
  // Stepping the mode changes only what is shown. The flag reaches the file with the long UP.
  EXPECT_EQ(track("paginabox"), "");
  press("U");
  EXPECT_EQ(track("paginabox"), "1");
  EXPECT_EQ(readFile("/home/root/settings/modalitaGlobale.cfg"), "1\n");
  EXPECT_EQ(modalitaGlobale, 1);
  // Both race pages are written whatever the mode.
  EXPECT_EQ(track("tipoVel"), "1");
  EXPECT_EQ(road("tipoVel"), "2");
  // The last cell of the last box page, 3 and 11 counted from 0, is written too, with 22, the code
  // of an empty cell.
  EXPECT_EQ(track("sceltaPagina-3-11-"), "22");
}

// Saving a race page has to change three things together: the flag is cleared, the global mode and
// its file become 1, and the current settings point to the road object.
TEST_F(VisualizzaPageQuorTest, SavingTheRoadPageClearsTheFlagAndMakesItCurrent) {
  visualSettingsPista.setPaginabox(1);
  page();
  // From BOX 1 down to PISTA 2.
  edit(kMode, "d");
  EXPECT_EQ(value(kMode), "PISTA 2");
  press("U");
  EXPECT_EQ(track("paginabox"), "0");
  EXPECT_EQ(modalitaGlobale, 1);
  EXPECT_EQ(readFile("/home/root/settings/modalitaGlobale.cfg"), "1\n");
  EXPECT_EQ(currentVisualSettings.get(), &visualSettingsStrada);
}

TEST_F(VisualizzaPageQuorTest, ModelsWithAStyleOfTheirOwn) {
  for (unsigned model : {68u, 89u}) {
    SCOPED_TRACE(model);
    conversionSettings.setTipoMoto(model);
    // Style 1 is not the one these models use, so the Carbon shown comes from the model. The save
    // then replaces the stored 1 with 4 in both files.
    visualSettingsPista.setColoreSfondo(1);
    page();
    EXPECT_EQ(value(kStyle), "Carbon");
    edit(kStyle, "U");
    EXPECT_EQ(track("coloreSfondo"), "4");
    EXPECT_EQ(road("coloreSfondo"), "4");
    press("u");
  }
}

// Only mode, options, cell and quantity take the cursor, that is rows 0, 5, 6 and 7, and it wraps
// at both ends. The steps run on from one another, beginning on the mode row.
TEST_F(VisualizzaPageQuorTest, BoxModesVisitTheirFourRows) {
  visualSettingsPista.setPaginabox(1);
  page();
  const struct {
    const char* keys;
    int row;
  } steps[] = {{"u", kArea2}, {"d", kMode},  {"d", kOptions}, {"d", kArea1},
               {"d", kArea2}, {"u", kArea1}, {"u", kOptions}, {"u", kMode}};
  for (const auto& s : steps) {
    press(s.keys);
    EXPECT_EQ(cursor(), s.row) << s.keys;
  }
}

// The page remembers its row between shows. Row 3 does not exist for the cursor in a box mode, so
// it has to fall back to row 0 instead of standing on a row it could never reach.
TEST_F(VisualizzaPageQuorTest, ACursorLeftOnARaceRowGoesBackToTheFirstInABoxMode) {
  page();
  press("ddd");
  ASSERT_EQ(cursor(), kRpm);
  press("U");
  visualSettingsPista.setPaginabox(1);
  page();
  EXPECT_EQ(cursor(), kMode);
  // A race mode keeps the row it was left on.
  visualSettingsPista.setPaginabox(0);
  page();
  press("dddU");
  page();
  EXPECT_EQ(cursor(), kRpm);
}

// edit() sends six short DN here, counted for a race mode. Over the four rows of a box mode that
// is one full turn and two more, which still ends on kArea1.
TEST_F(VisualizzaPageQuorTest, BoxCellsAndTheirQuantities) {
  visualSettingsPista.setPaginabox(1);
  page();
  // The fifth cell of box page 1: DN from the first cell wraps to 12.
  edit(kArea1, "uuuu");
  EXPECT_EQ(value(kArea1), "5");
  EXPECT_EQ(preview(), ":gui/res/pos5.png");
  press("U");
  EXPECT_EQ(cursor(), kArea1);
  press("d");
  // The preview keeps following the chosen cell when the cursor moves on to its quantity.
  EXPECT_EQ(preview(), ":gui/res/pos5.png");
  // Empty (22), then up twice: Rpm and Temperatura.
  press("Duu");
  EXPECT_EQ(value(kArea2), "Temperatura");
  screenshot("page6_VisualizzaPageQuor_boxCell");
  press("U");
  // The key counts from 0, so the cell shown as 5 is stored as 4. Two steps up from 22 give 24.
  EXPECT_EQ(track("sceltaPagina-0-4-"), "24");
  EXPECT_EQ(track("paginabox"), "1");
  // Five steps down from cell 5 pass 4, 3, 2 and 1 and wrap to 12.
  press("uDdddddU");
  EXPECT_EQ(value(kArea1), "12");
}

TEST_F(VisualizzaPageQuorTest, ACodeFromElsewhereStepsIntoTheCycle) {
  visualSettingsPista.setPaginabox(1);
  // 500 is a code the page has no name for. It is shown as blank, and the first step must still
  // find a place in the cycle.
  visualSettingsPista.setSceltaPagina(0, 0, 500);
  page();
  // Three presses are enough: the box modes go from the mode row to the options, the cell and then
  // the quantity.
  press("ddd");
  ASSERT_EQ(cursor(), kArea2);
  EXPECT_EQ(value(kArea2), "");
  press("Du");
  EXPECT_EQ(value(kArea2), "Lap Time");
  // Back from 0 with no CAN channel on: the tyres.
  press("dd");
  EXPECT_EQ(value(kArea2), "Press. Post.");
}

TEST_F(VisualizzaPageQuorTest, DisplayAreaCycles) {
  visualSettingsPista.setVisualItemArea(6, 1);
  visualSettingsPista.setVisualItemArea(23, 2);
  page();
  edit(kArea1, "u");
  EXPECT_EQ(value(kArea1), "Predictive Lap");
  press("u");
  EXPECT_EQ(value(kArea1), "Lap Count");
  // One step back from Lap Count, so that Predictive Lap, stored as 165, is what gets saved.
  press("d");
  press("U");
  EXPECT_EQ(track("visualItem_area1"), "165");
  // Area 2 never offers the water temperature: after Rpm analog input 9.
  press("dDu");
  EXPECT_EQ(value(kArea2), QString(10, QLatin1Char(' ')) +
                               QString::fromStdString(conversionSettings.canaleAnalogico(9).nome));
  press("U");
  // A single step took the stored 23 to 27, so the codes between them are passed over in this
  // area.
  EXPECT_EQ(track("visualItem_area2"), "27");
}

TEST_F(VisualizzaPageQuorTest, CentreValueSteps) {
  page();
  canSettings.setTipoCanale(7, 2);
  edit(kCentre, "u");
  EXPECT_EQ(value(kCentre), "Temp.");
  press("u");
  EXPECT_EQ(value(kCentre), "Gear");
  press("u");
  EXPECT_EQ(value(kCentre), " GPS");
  press("U");
  // GPS is stored as 0, although it is reached by stepping up from Vel1, which is stored as 1.
  EXPECT_EQ(track("tipoVel"), "0");
}

// Both ends share one row and one edit. isEditing() is true only while the lower end is being
// changed, which is how the test knows which end the keys act on.
TEST_F(VisualizzaPageQuorTest, TheRevRange) {
  visualSettingsPista.setRpmMin(0);
  visualSettingsPista.setRpmMax(18000);
  page();
  // The lower end is edited first; DN long moves to the upper end and back.
  edit(kRpm, "");
  EXPECT_TRUE(isEditing(kRpm));
  press("d");
  EXPECT_EQ(value(kRpm), "    0") << "the lower end stops at 0";
  press("Du");
  EXPECT_FALSE(isEditing(kRpm));
  screenshot("page6_VisualizzaPageQuor_upperEnd");
  EXPECT_EQ(upperEnd(), "- 18000") << "the upper end stops at 18000";
  // At 1000 a step, 17 presses bring 18000 down to 1000. The other three push against the limit
  // and must change nothing.
  for (int i = 0; i < 20; ++i) press("d");
  EXPECT_EQ(upperEnd(), "-  1000") << "no closer than 1000 to the lower end";
  press("D");
  EXPECT_TRUE(isEditing(kRpm));
  press("u");
  EXPECT_EQ(value(kRpm), "    0") << "nor the lower end to the upper";
  press("U");
  EXPECT_EQ(track("rpmMin"), "0");
  EXPECT_EQ(track("rpmMax"), "1000");
}

// A full step down from 500 would fall below 0, so the value has to stop there.
TEST_F(VisualizzaPageQuorTest, ALowerEndOffTheThousandsStepsDownToZero) {
  visualSettingsPista.setRpmMin(500);
  page();
  edit(kRpm, "d");
  EXPECT_EQ(value(kRpm), "    0");
  press("U");
  EXPECT_EQ(track("rpmMin"), "0");
}

TEST_F(VisualizzaPageQuorTest, UnitAndStyleAreOneValueForBothRacePages) {
  page();
  edit(kUnit, "uuuu");
  EXPECT_EQ(value(kUnit), "F-Kmh");
  press("U");
  // Back to the mode row, since edit() counts its presses from row 0.
  press("uu");
  edit(0, "u");
  EXPECT_EQ(value(kMode), "PISTA 2");
  EXPECT_EQ(value(kUnit), "F-Kmh");
  press("U");
  // The unit was chosen on PISTA 1, yet the road file holds it as well, because both objects are
  // written with the same value.
  EXPECT_EQ(road("unitaVel"), "3");
  EXPECT_EQ(track("unitaVel"), "3");
  // Four rows down from the mode to the style, and then into its edit.
  press("ddddD");
  // Up to the edition's last style, and no wrap: the Bluetooth-only edition
  // has six.
  for (int i = 0; i < 9; ++i) press("u");
  // Nine presses are more than either edition has styles, so the value can only be the last one: 5
  // of 0 to 5, or 7 of 0 to 7.
  EXPECT_EQ(value(kStyle), Edition::bluetoothOnly ? "Classic" : "Tech2");
  press("U");
  EXPECT_EQ(track("coloreSfondo"), Edition::bluetoothOnly ? "5" : "7");
}

// A stored Tech2 from the full edition: the Bluetooth-only edition shows
// and saves its first style instead; down from the first stays there.
TEST_F(VisualizzaPageQuorTest, AStoredStyleTheEditionLacks) {
  visualSettingsPista.setColoreSfondo(7);
  page();
  EXPECT_EQ(value(kStyle), Edition::bluetoothOnly ? "Standard" : "Tech2");
  // The smaller edition also steps down once, to show that its first style does not wrap. The
  // other saves the stored style as it is.
  edit(kStyle, Edition::bluetoothOnly ? "d" : "");
  EXPECT_EQ(value(kStyle), Edition::bluetoothOnly ? "Standard" : "Tech2");
  press("U");
  EXPECT_EQ(track("coloreSfondo"), Edition::bluetoothOnly ? "0" : "7");
}

TEST_F(VisualizzaPageQuorTest, PreviewsFollowTheStyleInForce) {
  // The area's number and the style in force make up the picture's name: area 2 is Display2An
  // under style 5 and DisplayTech2 under style 7. On a row outside the areas the general DisplayAn
  // is shown.
  const struct {
    unsigned style;
    int row;
    const char* picture;
  } cases[] = {{0, kArea1, "Display1.png"},   {4, kArea4, "Display4.png"},     {5, kArea2, "Display2An.png"},
               {6, kArea3, "Display3An.png"}, {7, kArea2, "DisplayTech2.png"}, {7, kStyle, "DisplayAn.png"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.picture);
    // kStiliSfondo counts the edition's styles and the numbers start at 0, so with six of them
    // styles 6 and 7 are passed over.
    if (c.style >= VisualSettings::kStiliSfondo) continue;  // a style the edition lacks
    visualSettingsPista.setColoreSfondo(c.style);
    page();
    while (cursor() != c.row) press("d");
    EXPECT_EQ(preview(), QString(":gui/res/") + c.picture);
    screenshot(QString("page6_VisualizzaPageQuor_style%1_row%2").arg(c.style).arg(c.row));
    while (cursor() != 0) press("d");
  }
}

// The options row does not edit anything: a long DN there opens another page.
TEST_F(VisualizzaPageQuorTest, OptionsAndLeaving) {
  page();
  // Long UP while browsing leaves without writing.
  press("U");
  EXPECT_EQ(current(), PageId::kMenuPage);
  EXPECT_EQ(track("unitaVel"), "");
  page();
  press("dddddD");
  EXPECT_EQ(current(), PageId::kTastiPage);
}

}  // namespace
