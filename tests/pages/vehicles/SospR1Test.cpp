/*
 * Checks page 36, the suspension presets of the R1. Six presets, A-1 to A-3 and M-1 to M-3, are
 * each kept as one word of four five-bit fields. The page is opened from the R1 page's row 8,
 * shows the fields of the chosen preset and writes the words back when it is left. The tests
 * compare the shown numbers, which are offset from the stored ones, with the words in
 * ConversionSettings and in its file.
 */
#include <gtest/gtest.h>

#include "pages/vehicles/yamaha/R1Page.h"
#include "pages/vehicles/yamaha/SospR1.h"
#include "tests/pages/vehicles/VehiclePageTest.h"
#include "vehicle/ConversionSettings.h"

namespace {

// Five-bit fields from bit 0 up.
unsigned campi(std::initializer_list<unsigned> valori) {
  unsigned parola = 0, bit = 0;
  for (unsigned v : valori) {
    // Nothing is masked, so each value has to stay within 0 to 31 or it runs into the next field.
    // For {3, 31, 0, 17}: 3 + 31 x 32 + 0 + 17 x 32768 = 558051.
    parola |= v << bit;
    bit += 5;
  }
  return parola;
}

// Page 36 from the R1 2015's page.
class SospR1Test : public VehiclePageTest {
 protected:
  void SetUp() override {
    VehiclePageTest::SetUp();
    registerBoardPage<R1Page>(PageId::kR1Page);
    registerBoardPage<SospR1>(PageId::kSospR1);
    standIns();
    impostaTipoMotoSenzaSeguito(44);
  }
  void apriErs() {
    apri(PageId::kR1Page);
    vaiA(8);
    press("D");
    ASSERT_EQ(current(), PageId::kSospR1);
  }
  std::vector<QString> valori() const { return {value(1), value(2), value(3), value(4)}; }
};

TEST_F(SospR1Test, EachPresetOfTheDefaults) {
  // An A preset shows the stored field less 5, so a stored 5 reads "0", and its caption carries a
  // number in brackets. An M preset shows the field plus 1, so a stored 15 reads "16".
  const struct {
    const char* preset;
    std::vector<QString> valori;
    const char* caption1;
  } cases[] = {
      {"A-1", {"0", "0", "0", "0"}, "Front Compression [13] :"},
      {"A-2", {"0", "0", "0", "0"}, "Front Compression [16] :"},
      {"A-3", {"0", "0", "0", "0"}, "Front Compression [32] :"},
      {"M-1", {"16", "16", "13", "17"}, "Front Compression  :"},
      {"M-2", {"21", "21", "17", "23"}, "Front Compression  :"},
      {"M-3", {"32", "21", "27", "23"}, "Front Compression  :"},
  };
  apriErs();
  EXPECT_EQ(titolo(), "ERS Settings ");
  press("D");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.preset);
    EXPECT_EQ(value(0), c.preset);
    EXPECT_EQ(valori(), c.valori);
    EXPECT_EQ(caption(1), c.caption1);
    if (value(0) == "M-1") screenshot("page36_SospR1");
    press("u");
  }
  EXPECT_EQ(value(0), "M-3") << "no preset past M-3";
}

TEST_F(SospR1Test, LeavingStoresEveryPresetWord) {
  apriErs();
  // Three steps from A-1 reach M-1, which is index 3 in the settings.
  press(
      "Duuu"
      "U");  // M-1
  const auto modifica = [this](int riga, const std::string& tasti) {
    vaiA(riga);
    press("D" + tasti + "U");
  };
  modifica(1, std::string(12, 'd'));  // front compression 15 -> 3: shown 4
  modifica(2, std::string(20, 'u'));  // front rebound 15 -> 31 (stops): shown 32
  modifica(3, std::string(20, 'd'));  // rear compression 12 -> 0
  modifica(4, "u");                   // rear rebound 16 -> 17
  EXPECT_EQ(valori(), (std::vector<QString>{"4", "32", "1", "18"}));
  vaiA(0);
  press("U");
  EXPECT_EQ(current(), PageId::kR1Page);
  // The word of {3, 31, 0, 17}, the stored fields behind the shown 4, 32, 1 and 18.
  EXPECT_EQ(saved("conversionSettings.cfg", "I,R1_SOSPENSIONI_M1"), "558051");
  EXPECT_EQ(conversionSettings.getR1Sospensioni(3), campi({3, 31, 0, 17}));
  // A-1 was not edited: 169125 is 5 in each of its four fields, which the page shows as 0.
  EXPECT_EQ(saved("conversionSettings.cfg", "I,R1_SOSPENSIONI_A1"), "169125") << "all six rewritten";
}

TEST_F(SospR1Test, A3IsNotAdjustable) {
  apriErs();
  press(
      "Duu"
      "U");
  EXPECT_EQ(value(0), "A-3");
  // On A-3 the cursor cannot leave row 0, so the four value rows are out of reach.
  EXPECT_EQ(cursori("ddu"), (std::vector<int>{0, 0, 0}));
  press("D");
  EXPECT_TRUE(isEditing(0)) << "only the preset number";
}

TEST_F(SospR1Test, AnAutomaticStepAboveTenIsShownAndOnlyLowered) {
  // Index 0 is A-1, the preset the page opens on. The stored 14 reads 14 - 5 = 9; UP leaves it
  // there and DN takes it to 13, shown as 8.
  conversionSettings.setR1Sospensioni(campi({14, 5, 5, 5}), 0);
  apriErs();
  EXPECT_EQ(value(1), "9");
  press("dDu");
  EXPECT_EQ(value(1), "9");
  press("d");
  EXPECT_EQ(value(1), "8");
}

}  // namespace
