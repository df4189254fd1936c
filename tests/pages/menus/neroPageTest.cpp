/*
 * Checks that the black page ignores the four key presses and back(), paints nothing but black,
 * and is left when the controller goes to another page. The fakes for race and cockpit record
 * calls, so their silence shows that no key had a side effect.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QImage>

#include "pages/menus/neroPage.h"
#include "tests/support/PageFixture.h"
#include "ui/PageId.h"

namespace {

class neroPageTest : public PageFixture {
 protected:
  void SetUp() override {
    PageFixture::SetUp();
    registerPage<neroPage>(PageId::kNeroPage, static_cast<CockpitAccess*>(cockpit.get()));
    standIns();
    stack->show();
  }
};

TEST_F(neroPageTest, ABlackPageDeafToEveryKey) {
  controller->showPage(PageId::kNeroPage);
  ASSERT_NE(dynamic_cast<neroPage*>(top()), nullptr);
  upShort();
  upLong();
  downShort();
  downLong();
  controller->back();
  EXPECT_EQ(current(), PageId::kNeroPage);
  EXPECT_TRUE(race->calls.empty());
  EXPECT_EQ(cockpit->avvioInCorsoNotices, 0);

  // Lets pending events run before the page is grabbed.
  QApplication::processEvents();
  const QImage shot = top()->grab().toImage();
  ASSERT_EQ(shot.size(), QSize(800, 480));
  // Samples every seventh pixel both ways, 7935 points instead of 384000.
  for (int y = 0; y < shot.height(); y += 7) {
    for (int x = 0; x < shot.width(); x += 7)
      ASSERT_EQ(QColor(shot.pixel(x, y)), QColor(Qt::black)) << x << "," << y;
  }
}

// Only the controller leaves it: back to the race screen or to the team race page.
TEST_F(neroPageTest, TheControllerLeavesIt) {
  for (int to : {PageId::kRaceWidgetQuor, PageId::kSbkRacePage}) {
    controller->showPage(PageId::kNeroPage);
    controller->goToPage(to);
    EXPECT_EQ(current(), to);
  }
}

}  // namespace
