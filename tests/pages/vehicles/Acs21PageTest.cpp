// Page 85, the Aprilia RSV4 2021's six suspension presets: each preset's
// packed word as six values, shown from -5 (active) or from 1 (manual), the
// rows a preset lacks skipped and held at 0, all six saved when left.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pages/vehicles/aprilia/Acs21Page.h"
#include "tests/pages/vehicles/VehiclePageTest.h"
#include "vehicle/ConversionSettings.h"

namespace {

// The tests share one route: open the page through the settings page, pick a preset on row 0, then
// walk or edit the rows. Rows 1 to 6 follow the fields of the packed word, lowest bits first.
class Acs21PageTest : public VehiclePageTest {
 protected:
  void SetUp() override {
    VehiclePageTest::SetUp();
    impostaTipoMotoSenzaSeguito(100);
    registerBoardPage<Acs21Page>(PageId::kAcs21Page);
    standIns();
  }
  void apriPagina() {
    // The route passes through the settings page because that is where the tests expect to land
    // when they leave this one.
    apri(PageId::kAprc21Page);
    controller->goToPage(PageId::kRSV421Page);
    controller->goToPage(PageId::kAcs21Page);
    ASSERT_EQ(current(), PageId::kAcs21Page);
  }
  // The preset's name, then "title=value" for rows 1..6.
  std::vector<std::string> righe() const {
    // A row the preset lacks has a single space as title and as value, so it reads as an equals
    // sign between two spaces.
    std::vector<std::string> v{value(0).toStdString()};
    for (int r = 1; r <= 6; ++r) v.push_back((caption(r) + "=" + value(r)).toStdString());
    return v;
  }
  // Needs the cursor on row 0. Five DN presses reach preset 0 from any of the six, since the
  // choice stops there, then p UP presses climb to preset p.
  void preset(int p) { press("D" + std::string(5, 'd') + std::string(std::size_t(p), 'u') + "U"); }
};

TEST_F(Acs21PageTest, TheFactoryWordsShowTheirBracketedValues) {
  const struct {
    int preset;
    std::vector<std::string> righe;
  } cases[] = {
      {0,
       {"A1 Active track slick", "Front firmness [2]=2", "Rear firmness [2]=2", "Brake support [2]=2",
        "Acceleration support [0]=0", "Mid-corner support [0]=0", "Steering damping [2]=2"}},
      {2,
       {"A3 Active road", "Front firmness [0]=0", "Rear firmness [0]=0", "Brake support [0]=0", " = ", " = ",
        "Steering damping [0]=0"}},
      {3,
       {"M1 Manual track slick", "Front compression [13]=13", "Front rebounf [15]=15",
        "Rear compression [12]=12", "Rear rebound [16]=16", " = ", "Steering damping [9]=9"}},
      {5,
       {"M3 Manual road", "Front compression [28]=28", "Front rebounf [28]=28", "Rear compression [25]=25",
        "Rear rebound [28]=28", " = ", "Steering damping [9]=9"}},
  };
  apriPagina();
  EXPECT_EQ(titolo(), "Aprilia ASC settings  ");
  EXPECT_EQ(caption(0), "Mode:");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.preset);
    preset(c.preset);
    EXPECT_EQ(righe(), c.righe);
  }
  screenshot("page85_Acs21Page");
}

TEST_F(Acs21PageTest, TheValuesStopAtTheirRanges) {
  // The presses overshoot the limit: A1's front firmness starts at 2, and seven UP presses would
  // make 9 but stop at 5. From row 0, one UP wraps round to row 6.
  const struct {
    const char* what;
    int preset;
    int riga;
    const char* vai;  // from row 0 to the row, and back
    const char* torna;
    const char* tasti;
    const char* mostrato;
  } cases[] = {
      {"active up to 5", 0, 1, "d", "u", "uuuuuuu", "5"},
      {"active down to -5", 1, 2, "dd", "uu", "dddddd", "-5"},
      {"A3's too", 2, 6, "u", "d", "uuuuuuu", "5"},
      {"manual front compression up to 31", 3, 1, "d", "u", "uuuuuuuuuuuuuuuuuuuu", "31"},
      {"manual steering up to 21", 4, 6, "u", "d", "uuuuuuuuuuuuuuu", "21"},
      {"manual down to 1", 5, 3, "ddd", "uuu", "dddddddddddddddddddddddddddddd", "1"},
  };
  apriPagina();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    preset(c.preset);
    press(std::string(c.vai) + "D" + c.tasti + "U");
    EXPECT_EQ(value(c.riga), c.mostrato);
    press(c.torna);
    // The next preset() edits the row under the cursor, so that must be row 0 again.
    ASSERT_EQ(cursor(), 0);
  }
}

TEST_F(Acs21PageTest, TheRowsAPresetLacksAreSkippedAndHeldAtZero) {
  // A3 with a nonzero acceleration support in the file.
  conversionSettings.setAscAprilia(5 | 5 << 4 | 5 << 8 | 9 << 12 | 5 << 20, 2);
  apriPagina();
  preset(2);
  EXPECT_EQ(cursori("dddd"), (std::vector<int>{1, 2, 3, 6}));
  EXPECT_EQ(cursori("uu"), (std::vector<int>{3, 2}));
  press("ddd");
  preset(4);
  EXPECT_EQ(cursori("ddddd"), (std::vector<int>{1, 2, 3, 4, 6}));
  EXPECT_EQ(cursori("u"), std::vector<int>{4});
  press("uuuu");
  ASSERT_EQ(cursor(), 0);
  press("U");
  EXPECT_EQ(current(), PageId::kRSV421Page);
  EXPECT_EQ(saved("conversionSettings.cfg", "ASC_APRILIA_A3"), std::to_string(5 | 5 << 4 | 5 << 8 | 5 << 20));
}

TEST_F(Acs21PageTest, LeavingAnEditSavesNothingLeavingThePageSavesAllSix) {
  apriPagina();
  preset(1);
  press("dDuuU");
  EXPECT_EQ(value(1), "2");
  EXPECT_EQ(saved("conversionSettings.cfg", "ASC_APRILIA_A2"), "");
  press("uU");
  EXPECT_EQ(current(), PageId::kRSV421Page);
  // A2's factory word has 5 in all six fields, and the two UP presses raise the lowest to 7.
  EXPECT_EQ(saved("conversionSettings.cfg", "ASC_APRILIA_A2"), std::to_string(5592405 + 2));
  EXPECT_EQ(saved("conversionSettings.cfg", "ASC_APRILIA_A1"), "7690103");
  // Manual fields take five bits and store the value less 1: front compression 13 is 12 in the
  // lowest bits, and steering 9 is 8 << 25.
  EXPECT_EQ(saved("conversionSettings.cfg", "ASC_APRILIA_M1"), "268938700");
}

}  // namespace
