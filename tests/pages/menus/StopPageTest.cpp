#include <gtest/gtest.h>

#include "pages/menus/StopPage.h"
#include "tests/support/BoardPageFixture.h"
#include "ui/PageId.h"

namespace {

// A reading of the test's monotonic clock, given as a time of day.
std::int64_t at(int h, int m, int s = 0, int ms = 0) { return ((h * 60 + m) * 60 + s) * 1000 + ms; }

class StopPageTest : public BoardPageFixture {
 protected:
  void SetUp() override {
    BoardPageFixture::SetUp();
    registerCockpitPage<StopPage>(PageId::kStopPage);
    standIns();
  }
  // From the team race display, at a reading of the test's clock.
  StopPage* show(std::int64_t when) {
    now = when;
    // Built on its first show; from then on it counts on the test's clock.
    if (page() == nullptr) controller->showPage(PageId::kStopPage);
    page()->setClock([this] { return now; });
    controller->showPage(PageId::kSbkRacePage);
    controller->goToPage(PageId::kStopPage);
    return page();
  }
  StopPage* page() const {
    for (int i = 0; i < stack->count(); ++i) {
      if (auto* p = dynamic_cast<StopPage*>(stack->widget(i))) return p;
    }
    return nullptr;
  }
  std::int64_t now = 0;
};

TEST_F(StopPageTest, AnyKeyReturnsToTheTeamRaceDisplay) {
  for (const char* key : {"u", "U", "d", "D"}) {
    SCOPED_TRACE(key);
    show(at(10, 0));
    ASSERT_EQ(current(), PageId::kStopPage);
    press(key);
    EXPECT_EQ(current(), PageId::kSbkRacePage);
  }
}

TEST_F(StopPageTest, FlashesFromYellowEveryStepAndStopsAfterAMinute) {
  StopPage* stop = show(at(10, 0));
  EXPECT_TRUE(stop->isYellowShown());
  screenshot("page70_StopPage_yellow");
  EXPECT_TRUE(stop->isFlashing());
  now = at(10, 0, 0, 500);
  stop->cambiaSfondo();
  EXPECT_FALSE(stop->isYellowShown());
  screenshot("page70_StopPage_red");
  EXPECT_TRUE(stop->isFlashing());
  EXPECT_EQ(current(), PageId::kStopPage);
  now = at(10, 1, 0);
  stop->cambiaSfondo();
  EXPECT_EQ(current(), PageId::kStopPage);
  now = at(10, 1, 0, 500);
  stop->cambiaSfondo();
  EXPECT_EQ(current(), PageId::kSbkRacePage);
  EXPECT_FALSE(stop->isFlashing());
}

// The clock counts on past a day: nothing wraps at 24 h.
TEST_F(StopPageTest, AMinuteCountsOnPastADayOfTheClock) {
  StopPage* stop = show(at(23, 59, 45));
  now = at(24, 0, 10);
  stop->cambiaSfondo();
  EXPECT_EQ(current(), PageId::kStopPage);
  now = at(24, 0, 46);
  stop->cambiaSfondo();
  EXPECT_EQ(current(), PageId::kSbkRacePage);
}

TEST_F(StopPageTest, NoStepIsArmedOnceAnotherPageIsShown) {
  StopPage* stop = show(at(10, 0));
  controller->showPage(PageId::kSbk1Page);
  ASSERT_EQ(current(), PageId::kSbk1Page);
  // Even a minute late, the pending step sends nobody back.
  now = at(10, 2);
  stop->cambiaSfondo();
  EXPECT_FALSE(stop->isFlashing());
  EXPECT_EQ(current(), PageId::kSbk1Page);
}

}  // namespace
