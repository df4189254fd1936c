/*
 * Walks the CBR settings page through its six suspension modes and checks their texts, colours and
 * selectable rows, the limits of the edits and the packed words stored on leaving. SetUp fixes the
 * model before a test opens the page. modo steps on from the mode shown, while modoAssoluto first
 * goes back to A1, which matters when a test opens the page more than once. From within an edit it
 * takes two U presses to store a change, one to close the edit and one to leave.
 */
#include <gtest/gtest.h>

#include "pages/vehicles/honda/CbrPage.h"
#include "tests/pages/vehicles/VehiclePageTest.h"
#include "ui/PageRows.h"
#include "vehicle/ConversionSettings.h"

namespace {

enum Riga { kQs, kLivelloQs, kBlip, kLivelloBlip, kModo, kR1, kR2, kR3, kR4, kDtc };

class CbrPageTest : public VehiclePageTest {
 protected:
  void SetUp() override {
    VehiclePageTest::SetUp();
    registerBoardPage<CbrPage>(PageId::kCbrPage);
    standIns();
    impostaTipoMotoSenzaSeguito(66);
  }
  CbrPage* pagina() const { return dynamic_cast<CbrPage*>(top()); }
  std::vector<QString> regolazioni() const { return {value(kR1), value(kR2), value(kR3), value(kR4)}; }
  // didascalia picks the label to look at: true reads the row's caption, false its value. The live
  // DTC row is checked by its value, which turns red.
  QColor colore(int riga, bool didascalia = true) const {
    const QLabel* l = didascalia ? rows()->captionLabel(riga) : rows()->valueLabel(riga);
    return l->palette().color(QPalette::WindowText);
  }
  // The suspension mode row stepped up n times.
  void modo(int n) {
    vaiA(kModo);
    press("D" + std::string(std::size_t(n), 'u') + "U");
  }
  // Mode n (the page keeps its mode between visits).
  void modoAssoluto(int n) {
    vaiA(kModo);
    // Five DN reach A1 from whichever of the six modes is shown, because the edit stops at the
    // first one; n = 3 then gives M1.
    press("Dddddd" + std::string(std::size_t(n), 'u') + "U");
  }
};

TEST_F(CbrPageTest, TheSixModesOfTheDefaults) {
  const struct {
    const char* modo;
    std::vector<QString> valori;
    const char* caption5;
    bool grigie;
  } cases[] = {
      {"A1", {"DEFAULT", "DEFAULT", "DEFAULT", "DEFAULT"}, "Brake:", false},
      {"A2", {"DEFAULT", "--", "--", "DEFAULT"}, "Brake:", true},
      {"A3", {"DEFAULT", "--", "--", "DEFAULT"}, "Brake:", true},
      {"M1", {"45%", "30%", "60%", "50%"}, "Front Compression:", false},
      {"M2", {"20%", "25%", "50%", "45%"}, "Front Compression:", false},
      {"M3", {"10%", "10%", "25%", "30%"}, "Front Compression:", false},
  };
  apri(PageId::kCbrPage);
  EXPECT_EQ(titolo(), "CBR Settings ");
  EXPECT_EQ((std::vector<QString>{value(kQs), value(kLivelloQs), value(kBlip), value(kLivelloBlip)}),
            (std::vector<QString>{"ON", "2", "ON", "2"}));
  EXPECT_EQ(value(kDtc), "") << "nothing before the first value";
  for (int i = 0; i < 6; ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE(c.modo);
    EXPECT_EQ(value(kModo), c.modo);
    EXPECT_EQ(regolazioni(), c.valori);
    EXPECT_EQ(caption(kR1), c.caption5);
    EXPECT_EQ(colore(kR2), c.grigie ? QColor(Qt::gray) : QColor(Qt::white));
    EXPECT_EQ(colore(kR3, false), c.grigie ? QColor(Qt::gray) : QColor(Qt::white));
    if (i == 1) screenshot("page59_CbrPage_A2");
    // The step comes last, so case i is checked while mode i is shown; the table must follow the
    // page's mode order.
    modo(1);
  }
}

TEST_F(CbrPageTest, InA2AndA3TheMarkerSkipsAccelerationAndCorner) {
  apri(PageId::kCbrPage);
  modo(1);
  vaiA(kModo);
  EXPECT_EQ(cursori("dddd"), (std::vector<int>{kR1, kR4, kQs, kLivelloQs}));
  EXPECT_EQ(cursori("uuu"), (std::vector<int>{kQs, kR4, kR1}));
  modo(1);  // A3 the same
  vaiA(kR4);
  EXPECT_EQ(cursori("u"), (std::vector<int>{kR1}));
  // Two steps from A3, index 2, to index 4. The manual modes use all four adjustments, so nothing
  // is skipped.
  modo(2);  // M2: every row
  vaiA(kR1);
  EXPECT_EQ(cursori("ddd"), (std::vector<int>{kR2, kR3, kR4}));
}

TEST_F(CbrPageTest, EditsStopAtTheirLimitsAndAreStoredWhenLeaving) {
  const struct {
    const char* what;
    int modi;  // the mode
    int riga;
    std::string tasti;
    const char* valore;
  } cases[] = {
      {"an M setting down to MIN", 3, kR1, std::string(12, 'd'), "MIN"},
      {"an M setting up to MAX", 3, kR2, std::string(20, 'u'), "MAX"},
      {"an A setting up to +5", 0, kR1, std::string(8, 'u'), "5"},
      {"a level down to 1, not below", 0, kLivelloQs, "ddd", "1"},
      {"a level up to 3", 0, kLivelloBlip, "uuu", "3"},
      {"the quick shifter off", 0, kQs, "d", "OFF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    apri(PageId::kCbrPage);
    modoAssoluto(c.modi);
    vaiA(c.riga);
    press("D" + c.tasti);
    EXPECT_EQ(value(c.riga), c.valore);
    EXPECT_TRUE(isEditing(c.riga)) << "the value stays yellow";
    press("U");
    // The test moves to the menu directly instead of pressing U again, so the edit is not stored.
    // The block after the loop relies on this: it finds kR1 of M1 at its default 45%, not at the
    // MIN of the first case.
    controller->showPage(PageId::kMenuIngressi2Page);
  }
  apri(PageId::kCbrPage);
  modoAssoluto(3);
  vaiA(kR1);
  press("DddddU");
  vaiA(kQs);
  press("DdU");
  press("U");
  EXPECT_EQ(current(), PageId::kMenuIngressi2Page);
  // In steps of 5%, 45% is 9; four DN make it 5, held in the low five bits of word 3, the one of
  // M1.
  EXPECT_EQ(conversionSettings.getCbrSospensioni(3) & 31u, 5u);
  // 42 is 2 + (2 << 2) + (1 << 5). The quick shifter level is in bits 0 and 1, the blip level in
  // bits 2 and 3; bit 4, the quick shifter's switch, is now 0 and bit 5, the blip's, is 1.
  EXPECT_EQ(saved("conversionSettings.cfg", "I,CBR_LIVELLI"), "42")
      << "quick shifter off, levels 2 and 2, blip on";
}

TEST_F(CbrPageTest, AStoredLevelOfZeroIsShownAndNeverReturnedTo) {
  // The two-bit level can hold 0, although edits stop at 1. This word is 0 + 8 + 16 + 32 = 56:
  // both functions on, the quick shifter level 0 and the blip level 2.
  conversionSettings.setCbrLivelli(0u | 2u << 2 | 1u << 4 | 1u << 5);
  apri(PageId::kCbrPage);
  EXPECT_EQ(value(kLivelloQs), "0");
  // The first DN moves to the level row, and the two inside the edit leave the 0 as it is: they
  // neither wrap nor lift it to 1.
  press("dDdd");
  EXPECT_EQ(value(kLivelloQs), "0");
  press("u");
  EXPECT_EQ(value(kLivelloQs), "1");
  press("d");
  EXPECT_EQ(value(kLivelloQs), "1");
}

TEST_F(CbrPageTest, TheLiveDtcValue) {
  apri(PageId::kCbrPage);
  pagina()->aggiornaValori(3);
  EXPECT_EQ(value(kDtc), "3");
  EXPECT_EQ(colore(kDtc, false), QColor(Qt::red));
  pagina()->aggiornaValori(0);
  EXPECT_EQ(value(kDtc), "--");
  EXPECT_EQ(colore(kDtc, false), QColor(Qt::white));
  EXPECT_EQ(cursori("uu"), (std::vector<int>{kR4, kR3})) << "the DTC row is never selected";
}

}  // namespace
