// Page 84, the Aprilia 2021 models' settings outside the riding modes: the
// riding-mode group, the pit limiter and its speed, the down shift, the
// calibration and, on the RSV4, the way to the suspension presets.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "pages/vehicles/aprilia/RSV421Page.h"
#include "tests/pages/vehicles/VehiclePageTest.h"
#include "vehicle/ConversionSettings.h"

namespace {

// Opens page 84 over the APRC page for a chosen model and drives it with key strings: 'u' and 'd'
// are UP and DN short, 'U' and 'D' the long presses. A long DN opens a row's edit or runs its
// action; a long UP ends the edit or, outside one, leaves the page.
class RSV421PageTest : public VehiclePageTest {
 protected:
  void SetUp() override {
    VehiclePageTest::SetUp();
    registerBoardPage<RSV421Page>(PageId::kRSV421Page);
    standIns();
  }
  // From the APRC page's last row, as the rider reaches it; the model code
  // first, as it starts the vehicle settings afresh.
  void apriModello(unsigned modello, const std::function<void()>& impostazioni = {}) {
    impostaTipoMotoSenzaSeguito(modello);
    if (impostazioni) impostazioni();
    apri(PageId::kAprc21Page);
    // Going on from the APRC page, rather than opening page 84 directly, gives the long UP a page
    // to return to, which the first test checks.
    controller->goToPage(PageId::kRSV421Page);
    ASSERT_EQ(current(), PageId::kRSV421Page);
  }
  std::vector<std::string> valori() const {
    std::vector<std::string> v;
    for (int r = 0; r < 4; ++r) v.push_back(value(r).toStdString());
    return v;
  }
};

TEST_F(RSV421PageTest, TheFactorySettingsAndTheirEdits) {
  apriModello(100);
  EXPECT_EQ(titolo(), "Aprilia settings  ");
  EXPECT_EQ(valori(), (std::vector<std::string>{"Road", "ON", "50", "ON"}));
  EXPECT_EQ(caption(5), "Aprilia Suspension Control");
  screenshot("page84_RSV421Page");
  // Row by row: Road to Race, the pit limiter off, the speed up 45 times, the down shift off. From
  // 50 the speed reaches its top of 90 after 40 steps, and the last 5 change nothing.
  press(
      "DuU"
      "dDdU"
      "dD" +
      std::string(45, 'u') +
      "U"
      "dDuU");
  EXPECT_EQ(valori(), (std::vector<std::string>{"Race", "OFF", "90", "OFF"}));
  // One row up, from the down shift to the speed: 60 of the 70 steps bring 90 down to the bottom
  // of 30, and the other 10 are absorbed.
  press("uD" + std::string(70, 'd'));
  EXPECT_EQ(value(2), "30");
  press("U");
  EXPECT_EQ(saved("conversionSettings.cfg", "APRILIA_LIMITER"), "") << "leaving an edit saves nothing";
  press("U");
  EXPECT_EQ(current(), PageId::kAprc21Page);
  EXPECT_EQ(saved("conversionSettings.cfg", "APRILIA_RIDE"), "1");
  EXPECT_EQ(saved("conversionSettings.cfg", "APRILIA_PIT"), "0");
  EXPECT_EQ(saved("conversionSettings.cfg", "APRILIA_LIMITER"), "30");
  EXPECT_EQ(saved("conversionSettings.cfg", "APRILIA_AQS"), "0");
  EXPECT_EQ(saved("conversionSettings.cfg", "APRILIA_ABS_LEVEL"), "1") << "written back as it was";
  EXPECT_TRUE(cockpit->modelCalls.empty()) << "nothing goes to the motorcycle from here";
}

TEST_F(RSV421PageTest, AStoredSpeedOutsideItsRangeIsShownAsItIs) {
  // The steps run from 30 to 90. A stored 95 may come down to 94 and a stored 20 go up to 21, but
  // neither moves further out nor jumps to the nearer limit.
  const struct {
    unsigned velocita;
    const char* tasto;
    const char* dopo;
  } cases[] = {{95, "u", "95"}, {95, "d", "94"}, {20, "d", "20"}, {20, "u", "21"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.velocita);
    apriModello(100, [&c] { conversionSettings.setApriliaLimiter(c.velocita); });
    EXPECT_EQ(value(2), QString::number(c.velocita));
    press(std::string("ddD") + c.tasto);
    EXPECT_EQ(value(2), c.dopo);
    // Ends the edit and brings the cursor from row 2 back to row 0, where the next case starts
    // counting its "dd".
    press("Uuu");
  }
}

TEST_F(RSV421PageTest, TheLastRowsByModel) {
  const struct {
    unsigned modello;
    const char* giu;
    std::vector<int> cursori;
    const char* ultima;
    int ultimaRiga;
    int dopoDnLungo;
    int calibrazioni;
  } cases[] = {
      {100, "dddddd", {1, 2, 3, 4, 5, 0}, "Aprilia Suspension Control", 5, PageId::kAcs21Page, 0},
      // The cursor never reaches row 5: DN long on the last row is the calibration.
      {102, "ddddd", {1, 2, 3, 4, 0}, " ", 4, PageId::kRSV421Page, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.modello);
    apriModello(c.modello);
    EXPECT_EQ(caption(5), c.ultima);
    EXPECT_EQ(cursori(c.giu), c.cursori);
    EXPECT_EQ(cursori("u"), std::vector<int>{c.ultimaRiga}) << "up from the first row";
    press("D");
    EXPECT_EQ(current(), c.dopoDnLungo);
    // The counter runs on across the cases, so their order counts: model 100 has to leave it at 0
    // before model 102 brings it to 1.
    EXPECT_EQ(cockpit->calibrazioniAprilia, c.calibrazioni);
  }
}

TEST_F(RSV421PageTest, TheCalibrationRowStartsItWithItsNotice) {
  apriModello(100);
  press("ddddD");
  EXPECT_EQ(cockpit->calibrazioniAprilia, 1);
  EXPECT_EQ(
      notices->texts,
      std::vector<QString>{"<P ALIGN=CENTER><font color=#FF0000>CALIBRATION:</font><br>Calibration ON</P>"});
  // The row acts at once on the long DN and opens no edit, so no long UP is needed to get out of
  // it.
  EXPECT_FALSE(isEditing(4));
  EXPECT_EQ(current(), PageId::kRSV421Page);
}

}  // namespace
