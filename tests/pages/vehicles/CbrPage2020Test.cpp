/*
 * Checks the CBR 2020 settings page: its default texts, the rows the marker may stop on for a
 * given model, mode and setting, what is greyed, and the words written on leaving. The model has
 * to be set before the page is opened, which apriPer does in one call. Edits then go through
 * modifica, which moves to a row, opens the edit, sends the keys and closes it again. Closing an
 * edit keeps the page open; a further U leaves it and stores.
 */
#include <gtest/gtest.h>

#include "pages/vehicles/honda/CbrPage2020.h"
#include "tests/pages/vehicles/VehiclePageTest.h"
#include "ui/PageRows.h"
#include "vehicle/ConversionSettings.h"

namespace {

// The values are the page's row numbers from 0, and the case names below use them too: in "DN from
// 6 to 9", 6 is kR3 and 9 is kSterzo. The order must match the page's rows, or the helpers read
// and move to the wrong ones.
enum Riga { kQs, kBlip, kModo, kSettaggio, kR1, kR2, kR3, kR4, kR5, kSterzo, kAbs, kPartenza, kDtc };

class CbrPage2020Test : public VehiclePageTest {
 protected:
  void SetUp() override {
    VehiclePageTest::SetUp();
    registerBoardPage<CbrPage2020>(PageId::kCbrPage2020);
    standIns();
  }
  void apriPer(unsigned modello) {
    impostaTipoMotoSenzaSeguito(modello);
    apri(PageId::kCbrPage2020);
  }
  std::vector<QString> regolazioni() const {
    return {value(kR1), value(kR2), value(kR3), value(kR4), value(kR5)};
  }
  QColor colore(int riga) const { return rows()->captionLabel(riga)->palette().color(QPalette::WindowText); }
  void modifica(int riga, const std::string& tasti) {
    vaiA(riga);
    press("D" + tasti + "U");
  }
};

TEST_F(CbrPage2020Test, TheDefaults) {
  apriPer(84);
  EXPECT_EQ(titolo(), "CBR Settings 2020 ");
  EXPECT_EQ((std::vector<QString>{value(kQs), value(kBlip), value(kSterzo), value(kAbs), value(kPartenza)}),
            (std::vector<QString>{"SOFT", "MEDIUM", "SOFT", "ABS1(Track)", "OFF"}));
  const struct {
    const char* modo;
    const char* settaggio;
    std::vector<QString> valori;
  } cases[] = {
      {"A1", "Track", {"0", "0", "0", "0", "-5"}},    {"A2", "Track", {"0", "0", "0", "0", "-5"}},
      {"A3", "Track", {"0", "0", "0", "0", "-5"}},    {"M1", " ", {"65%", "50%", "85%", "70%", " "}},
      {"M2", " ", {"50%", "50%", "70%", "60%", " "}}, {"M3", " ", {"5%", "5%", "25%", "30%", " "}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.modo);
    EXPECT_EQ(value(kModo), c.modo);
    EXPECT_EQ(value(kSettaggio), c.settaggio);
    EXPECT_EQ(regolazioni(), c.valori);
    // Steps to the mode of the following case, so the cases must stay in the page's own mode
    // order.
    modifica(kModo, "u");
  }
}

TEST_F(CbrPage2020Test, TheMarkerSkipsWhatAModeDoesNotShow) {
  const struct {
    const char* what;
    unsigned modello;
    int modo;       // the mode
    int settaggio;  // the setting (automatic modes)
    int da;
    std::string tasti;
    std::vector<int> cursori;
  } cases[] = {
      {"A2 in sport: DN from 6 to 9", 84, 1, 1, kR3, "dd", {kSterzo, kAbs}},
      {"A2 in sport: UP from 9 to 6", 84, 1, 1, kSterzo, "uu", {kR3, kR2}},
      {"M1: rows 3 and 8 skipped", 84, 3, 0, kModo, "ddddd", {kR1, kR2, kR3, kR4, kSterzo}},
      {"M1: back up the same", 84, 3, 0, kSterzo, "uuuuu", {kR4, kR3, kR2, kR1, kModo}},
      {"HRC in track: from 2 to 8 and no further",
       90,
       0,
       0,
       kModo,
       "uddddddddd",
       {kModo, kSettaggio, kR1, kR2, kR3, kR4, kR5, kR5, kR5, kR5}},
      {"HRC in sport: 6 the last", 101, 0, 1, kModo, "dddddd", {kSettaggio, kR1, kR2, kR3, kR3, kR3}},
      {"HRC in M1: 7 the last", 90, 3, 0, kModo, "ddddd", {kR1, kR2, kR3, kR4, kR4}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    apriPer(c.modello);
    // The page keeps its mode between visits: each case sets its own.
    modifica(kModo, "ddddd" + std::string(std::size_t(c.modo), 'u'));
    // The manual modes, from 3 on, have no setting to choose. In the automatic ones two DN return
    // to Track, and one UP from there gives sport.
    if (c.modo < 3) modifica(kSettaggio, "dd" + std::string(std::size_t(c.settaggio), 'u'));
    // With the HRC models the marker stops at the last row instead of wrapping. After the setting
    // was edited it stands on kSettaggio, so kModo, one row above, can be reached only with UP.
    vaiA(c.da, c.modello == 84 ? 'd' : 'u');
    EXPECT_EQ(cursori(c.tasti), c.cursori);
    press("U");
    EXPECT_EQ(current(), PageId::kMenuIngressi2Page);
  }
}

TEST_F(CbrPage2020Test, ASportOrRainSettingGreysAccelerationAndCorner) {
  apriPer(84);
  modifica(kModo, "u");
  modifica(kSettaggio, "uu");
  EXPECT_EQ(value(kSettaggio), "Rain");
  EXPECT_EQ(value(kR4), "--");
  EXPECT_EQ(value(kR5), "--");
  EXPECT_EQ(colore(kR4), QColor(Qt::gray));
  EXPECT_EQ(colore(kR3), QColor(Qt::white));
  screenshot("page76_CbrPage2020_rain");
  // Back in Track the value -5 reappears: Rain hides it behind the dashes but does not erase it.
  modifica(kSettaggio, "dd");
  EXPECT_EQ(value(kR5), "-5");
  EXPECT_EQ(colore(kR5), QColor(Qt::white));
}

TEST_F(CbrPage2020Test, TheHrcKitsGreyTheRowsTheySetAndReopenOnTheSuspensions) {
  apriPer(90);
  EXPECT_EQ(cursor(), kModo);
  for (int r : {kQs, kBlip, kSterzo, kAbs, kPartenza}) {
    SCOPED_TRACE(r);
    EXPECT_EQ(colore(r), QColor(Qt::gray));
  }
  EXPECT_EQ(colore(kModo), QColor(Qt::white));
  // Leaves from kSettaggio, so that the check after reopening shows the marker was put back on
  // kModo and did not merely stay there.
  press("dU");
  apri(PageId::kCbrPage2020);
  EXPECT_EQ(cursor(), kModo);
}

TEST_F(CbrPage2020Test, LeavingStoresTheWordsAndKeepsWhatTheManualModesDoNotShow) {
  impostaTipoMotoSenzaSeguito(84);
  // Index 3 is M1. The fifth value sits in five bits from bit 20 and the setting in three bits
  // from bit 25. Neither has a row in M1, so storing must carry them over from the loaded word.
  conversionSettings.setCbrSospensioni20(conversionSettings.getCbrSospensioni20(3) | 7u << 20 | 2u << 25, 3);
  apri(PageId::kCbrPage2020);
  modifica(kQs, "uu");
  modifica(kBlip, "d");
  modifica(kModo, "uuu");
  modifica(kR1, "dddd");
  modifica(kSterzo, "uuu");
  modifica(kAbs, "u");
  modifica(kPartenza, "uuuuu");
  EXPECT_EQ(value(kQs), "HARD");
  EXPECT_EQ(value(kPartenza), "9000");
  EXPECT_EQ(value(kR1), "45%");
  press("U");
  EXPECT_EQ(current(), PageId::kMenuIngressi2Page);
  EXPECT_EQ(saved("conversionSettings.cfg", "I,CBR20_QS"), "11");
  // 137, three small fields in one word: 1 in the lowest bits, 2 from bit 2 and 4 from bit 5.
  EXPECT_EQ(saved("conversionSettings.cfg", "I,CBR20_FIX"), std::to_string(1 + 2 * 4 + 4 * 32));
  const unsigned m1 = conversionSettings.getCbrSospensioni20(3);
  // The low five bits hold the first value in steps of 5%. The default 65% of M1 is 13, and four
  // DN make it 9, shown as 45%.
  EXPECT_EQ(m1 & 31u, 9u);
  EXPECT_EQ(m1 >> 20 & 31u, 7u) << "the fifth value the M modes do not show";
  EXPECT_EQ(m1 >> 25 & 7u, 2u) << "and their setting";
}

TEST_F(CbrPage2020Test, TheLiveDtcValue) {
  apriPer(84);
  auto* pagina = dynamic_cast<CbrPage2020*>(top());
  pagina->aggiornaValori(12);
  EXPECT_EQ(value(kDtc), "12");
  EXPECT_EQ(rows()->valueLabel(kDtc)->palette().color(QPalette::WindowText), QColor(Qt::red));
  pagina->aggiornaValori(0);
  EXPECT_EQ(value(kDtc), "--");
}

}  // namespace
