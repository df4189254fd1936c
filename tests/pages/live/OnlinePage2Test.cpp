/*
 * Tests the second page of live values, which has a standard layout of twelve cells and a
 * diagnosis layout for certain models. Names, model and unit are set first, then page() shows the
 * page and lays it out, and aggiornaValori() writes the numbers. Plain values come from the
 * cockpit's channel table, while diagnosis values and states come from a packet built out of
 * simulated board fields. Captions, cells and state labels exist in both layouts, and those not
 * needed are moved outside the screen area or hidden.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <map>
#include <vector>

#include "core/VisualSettings.h"
#include "display/widgets/LCDNumber.h"
#include "pages/live/OnlinePage2.h"
#include "tests/pages/live/LivePageFixture.h"
#include "ui/PageId.h"

namespace {

class OnlinePage2Test : public LivePageFixture {
 protected:
  void SetUp() override {
    LivePageFixture::SetUp();
    registerCockpitPage<OnlinePage2>(PageId::kOnlinePage2);
    standIns();
    // Gives the four external inputs a name and a scale with a step of exactly 1; a test that
    // needs other scales overrides them afterwards.
    for (int n = 9; n <= 12; ++n) analogico(n, "EXT" + std::to_string(n), 0, 1023);
  }
  // Opening again redoes the layout, so model and unit changes must come before this call.
  OnlinePage2* page() {
    open(PageId::kOnlinePage2);
    return dynamic_cast<OnlinePage2*>(top());
  }
  static std::vector<QString> texts(const OnlinePage2* p) {
    std::vector<QString> t;
    for (const auto& d : p->getDidascalie()) t.push_back(d.testo);
    return t;
  }
  static QString shown(const OnlinePage2* p, int k) { return p->cella(k)->text(); }
};

// Units 1 and 3 switch the water caption to Fahrenheit, 0 and 2 keep Celsius. The first four
// captions are the names of the analog inputs set up by the fixture.
TEST_F(OnlinePage2Test, StandardCaptionsFollowTheUnitAndTheModel) {
  struct Case {
    const char* what;
    unsigned model;
    unsigned unit;
    const char* water;
    const char* oil;
  } cases[] = {
      {"Celsius and km/h", 8, 0, " Acqua   (C)", "Olio    (0-1023)"},
      {"Fahrenheit and mph", 8, 1, " Acqua   (F)", "Olio    (0-1023)"},
      {"Celsius and mph", 8, 2, " Acqua   (C)", "Olio    (0-1023)"},
      {"Fahrenheit and km/h", 8, 3, " Acqua   (F)", "Olio    (0-1023)"},
      {"model 58: the oil caption has no range", 58, 0, " Acqua   (C)", "Olio            "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    conversionSettings.setTipoMoto(c.model);
    visualSettingsPista.setUnitaVel(c.unit);
    OnlinePage2* p = page();
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->isLayoutEcu());
    EXPECT_EQ(texts(p), (std::vector<QString>{"EXT9", "EXT10", "EXT11", "EXT12", " Batteria (V)", c.water,
                                              "Benzina(0-1023)", c.oil, "Press. Ant.", "Temp. Ant.",
                                              "Press. Post.", "Temp. Post."}));
    const auto& d = p->getDidascalie();
    // Captions and cells fill columns of four with rows 120 pixels apart: entry 6 is row 2 of the
    // second column, at 35 + 2 * 120 = 275, and cell 3 is at 50 + 3 * 120 = 410.
    EXPECT_EQ(d[0].punto, QPoint(25, 35));
    EXPECT_EQ(d[3].punto, QPoint(25, 395));
    EXPECT_EQ(d[6].punto, QPoint(283, 275)) << "the fuel caption starts further left";
    EXPECT_EQ(d[11].punto, QPoint(565, 395));
    // Cells column by column, the state labels off the screen.
    EXPECT_EQ(p->cella(0)->pos(), QPoint(40, 50));
    EXPECT_EQ(p->cella(3)->pos(), QPoint(40, 410));
    EXPECT_EQ(p->cella(4)->pos(), QPoint(310, 50));
    EXPECT_EQ(p->cella(11)->pos(), QPoint(580, 410));
    // A y of 600 lies below the 480-pixel screen, which keeps the label out of sight.
    EXPECT_EQ(p->etichettaStato(0)->pos(), QPoint(600, 600));
  }
}

TEST_F(OnlinePage2Test, StandardValuesFromTheChannelTable) {
  analogico(9, "EXT9", 0, 5);       // step 0.0049: 3 decimals
  analogico(10, "EXT10", 0, 2000);  // step 1.955: none
  analogico(11, "EXT11", 0, 1023);  // step exactly 1: 1 decimal
  // The map follows cell order, not channel order: fuel is channel 13 and comes before oil,
  // channel 12. Water, fuel and oil drop their fraction, as 25.9 showing 25 makes plain.
  cockpit->valoriCanale = {{20, 1.23456f}, {21, 1234.6f}, {22, 7.24f},  {23, -3.5f},
                           {14, 12.56f},   {11, 25.9f},   {13, 700.7f}, {12, 580.2f},
                           {15, 2.345f},   {16, 21.04f},  {17, 2.1f},   {18, 30.06f}};
  OnlinePage2* p = page();
  p->aggiornaValori(SensorDataPacket());
  const char* const expected[] = {"1.235", "1235", "7.2",  "-3.5", "12.6", "25",
                                  "700",   "580",  "2.35", "21.0", "2.10", "30.1"};
  for (int k = 0; k < 12; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(shown(p, k), expected[k]);
  }
  screenshot("page24_OnlinePage2_standard");
}

// Diagnosis captions without a numeric cell belong to state labels, so there are more captions
// than cells on screen. Models 59 and 78 must match exactly; 99 differs from 71 by one caption and
// by having cell 6.
TEST_F(OnlinePage2Test, EcuLayoutsOfTheRacingModels) {
  struct Case {
    const char* what;
    unsigned model;
    std::vector<QString> captions;
    std::vector<int> cellsOnScreen;
  } cases[] = {
      {"59: rear, DBW and sensor states",
       59,
       {"GAS", "AIR TEMP", "REAR DIAG", "DBW_STATE", "REAR SPEED", "P. ATM", "DRUMPOS DIAG", "WTS DIAG",
        " BATTERY (V)", "OPS DIAG", "ATS DIAG"},
       {0, 1, 4, 5, 8}},
      {"78 as 59",
       78,
       {"GAS", "AIR TEMP", "REAR DIAG", "DBW_STATE", "REAR SPEED", "P. ATM", "DRUMPOS DIAG", "WTS DIAG",
        " BATTERY (V)", "OPS DIAG", "ATS DIAG"},
       {0, 1, 4, 5, 8}},
      {"71: group N with the drop-off",
       71,
       {"GAS", "AIR TEMP", "RBW STATE", "DROPOFF STATE", "REAR SPEED", "OIL PRESS.", "SENSOR DIAG.",
        " BATTERY (V)", "BAP", "ACT. DIAG."},
       {0, 1, 4, 5, 8, 9}},
      {"99: the oil temperature in place of the drop-off",
       99,
       {"GAS", "AIR TEMP", "RBW STATE", "OIL TEMP", "REAR SPEED", "OIL PRESS.", "SENSOR DIAG.",
        " BATTERY (V)", "BAP", "ACT. DIAG."},
       {0, 1, 4, 5, 6, 8, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    conversionSettings.setTipoMoto(c.model);
    OnlinePage2* p = page();
    ASSERT_TRUE(p->isLayoutEcu());
    EXPECT_EQ(texts(p), c.captions);
    for (int k = 0; k < 12; ++k) {
      // Cells not listed must have been moved off the 800 by 480 screen, so a cell left over from
      // another layout fails here too.
      const bool onScreen =
          std::find(c.cellsOnScreen.begin(), c.cellsOnScreen.end(), k) != c.cellsOnScreen.end();
      EXPECT_EQ(QRect(0, 0, 800, 480).contains(p->cella(k)->pos()), onScreen) << "cell " << k;
    }
  }
  conversionSettings.setTipoMoto(71);
  EXPECT_EQ(page()->getDidascalie()[3].punto, QPoint(15, 395)) << "the drop-off caption starts further left";
  conversionSettings.setTipoMoto(99);
  EXPECT_EQ(page()->cella(6)->pos(), QPoint(40, 410)) << "oil temperature at the foot of the first column";
}

// Word 18 comes from board field 11, word 20 from field 14.
struct Words {
  std::map<int, int> w18;
  std::map<int, int> w20;
};

// Temperatures follow (raw - 200) / 5: 300 shows 20.0, 250 shows 10.0 and 450 shows 50.0. For
// model 59 the word 33 is 0x21 and carries two sensor codes, 1 read as "NO INPUT" and 2 as "TOO
// LOW". For model 71 the word 0x20 has bit 5 set, which reads "ERR HBR".
TEST_F(OnlinePage2Test, EcuValuesAndStatesFromTheBoardsWords) {
  struct Case {
    const char* what;
    unsigned model;
    Words words;
    std::map<int, QString> cells;
    std::vector<QString> states;
    bool dropOffShown;
  } cases[] = {
      {"59: sensor codes, two nibbles in sample 8",
       59,
       {{{1, 300}, {2, 100}, {4, 2}, {5, 4}, {6, 3}, {7, 9}, {8, 33}}, {}},
       {{1, "20.0"}, {5, "600"}},
       {"TOO LOW", "RECOVERY", "TOO HI", "", "NO INPUT", "TOO LOW"},
       true},
      {"71: bit decoders over several words",
       71,
       {{{1, 250}, {2, 100}, {7, 0x20}}, {{9, 33}, {2, 0x11}, {3, 2}, {8, 1}}},
       {{1, "10.0"}, {9, "612"}},
       {"ERR HBR", "LATCH OFF", "BRAKE FRONT", " ", "MFO 4", ""},
       true},
      {"99: code decoders, no drop-off",
       99,
       {{{1, 200}}, {{0, 450}, {9, 5}, {3, 18}, {2, 27}}},
       {{1, "0.0"}, {6, "50.0"}},
       {"RECOVERY", "", "SPEED_R", " ", "MFO_1", ""},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    conversionSettings.setTipoMoto(c.model);
    cockpit->valoriCanale = {{6, 12.5f}, {10, 100.0f}, {14, 13.84f}, {7, 3.0f}};
    OnlinePage2* p = page();
    const Words& w = c.words;
    p->aggiornaValori(pacchettoDallaScheda([&w](int i, int f) {
      // The last branch makes a temporary map, so the whole expression yields a copy whose life
      // the reference extends to the end of the call; the iterator below stays valid because of
      // that.
      const auto& table = f == 11 ? w.w18 : f == 14 ? w.w20 : std::map<int, int>();
      const auto found = table.find(i);
      return found == table.end() ? 0 : found->second;
    }));
    for (const auto& [k, text] : c.cells) EXPECT_EQ(shown(p, k), text) << "cell " << k;
    // 100 * 1.852 = 185.2, shown without decimals.
    EXPECT_EQ(shown(p, 4), "185") << "100 knots in km/h";
    EXPECT_EQ(shown(p, 8), "13.8");
    for (int i = 0; i < 6; ++i) {
      const QLabel* label = p->etichettaStato(i);
      EXPECT_EQ(label->text(), c.states[i]) << "label " << i;
      // Labels go in pairs down three columns: i / 2 picks the centre and i % 2 the upper or lower
      // place. The left edge is worked out from the width, so texts of different length stay
      // centred.
      const int centres[] = {130, 400, 670};
      EXPECT_EQ(label->x(), centres[i / 2] - label->width() / 2) << "label " << i;
      EXPECT_EQ(label->y(), i % 2 == 0 ? 310 : 430) << "label " << i;
    }
    // Label 1 is the drop-off state, which model 99 gives up for the oil temperature in the same
    // spot.
    EXPECT_EQ(p->etichettaStato(1)->isVisibleTo(p), c.dropOffShown);
    screenshot(QString("page24_OnlinePage2_model%1").arg(c.model));
  }
}

// Cell 4 is the battery, channel 14. Changing the channel table alone does not reach the screen;
// it takes another aggiornaValori().
TEST_F(OnlinePage2Test, NoPacketsKeepTheLastValues) {
  cockpit->valoriCanale = {{14, 12.0f}};
  OnlinePage2* p = page();
  p->aggiornaValori(SensorDataPacket());
  cockpit->valoriCanale = {{14, 14.0f}};
  EXPECT_EQ(shown(p, 4), "12.0");
  // A new showing recomputes the layout but writes no value.
  page();
  EXPECT_EQ(shown(p, 4), "12.0");
}

// The page is opened again for each key because most of them leave it; d is the one that stays.
TEST_F(OnlinePage2Test, KeysGoBackToTheAcquisitionValuesOrOnToTheCanChannels) {
  const struct {
    const char* keys;
    int page;
  } cases[] = {{"u", PageId::kOnlinePage},
               {"U", PageId::kOnlinePage},
               {"d", PageId::kOnlinePage2},
               {"D", PageId::kOnlinePageQuor}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    open(PageId::kOnlinePage2);
    press(c.keys);
    EXPECT_EQ(current(), c.page);
  }
}

}  // namespace
