/*
 * Checks the Panigale page, whose rows depend on the motorcycle's model and whose values belong to
 * one riding mode at a time. Tests look rows up by caption, because the same setting can sit at
 * another index on another model. Changing the mode shown stores the values of the mode being
 * left, and leaving the page stores those of the mode on show. What goes to the board with command
 * 0x8A describes the motorcycle's own mode, even when another is displayed.
 */
#include <gtest/gtest.h>

#include "pages/vehicles/ducati/PanigalePage.h"
#include "tests/pages/vehicles/VehiclePageTest.h"
#include "ui/PageRows.h"
#include "vehicle/ConversionSettings.h"

namespace {

constexpr int kComando8A = 0x8A;

class PanigalePageTest : public VehiclePageTest {
 protected:
  void SetUp() override {
    VehiclePageTest::SetUp();
    registerBoardPage<PanigalePage>(PageId::kPanigalePage);
    standIns();
  }
  PanigalePage* pagina() const { return dynamic_cast<PanigalePage*>(top()); }
  // The row whose caption starts so, -1 when the page has none.
  int riga(const QString& inizio) const {
    for (int r = 0; r < rows()->count(); ++r)
      if (caption(r).startsWith(inizio)) return r;
    return -1;
  }
  // The caption of the row under the cursor after each key.
  std::vector<QString> righe(const std::string& tasti) {
    std::vector<QString> viste;
    for (int r : cursori(tasti)) viste.push_back(caption(r));
    return viste;
  }
};

TEST_F(PanigalePageTest, The899HasNoExtendedRowsAndTheCursorJumpsThem) {
  impostaTipoMotoSenzaSeguito(38);
  // The second argument is the mode, here 0.
  conversionSettings.setDqsPanigale(2, 0);
  apri(PageId::kPanigalePage);
  EXPECT_EQ(titolo(), "Menu Panigale ");
  EXPECT_EQ(rows()->count(), 9);
  EXPECT_EQ(riga("Ducati DWC"), -1);
  EXPECT_EQ(riga("Start calibrazione"), -1);
  EXPECT_EQ(value(riga("Ducati Quick Shift")), "ON UP") << "a stored 2 is the 899's ON UP";
  EXPECT_EQ(righe("ddddd"),
            (std::vector<QString>{"Valore abs:", "Ducati Traction Control:", "Engine Brake Control:",
                                  "Potenza motore:", "Ducati Quick Shift:"}));
  EXPECT_EQ(righe("du"), (std::vector<QString>{"Dda:", "Ducati Quick Shift:"}));
  // Two steps up leave ON UP in place: it is the top value on this model.
  press("Duu");
  EXPECT_EQ(value(riga("Ducati Quick Shift")), "ON UP");
  press("U");
  screenshot("page31_PanigalePage");
}

TEST_F(PanigalePageTest, The1299VisitsEveryRowAndStartsTheCalibration) {
  impostaTipoMotoSenzaSeguito(51);
  conversionSettings.setMappaPanigale(1);
  apri(PageId::kPanigalePage);
  EXPECT_EQ(rows()->count(), 12);
  // Twelve rows but eleven stops: row 11 is passed over in both directions.
  EXPECT_EQ(cursori("dddddddddddd"), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 1}));
  EXPECT_EQ(cursori("uu"), (std::vector<int>{0, 10}));
  // Nine steps from row 10, the first wrapping to row 0, end on row 8.
  press("ddddddddd");
  ASSERT_EQ(caption(cursor()), "Start calibrazione");
  pushes();
  // On this row a long DN acts at once, with no edit: it sends the command and changes to another
  // page.
  press("D");
  // The Sport mode's factory values, and the calibration in the third byte.
  EXPECT_EQ(comandi(kComando8A),
            (std::vector<std::vector<int>>{{4 + 16 + 64, 2 + 16 + 0, 2 + 8 * 0 + 4 + 128}}));
  EXPECT_EQ(current(), PageId::kRaceWidgetQuor);
  screenshot("page31_PanigalePage_1299");
}

TEST_F(PanigalePageTest, TheValuesOfEachModeAreStoredWhenTheModeChanges) {
  impostaTipoMotoSenzaSeguito(82);
  conversionSettings.setMappaPanigale(2);
  // Mode 2 is Race, the motorcycle's mode set just above; the 6 is expected in the command further
  // down.
  conversionSettings.setDwcPanigale(6, 2);
  conversionSettings.setSceltaPanigale(3);
  apri(PageId::kPanigalePage);
  EXPECT_EQ(value(0), "Race");
  EXPECT_EQ(value(riga("Valore abs")), "1");
  // Race's ABS to 3, then to Sport.
  press(
      "dDuuuuU"
      "uDdU");
  // Still empty because the mode has not changed yet: Race is the first mode, so the DN on the
  // mode row had nowhere to go.
  EXPECT_EQ(saved("conversionSettings.cfg", "I,ABS_PANIGALE_RACE"), "");
  pushes();
  // This UP moves from Race to Sport, which stores Race's ABS and loads Sport's.
  press("Du");
  EXPECT_EQ(value(0), "Sport");
  EXPECT_EQ(value(riga("Valore abs")), "2");
  EXPECT_EQ(saved("conversionSettings.cfg", "I,ABS_PANIGALE_RACE"), "3");
  // The motorcycle's mode goes to the board, with the 959's stored wheelie
  // control and key assignment that the page does not show.
  EXPECT_EQ(comandi(kComando8A), (std::vector<std::vector<int>>{{5 + 0 + 128, 3 + 4 * 6, 2 + 8 * 3 + 0}}));
  press("uu");
  EXPECT_EQ(value(0), "Wet") << "Wet is the last mode";
  press(
      "U"
      "U");
  EXPECT_EQ(current(), PageId::kMenuIngressi2Page);
  // Leaving stores the mode on show, Wet, without a further mode change.
  EXPECT_EQ(saved("conversionSettings.cfg", "I,ABS_PANIGALE_WET"), "3");
}

TEST_F(PanigalePageTest, TheErrorsAndTheDdaStateOfTheBoardsWords) {
  const struct {
    const char* what;
    // Words 0 to 12 carry one error per bit, numbered 8 x word + bit + 1: word 1 bit 0 is code 9.
    // Word 13 is the DDA percentage and word 14 tells whether it is valid.
    PanigalePage::Parole parole;
    unsigned dda;
    const char* contatore;
    const char* testo;
    const char* statoDda;
  } cases[] = {
      {"nothing reported", {}, 0, "0", " ", "NON ATTIVA (--%)"},
      {"word 6 = 0x60", {0, 0, 0, 0, 0, 0, 0x60}, 0, "1/2", "APS Error", "NON ATTIVA (--%)"},
      {"code 9 has no text", {0, 1}, 0, "1/1", "Codice debug=9", "NON ATTIVA (--%)"},
      {"the last code",
       {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80},
       0,
       "1/1",
       "Abs error",
       "NON ATTIVA (--%)"},
      {"a percentage", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 37, 1}, 1, "0", " ", "ATTIVA (37%)"},
      {"a percentage not valid", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 37, 0}, 1, "0", " ", "ATTIVA (--%)"},
  };
  impostaTipoMotoSenzaSeguito(39);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Whether the DDA is active comes from this setting, not from the words, so it must be set
    // before the page opens.
    conversionSettings.setDdaPanigale(c.dda, 0);
    apri(PageId::kPanigalePage);
    pagina()->aggiornaValori(c.parole);
    EXPECT_EQ(value(riga("Numero errori")), c.contatore);
    EXPECT_EQ(value(riga("Codice errore")), c.testo);
    EXPECT_EQ(value(riga("Dda")), c.statoDda);
    press("U");
  }
}

}  // namespace
