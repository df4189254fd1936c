// Page 33, the BMW 2015 and 2018's user riding mode: four settings named
// after the motorcycle's modes, stored and sent with command 0x88 when the
// page is left, and drawn from the settings at every show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pages/vehicles/bmw/UserBmwPage.h"
#include "tests/pages/vehicles/VehiclePageTest.h"
#include "vehicle/ConversionSettings.h"

namespace {

constexpr int kComando88 = 0x88;

class UserBmwPageTest : public VehiclePageTest {
 protected:
  void SetUp() override {
    VehiclePageTest::SetUp();
    impostaTipoMotoSenzaSeguito(108);
    registerBoardPage<UserBmwPage>(PageId::kUserBmwPage);
    standIns();
  }
  // From the race screen, as its key action opens it on these models.
  void apriDallaGara() {
    controller->goToPage(PageId::kUserBmwPage);
    ASSERT_EQ(current(), PageId::kUserBmwPage);
  }
  std::vector<std::string> valori() const {
    std::vector<std::string> v;
    for (int r = 0; r < 4; ++r) v.push_back(value(r).toStdString());
    return v;
  }
};

TEST_F(UserBmwPageTest, TheDefaultsShowTheNamesTheirRowsHave) {
  apriDallaGara();
  EXPECT_EQ(titolo(), "BMW User Map ");
  EXPECT_EQ(valori(), (std::vector<std::string>{"", "Rain", "", "Rain"}))
      << "ABS and DDC have no mode 0, the engine response no mode 1";
  press("Du");
  EXPECT_EQ(value(0), "Sport");
  press("d");
  EXPECT_EQ(value(0), "Sport") << "the ABS goes no lower than Sport";
  EXPECT_EQ(cursori("Udddd"), (std::vector<int>{0, 1, 2, 3, 0}));
  screenshot("page33_UserBmwPage");
}

TEST_F(UserBmwPageTest, EachSettingStepsThroughItsModes) {
  const struct {
    const char* what;
    int riga;
    const char* tasti;
    std::vector<const char*> mostrati;  // after each key
  } cases[] = {
      {"ABS up to Slick", 0, "uuuu", {"Sport", "Race", "Slick", "Slick"}},
      {"DTC down to Rain", 1, "uuudddd", {"Sport", "Race", "Slick", "Race", "Sport", "Rain", "Rain"}},
      {"engine response up skips Sport", 3, "uuu", {"Race", "Slick", "Slick"}},
      {"engine response down skips Sport", 3, "uudd", {"Race", "Slick", "Race", "Rain"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    impostaTipoMotoSenzaSeguito(108);
    apriDallaGara();
    for (int i = 0; i < c.riga; ++i) press("d");
    press("D");
    for (std::size_t i = 0; i < c.mostrati.size(); ++i) {
      press(std::string(1, c.tasti[i]));
      EXPECT_EQ(value(c.riga), c.mostrati[i]) << i;
    }
    press("UU");
  }
}

TEST_F(UserBmwPageTest, LeavingStoresTheFourSettingsWithTheLimiterAndSendsThem) {
  conversionSettings.setUserLimiter(9);
  apriDallaGara();
  // ABS 2, DTC 1, DDC 3, engine 0; leaving an edit stores nothing.
  press(
      "DuuU"
      "dDuU"
      "dDuuuU");
  EXPECT_EQ(valori(), (std::vector<std::string>{"Race", "Sport", "Slick", "Rain"}));
  pushes();
  EXPECT_EQ(saved("conversionSettings.cfg", "I,USER_ABS"), "");
  press("dDdU");
  EXPECT_TRUE(comandi(kComando88).empty());
  press("U");
  EXPECT_EQ(current(), PageId::kRaceWidgetQuor) << "back to where it was opened, never to page 27";
  EXPECT_EQ(comandi(kComando88), (std::vector<std::vector<int>>{{2 + 4 * 1 + 16 * 3 + 64 * 0, 255, 0}}));
  EXPECT_EQ(saved("conversionSettings.cfg", "I,USER_ABS"), "2");
  EXPECT_EQ(saved("conversionSettings.cfg", "I,USER_DTC"), "1");
  EXPECT_EQ(saved("conversionSettings.cfg", "I,USER_DDC"), "3");
  EXPECT_EQ(saved("conversionSettings.cfg", "I,USER_ENGINE"), "0");
  EXPECT_EQ(saved("conversionSettings.cfg", "I,USER_LIMITER"), "9") << "written back unchanged";
}

// Each show draws what the settings hold now, also after a change made
// elsewhere (an import), without a key press.
TEST_F(UserBmwPageTest, EachShowDrawsTheStoredValues) {
  conversionSettings.setUserAbs(3);
  conversionSettings.setUserDtc(2);
  conversionSettings.setUserDdc(2);
  conversionSettings.setUserEngine(3);
  apriDallaGara();
  EXPECT_EQ(valori(), (std::vector<std::string>{"Slick", "Race", "Race", "Slick"}));
  press("U");
  conversionSettings.setUserAbs(1);
  conversionSettings.setUserDtc(0);
  conversionSettings.setUserDdc(0);
  conversionSettings.setUserEngine(1);
  apriDallaGara();
  EXPECT_EQ(valori(), (std::vector<std::string>{"Sport", "Rain", "", ""}))
      << "a mode without a name shows none, not the one shown before";
}

}  // namespace
