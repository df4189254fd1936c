/*
 * Works the Ducati settings page with rider keys and checks the rows shown, the values stored and
 * the bytes sent with command 0x8A. A test sets the model code first, because that starts the
 * vehicle settings afresh, then writes the stored values it needs, then opens the page. DN long
 * opens a row's edit, short keys step the value, UP long closes the edit and a further UP long
 * leaves the page. Reading the sent commands also uses them up, so a bare pushes() before an
 * action limits the next comandi() to that action.
 */
#include <gtest/gtest.h>

#include "pages/vehicles/ducati/V4Page.h"
#include "tests/pages/vehicles/VehiclePageTest.h"
#include "ui/PageRows.h"
#include "vehicle/ConversionSettings.h"

namespace {

// The values are the row numbers cursor() returns, so their order must match the page. A row that
// a model passes over keeps its number: on model 61 the cursor goes from 8 to 10, past kDes.
enum Riga { kMappa, kAbs, kDtc, kEbc, kAps, kDqs, kDwc, kDsc, kCalibrazione, kDes, kLimiter };
// The first byte carries DTC plus 64 times the riding mode, the second ABS plus 4 times DWC. DTC 5
// in mode 2 gives 5 + 128 = 133, and ABS 3 with DWC 5 gives 3 + 20 = 23.
constexpr int kComando8A = 0x8A;

class V4PageTest : public VehiclePageTest {
 protected:
  void SetUp() override {
    VehiclePageTest::SetUp();
    // Registered before standIns(), which covers the other pages.
    registerBoardPage<V4Page>(PageId::kV4Page);
    standIns();
  }
  // DN short to a row, DN long, the keys, UP long.
  void modifica(int riga, const std::string& tasti) {
    while (cursor() != riga) press("d");
    // The row must be one the cursor can reach on this model, otherwise the loop above does not
    // end.
    press("D" + tasti + "U");
  }
};

TEST_F(V4PageTest, RowsAndCursorOfEachModel) {
  const struct {
    unsigned modello;
    const char* titolo;
    std::vector<int> giu;  // the cursor after DN short from row 0, eleven times
    const char* ultimoModo;
    const char* potenza0;
  } cases[] = {
      {61, "Menu Ducati V4 ", {1, 2, 3, 4, 5, 6, 7, 8, 10, 0, 1}, "Wet", "Hi"},
      {85, "Menu Ducati V4 ", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0}, "Wet", "Hi"},
      {92, "Menu Ducati V2 ", {1, 2, 3, 4, 5, 6, 8, 10, 0, 1, 2}, "Wet", "Hi"},
      {98, "Menu Ducati V4 ", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0}, "Street", "Full"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.modello);
    impostaTipoMotoSenzaSeguito(c.modello);
    apri(PageId::kV4Page);
    EXPECT_EQ(titolo(), c.titolo);
    EXPECT_EQ(value(kAps), c.potenza0);
    EXPECT_EQ(cursori("ddddddddddd"), c.giu);
    while (cursor() != kMappa) press("d");
    press("Duuuu");
    EXPECT_EQ(value(kMappa), c.ultimoModo);
    press(
        "dddd"
        "U"
        "U");
  }
}

TEST_F(V4PageTest, TheV2HasNoSlideControlAndThreeEngineBrakeLevels) {
  impostaTipoMotoSenzaSeguito(92);
  apri(PageId::kV4Page);
  EXPECT_EQ(caption(kDsc), " ");
  EXPECT_EQ(value(kDsc), "  ");
  // Going up from row 0 wraps to 10, then passes over 9 and 7. The next key lands on kEbc, so
  // modifica starts there without moving.
  EXPECT_EQ(cursori("uuuuu"), (std::vector<int>{kLimiter, kCalibrazione, kDwc, kDqs, kAps}));
  press("u");
  modifica(kEbc, "uuuu");
  EXPECT_EQ(value(kEbc), "3");
  EXPECT_EQ(conversionSettings.leggiEbcPanigale(0), 2u) << "stored only when the page is left";
  screenshot("page56_V4Page_V2");
}

TEST_F(V4PageTest, ValuesStopAtTheirLimits) {
  const struct {
    const char* what;
    unsigned modello;
    int riga;
    const char* tasti;
    const char* mostrato;
  } cases[] = {
      {"ABS never goes to OFF", 61, kAbs, "dddd", "1"},
      {"ABS up to 3", 61, kAbs, "uuuu", "3"},
      {"traction up to 8", 61, kDtc, "uuuuuuuu", "8"},
      {"engine brake to OFF", 61, kEbc, "ddd", "OFF"},
      {"engine brake of the 2022 not below 1", 98, kEbc, "ddd", "1"},
      {"power of three modes", 61, kAps, "uuuu", "Low"},
      {"power of four modes", 104, kAps, "uuuu", "Low"},
      {"quick shift", 61, kDqs, "uu", "ON UP-DN"},
      {"wheelie up to 8", 61, kDwc, "uuuuuuuu", "8"},
      {"slide control from OFF up to 2", 61, kDsc, "dduuu", "2"},
      {"the pit limiter from OFF to 40", 61, kLimiter, "u", "40"},
      {"the pit limiter from 40 to OFF", 61, kLimiter, "ud", "OFF"},
      {"the pit limiter stays at 0", 61, kLimiter, "d", "OFF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Setting the model again in each case drops what the case before it stored.
    impostaTipoMotoSenzaSeguito(c.modello);
    apri(PageId::kV4Page);
    modifica(c.riga, c.tasti);
    EXPECT_EQ(value(c.riga), c.mostrato);
    press("U");
  }
  // The pit limiter at 80 stays there.
  impostaTipoMotoSenzaSeguito(61);
  // Must follow the model code, which would otherwise reset the stored 80.
  conversionSettings.setLimiterV4(80);
  apri(PageId::kV4Page);
  modifica(kLimiter, "uu");
  EXPECT_EQ(value(kLimiter), "80");
  press("U");
  // A stored engine brake of 0 on the 2022 shows as 1.
  impostaTipoMotoSenzaSeguito(98);
  conversionSettings.setEbcPanigale(0, 0);
  apri(PageId::kV4Page);
  EXPECT_EQ(value(kEbc), "1");
}

TEST_F(V4PageTest, AModeChangeStoresTheModeShownAndSendsTheMotorcyclesMode) {
  impostaTipoMotoSenzaSeguito(97);
  conversionSettings.setMappaPanigale(2);
  conversionSettings.setLimiterV4(55);
  apri(PageId::kV4Page);
  EXPECT_EQ(value(kMappa), "RaceA");
  modifica(kDtc, "uu");
  EXPECT_EQ(value(kDtc), "5");
  // Drops the commands sent so far, so that the mode change is counted alone.
  pushes();
  while (cursor() != kMappa) press("d");
  press("Du");
  EXPECT_EQ(value(kMappa), "RaceB");
  // The traction value goes to the mode that was shown while it was edited, and it is stored at
  // the step to RaceB, with the mode edit still open.
  EXPECT_EQ(saved("conversionSettings.cfg", "I,DTC_PANIGALE_RACE"), "5");
  EXPECT_EQ(saved("conversionSettings.cfg", "LIMITER_V4"), "55");
  // Index 2's factory values: DTC 5, DQS 0, ABS 3, DWC 5, APS 0, EBC 2, DSC 2.
  EXPECT_EQ(comandi(kComando8A), (std::vector<std::vector<int>>{{5 + 64 * 2, 3 + 4 * 5, 2 + 8 * 2}}));
  EXPECT_EQ(cockpit->inviaFraseMotoCalls, 1);
  press("U");
}

TEST_F(V4PageTest, TheReportedPitLimiterSpeedInTheLastRowsCaption) {
  impostaTipoMotoSenzaSeguito(104);
  const struct {
    int valore;
    const char* caption;
  } cases[] = {
      {0, "Pit limiter speed V4R 2023 (--):"},  {39, "Pit limiter speed V4R 2023 (--):"},
      {40, "Pit limiter speed V4R 2023 (40):"}, {60, "Pit limiter speed V4R 2023 (60):"},
      {80, "Pit limiter speed V4R 2023 (80):"}, {81, "Pit limiter speed V4R 2023 (--):"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.valore);
    // Set before the page opens, since the caption is checked without a key press. The limits 40
    // and 80 are themselves shown; 39 and 81 give dashes.
    cockpit->valoreV4 = c.valore;
    apri(PageId::kV4Page);
    EXPECT_EQ(caption(kLimiter), c.caption);
    press("U");
  }
}

TEST_F(V4PageTest, TheCalibrationAndTheSuspensionPage) {
  impostaTipoMotoSenzaSeguito(98);
  conversionSettings.setMappaPanigale(2);
  apri(PageId::kV4Page);
  screenshot("page56_V4Page");
  pushes();
  // Eight steps down reach kCalibrazione, row 8, as this model passes over no row.
  press("ddddddddD");
  EXPECT_EQ(current(), PageId::kRaceWidgetQuor);
  const std::vector<std::vector<int>> inviati = comandi(kComando8A);
  ASSERT_EQ(inviati.size(), 1u);
  // The mode sits in the top two bits of the byte: 2 * 64 = 128, and 128 >> 6 is 2 whatever the
  // traction value below it.
  EXPECT_EQ(inviati[0][0] >> 6, 2) << "the motorcycle's riding mode";
  EXPECT_EQ(inviati[0][2] & 4, 4) << "the calibration";
  apri(PageId::kV4Page);
  // The cursor is still on the calibration row from the visit before, so one step reaches kDes.
  press("d");
  ASSERT_EQ(cursor(), kDes);
  // From mode RaceB: the suspension page of mode 1.
  press(
      "uuuuuuuuu"
      "DuU"
      "ddddddddd"
      "D");
  EXPECT_EQ(current(), PageId::kSospV4);
  EXPECT_EQ(cockpit->valoreSospV4, 1);
  EXPECT_EQ(comandi(kComando8A).size(), 1u) << "the mode change only";
}

}  // namespace
