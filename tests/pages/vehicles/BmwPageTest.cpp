/*
 * Drives the BMW settings page with simulated key presses and checks the rows it shows, the limits
 * of its edits and what reaches the settings file. The tests pack mode words with parola, put them
 * in the shared conversionSettings through imposta, and only then open the page with apri, so that
 * it starts from those values. In the key strings a capital letter is a long press: D opens an
 * edit, and U closes it or, with no edit open, leaves the page. Leaving is what stores the values.
 */
#include <gtest/gtest.h>

#include <QLabel>

#include "pages/vehicles/bmw/BmwPage.h"
#include "tests/pages/vehicles/VehiclePageTest.h"
#include "ui/PageRows.h"
#include "vehicle/ConversionSettings.h"

namespace {

// The packed word of a mode: pit limiter, ABS, wheelie, DTC, engine brake, engine.
unsigned parola(unsigned pit, unsigned abs, unsigned wheelie, unsigned dtc, unsigned freno, unsigned motore) {
  // Nothing is masked, so an argument wider than its field (6 bits for the pit limiter, 3 for
  // those after it) would spill into the next one. parola(10, 2, 1, 3, 2, 1) is 10 + 128 + 512 +
  // 12288 + 65536 + 262144 = 340618.
  return pit | abs << 6 | wheelie << 9 | dtc << 12 | freno << 15 | motore << 18;
}

class BmwPageTest : public VehiclePageTest {
 protected:
  void SetUp() override {
    VehiclePageTest::SetUp();
    registerBoardPage<BmwPage>(PageId::kBmwPage);
    standIns();
  }
  void imposta(unsigned mappa, unsigned m1, unsigned m2, unsigned m3) {
    conversionSettings.setBmwMappaPro(mappa);
    // The setter counts the modes from 0, while the keys read by salvato count from 1: index 0 is
    // saved as BMW_PRO_1.
    conversionSettings.setBmwPro(m1, 0);
    conversionSettings.setBmwPro(m2, 1);
    conversionSettings.setBmwPro(m3, 2);
  }
  QColor colore(int riga) const { return rows()->valueLabel(riga)->palette().color(QPalette::WindowText); }
  std::string salvato(int modo) const {
    return saved("conversionSettings.cfg", "I,BMW_PRO_" + std::to_string(modo));
  }
};

TEST_F(BmwPageTest, WithoutAModeTheCursorStaysOnTheFirstRowAndTheRestIsGrey) {
  impostaTipoMotoSenzaSeguito(76);
  imposta(0, parola(10, 2, 1, 3, 2, 1), parola(0, 0, 0, 0, 0, 0), parola(10, 0, 0, 0, 0, 0));
  apri(PageId::kBmwPage);
  EXPECT_EQ(titolo(), "BMW Settings ");
  const char* placeholder[] = {"OFF", "2", "2", "2", "1", "2", "4400"};
  for (int r = 0; r < 7; ++r) EXPECT_EQ(value(r), placeholder[r]) << r;
  EXPECT_EQ(colore(1), QColor(Qt::gray));
  EXPECT_EQ(cursori("ddu"), (std::vector<int>{0, 0, 0}));
  screenshot("page71_BmwPage_off");
  // Mode 1 in editing: its values, white at once.
  press("Du");
  // Against the stored word, engine 1, engine brake 2, DTC 3 and ABS 2 show one higher, wheelie 1
  // shows as it is, and pit limiter 10 shows as 3400 + 10 * 100 = 4400.
  const char* modo1[] = {"1", "2", "3", "4", "1", "3", "4400"};
  for (int r = 0; r < 7; ++r) EXPECT_EQ(value(r), modo1[r]) << r;
  EXPECT_EQ(colore(6), QColor(Qt::white));
  EXPECT_TRUE(isEditing(0));
  press("U");
  EXPECT_EQ(cursori("dddddddu"), (std::vector<int>{1, 2, 3, 4, 5, 6, 0, 6}));
  screenshot("page71_BmwPage");
}

const char* const kCinquantaSu = "uuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuuu";

TEST_F(BmwPageTest, EveryValueStopsAtTheLimitsOfItsModel) {
  const struct {
    const char* what;
    unsigned modello;
    int riga;
    const char* tasti;
    const char* mostrato;
  } cases[] = {
      {"traction up to 4 on the 2019", 76, 3, "uuuuuu", "4"},
      {"traction up to 6 on the 2023", 107, 3, "uuuuuu", "6"},
      {"engine up to 4 on the 2022", 106, 1, "uuuuuu", "4"},
      {"engine up to 5 on the 2023", 107, 1, "uuuuuu", "5"},
      {"engine brake up to 3", 76, 2, "uuuuu", "3"},
      {"wheelie OFF at 0", 76, 4, "dddd", "OFF"},
      {"ABS up to 5", 76, 5, "uuuuuu", "5"},
      {"ABS down to 1", 76, 5, "dddddd", "1"},
      {"the pit limiter up to 8000", 76, 6, kCinquantaSu, "8000"},
      {"the pit limiter OFF at 0", 76, 6, "dddd", "OFF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    impostaTipoMotoSenzaSeguito(c.modello);
    // The third word gets the same pit limiter as the first, because the page takes that row from
    // mode 3. From 2, the limit of 8000 is 44 steps up (3400 + 46 * 100).
    imposta(1, parola(2, 1, 1, 1, 1, 1), 0, parola(2, 0, 0, 0, 0, 0));
    apri(PageId::kBmwPage);
    for (int i = 0; i < c.riga; ++i) press("d");
    press(std::string("D") + c.tasti);
    EXPECT_EQ(value(c.riga), c.mostrato);
    // The first U closes the edit and the second leaves the page, so the next case opens it
    // afresh.
    press("UU");
  }
}

TEST_F(BmwPageTest, LeavingStoresTheThreeModesWithOnePitLimiterAndAsksForTheSentence) {
  impostaTipoMotoSenzaSeguito(76);
  // Mode 3's engine field holds 5, past the 2019's range.
  imposta(2, parola(5, 1, 1, 1, 1, 1), parola(5, 2, 2, 2, 2, 2), parola(7, 3, 3, 3, 2, 5));
  // The words go to the file first, so that the check after the edits can tell an untouched
  // BMW_PRO_1 from a rewritten one.
  conversionSettings.salva();
  apri(PageId::kBmwPage);
  EXPECT_EQ(value(0), "2");
  EXPECT_EQ(value(6), "4100") << "the third mode's pit limiter";
  // The pit limiter of mode 2 to 4200, then mode 3 shown.
  press("uDuU");
  EXPECT_EQ(value(6), "4200");
  press("dDuU");
  EXPECT_EQ(value(0), "3");
  EXPECT_EQ(value(1), "4") << "an engine of 5 is shown as the 2019's highest";
  EXPECT_EQ(salvato(1), std::to_string(parola(5, 1, 1, 1, 1, 1))) << "leaving an edit stores nothing";
  EXPECT_TRUE(cockpit->modelCalls.empty());
  press("U");
  EXPECT_EQ(current(), PageId::kMenuIngressi2Page);
  EXPECT_EQ(saved("conversionSettings.cfg", "I,BMW_MAPPA_PRO"), "3");
  EXPECT_EQ(salvato(1), std::to_string(parola(8, 1, 1, 1, 1, 1)));
  EXPECT_EQ(salvato(2), std::to_string(parola(8, 2, 2, 2, 2, 2)));
  // The engine is stored as 3, one less than the 4 shown, so the 5 does not survive. The pit
  // limiter 8 (4200) has replaced 5, 5 and 7.
  EXPECT_EQ(salvato(3), std::to_string(parola(8, 3, 3, 3, 2, 3)));
  EXPECT_EQ(cockpit->modelCalls, (std::vector<std::string>{"setFlagBmw"}));
}

}  // namespace
