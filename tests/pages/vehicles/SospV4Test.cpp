/*
 * Checks page 75, the suspension settings of the Ducati V4 for one riding mode. The type in row 0
 * decides which rows follow and which stored word they show: the dynamic one with up to six fields
 * or the fixed one with five. The tests choose the model and mode, put a type or word in the
 * settings and reload the page before they press keys. Edited values stay on the page until it is
 * left, but ending the type's edit on a default type writes that type's values at once.
 */
#include <gtest/gtest.h>

#include "pages/vehicles/ducati/SospV4.h"
#include "tests/pages/vehicles/VehiclePageTest.h"
#include "ui/PageRows.h"
#include "vehicle/ConversionSettings.h"

namespace {

// Five-bit fields from bit 0 up.
unsigned campi(std::initializer_list<unsigned> valori) {
  unsigned parola = 0, bit = 0;
  for (unsigned v : valori) {
    // Six fields take 30 of the word's 32 bits. As a small example, campi({7, 5}) is 7 + 5 x 32 =
    // 167.
    parola |= v << bit;
    bit += 5;
  }
  return parola;
}

class SospV4Test : public VehiclePageTest {
 protected:
  void SetUp() override {
    VehiclePageTest::SetUp();
    registerBoardPage<SospV4>(PageId::kSospV4);
    standIns();
  }
  // From the V4 page's DES row, for a model and a riding mode.
  void apriPer(unsigned modello, int modo) {
    impostaTipoMotoSenzaSeguito(modello);
    // The mode has to be set before the page is opened, as it selects the stored words the page
    // works on.
    cockpit->valoreSospV4 = modo;
    controller->showPage(PageId::kV4Page);
    controller->goToPage(PageId::kSospV4);
    ASSERT_EQ(current(), PageId::kSospV4);
  }
  // Reads six rows whatever the type, so a row the type does not use is expected as an empty text.
  std::vector<QString> valori() const {
    std::vector<QString> v;
    for (int r = 1; r <= 6; ++r) v.push_back(value(r));
    return v;
  }
  QColor colore(int riga) const { return rows()->captionLabel(riga)->palette().color(QPalette::WindowText); }
};

TEST_F(SospV4Test, TheRowsOfEachTypeAndMode) {
  // The types are 0 default dynamic, 1 custom dynamic, 2 default fixed and 3 custom fixed. Seven
  // steps down are more than the longest page has rows, so a last number that repeats shows the
  // cursor stopping there without wrapping. Dynamic values read as the field less 5, fixed ones as
  // the field plus 1.
  const struct {
    const char* what;
    unsigned modello;
    int modo;
    unsigned tipo;
    std::vector<int> giu;  // the cursor after DN short, seven times
    std::vector<QString> valori;
    const char* caption5;
  } cases[] = {
      {"custom dynamic in mode 0: six rows",
       98,
       0,
       1,
       {1, 2, 3, 4, 5, 6, 6},
       {"-2", "0", "-2", "0", "-2", "0"},
       "Acceleration:"},
      {"custom dynamic in mode 1 of the 2022: six rows",
       105,
       1,
       1,
       {1, 2, 3, 4, 5, 6, 6},
       {"0", "0", "0", "0", "0", "0"},
       "Acceleration:"},
      {"custom dynamic in mode 1 of the 2018: four rows",
       85,
       1,
       1,
       {1, 2, 3, 4, 4, 4, 4},
       {"0", "0", "0", "0", "--", "--"},
       "Acceleration:"},
      {"custom fixed: five rows",
       88,
       2,
       3,
       {1, 2, 3, 4, 5, 5, 5},
       {"30", "15", "30", "15", "12", ""},
       "Steering Damper:"},
      {"a default type: the type row only", 88, 0, 0, {0, 0, 0, 0, 0, 0, 0}, {"", "", "", "", "", ""}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    apriPer(c.modello, c.modo);
    // Set after apriPer, because choosing the model starts the vehicle settings afresh; the reload
    // then makes the open page read the new type.
    conversionSettings.setDesPanigale(c.tipo, unsigned(c.modo));
    controller->loadCurrentPage();
    EXPECT_EQ(valori(), c.valori);
    EXPECT_EQ(caption(5), c.caption5);
    EXPECT_EQ(cursori("ddddddd"), c.giu);
    // Brings the cursor back to row 0, from as far down as row 6, before the page is left.
    press("uuuuuuu");
    press("U");
    EXPECT_EQ(current(), PageId::kV4Page);
  }
}

TEST_F(SospV4Test, LimitedRowsAreGreyAndShowNoValue) {
  apriPer(85, 1);
  conversionSettings.setDesPanigale(1, 1);
  controller->loadCurrentPage();
  // Model 85 in mode 1 has four usable rows: 5 and 6 keep their captions, but the cursor does not
  // reach them.
  EXPECT_EQ(colore(5), QColor(Qt::gray));
  EXPECT_EQ(value(6), "--");
  screenshot("page75_SospV4_limited");
}

TEST_F(SospV4Test, ADefaultTypeWritesItsModelsDefaultsWhenItsEditEnds) {
  apriPer(88, 2);
  EXPECT_EQ(value(0), "Default Dynamic Suspension");
  press("Dd");
  EXPECT_EQ(value(0), "Default Dynamic Suspension") << "no type below the first";
  press("uu");
  EXPECT_EQ(value(0), "Default Fixed Suspension");
  // Ending the edit on Default Fixed writes the fixed word of mode 2 to the settings and the file,
  // before the page is left.
  press("U");
  EXPECT_EQ(conversionSettings.getFixedPanigale(2), campi({29, 14, 29, 14, 12}));
  EXPECT_EQ(saved("conversionSettings.cfg", "I,FIXED_PANIGALE_WET"),
            std::to_string(campi({29, 14, 29, 14, 12})));
  press("Du");
  EXPECT_EQ(value(0), "Custom Fixed Suspension");
  // Each field plus 1: {29, 14, 29, 14, 12} reads 30, 15, 30, 15, 13. The custom type starts from
  // the defaults just written.
  EXPECT_EQ(valori(), (std::vector<QString>{"30", "15", "30", "15", "13", ""}));
  press("u");
  EXPECT_EQ(value(0), "Custom Fixed Suspension") << "no type past the last";
  screenshot("page75_SospV4");
  // The first long UP ends the edit, the second leaves the page and stores the type.
  press("UU");
  EXPECT_EQ(current(), PageId::kV4Page);
  EXPECT_EQ(saved("conversionSettings.cfg", "I,DES_PANIGALE_WET"), "3");
}

TEST_F(SospV4Test, StoredValuesPastTheirRangesAreBroughtBackWhenStored) {
  // The page shows a stored value as it is and limits it when storing. A damper of 25 reads 26 and
  // is stored as 18; a dynamic 12 reads 12 - 5 = 7 and is stored as 11. The neighbouring fields
  // have to come through unchanged.
  const struct {
    const char* what;
    unsigned tipo;
    unsigned parola;
    int riga;
    const char* mostrato;
    unsigned salvata;
  } cases[] = {
      {"a steering damper of 25", 3, campi({1, 1, 1, 1, 25}), 5, "26", campi({1, 1, 1, 1, 18})},
      {"a dynamic value of 12", 1, campi({12, 5, 5, 5, 5, 5}), 1, "7", campi({11, 5, 5, 5, 5, 5})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    apriPer(98, 0);
    conversionSettings.setDesPanigale(c.tipo, 0);
    // The type decides which of the two words the page loads and stores, so the odd value goes
    // into that one.
    if (c.tipo == 3)
      conversionSettings.setFixedPanigale(c.parola, 0);
    else
      conversionSettings.setDynamicPanigale(c.parola, 0);
    controller->loadCurrentPage();
    EXPECT_EQ(value(c.riga), c.mostrato);
    press("U");
    EXPECT_EQ(c.tipo == 3 ? conversionSettings.getFixedPanigale(0) : conversionSettings.getDynamicPanigale(0),
              c.salvata);
  }
}

TEST_F(SospV4Test, EditedClicksGoToTheStoreWithTheNextStore) {
  apriPer(98, 1);
  conversionSettings.setDesPanigale(1, 1);
  controller->loadCurrentPage();
  EXPECT_EQ(value(1), "0");
  // One row down, into its edit, two steps up and out again: the field goes from 5 to 7 on the
  // page, shown as 2.
  press("dDuuU");
  EXPECT_EQ(value(1), "2");
  EXPECT_EQ(conversionSettings.getDynamicPanigale(1), campi({5, 5, 5, 5, 5, 5}))
      << "leaving an edit stores nothing";
  press("U");
  EXPECT_EQ(conversionSettings.getDynamicPanigale(1), campi({7, 5, 5, 5, 5, 5}));
}

}  // namespace
