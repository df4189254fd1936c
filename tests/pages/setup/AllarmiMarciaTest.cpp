/*
 * Presses keys on the shift-light page and checks the texts shown, the LED picture and the
 * settings files written. In a key string u and d are short presses of UP and DN, U and D long
 * ones: D opens the edit of the current row, and U ends the edit or, with none open, leaves the
 * page. The gear and LED rows choose the table cell that the value row shows and edits. Ending an
 * edit and leaving the page both save.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <memory>

#include "core/AlarmSettings.h"
#include "core/Paths.h"
#include "pages/setup/AllarmiMarcia.h"
#include "tests/support/BoardPageFixture.h"
#include "tests/support/QtPrinters.h"
#include "ui/PageId.h"
#include "vehicle/SbkSettings.h"

namespace {

// Row indexes from top to bottom as the cursor counts them; value() and cursor() work with the
// same numbers.
enum Row { kDownshift, kPerGear, kGear, kLed, kValue };

// Page 86 requested over the alarm page, on shift-light settings of the
// test's own.
class AllarmiMarciaTest : public BoardPageFixture {
 protected:
  void SetUp() override {
    BoardPageFixture::SetUp();
    registerPage<AllarmiMarcia>(PageId::kAllarmiMarcia, i2c.get(),
                                static_cast<CockpitAccess*>(cockpit.get()));
    standIns();
  }
  void page() {
    open(PageId::kAllarmiPage);
    controller->goToPage(PageId::kAllarmiMarcia);
    ASSERT_EQ(current(), PageId::kAllarmiMarcia);
  }
  // The dashboard picture shows the top-row LED of that number lit.
  bool showsLed(int led) const {
    // The pixels are compared with the picture loaded from the resources, and a page without the
    // label counts as not lit.
    const QLabel* figure = top()->findChild<QLabel*>("figura");
    return figure != nullptr && figure->pixmap(Qt::ReturnByValue).toImage() ==
                                    QPixmap(QString(":gui/res/alarm%1.png").arg(led)).toImage();
  }
};

TEST_F(AllarmiMarciaTest, TheTableOfEachGearAndLed) {
  // A value of its own in one cell, so that 9750 appears only if both the gear and the LED row
  // select it.
  sbkSettings.setGearLed(2, 3, 9750);
  alarmSettings.setGearDown(true);
  page();
  EXPECT_EQ(value(kDownshift), "ON");
  EXPECT_EQ(value(kPerGear), "OFF");
  EXPECT_EQ(value(kGear), "1");
  EXPECT_EQ(value(kLed), "1");
  EXPECT_EQ(value(kValue), "9000");
  EXPECT_TRUE(showsLed(1));
  screenshot("page86_AllarmiMarcia");
  // Gear 2, LED 3: the picture follows the LED.
  press("ddDuU");
  press("dDuuU");
  EXPECT_EQ(value(kGear), "2");
  EXPECT_EQ(value(kLed), "3");
  EXPECT_EQ(value(kValue), "9750");
  EXPECT_TRUE(showsLed(3));
  // Gear 6 and LED 7 are the last, gear 1 and LED 1 the first: no wrap.
  const struct {
    const char* what;
    int row;
    const char* keys;
    const char* shown;
  } cases[] = {
      {"gear up to 6", kGear, "uuuuuuuu", "6"},
      {"gear down to 1", kGear, "dddddddd", "1"},
      {"LED up to 7", kLed, "uuuuuuuu", "7"},
      {"LED down to 1", kLed, "dddddddd", "1"},
  };
  // Eight presses are more than the six gears or seven LEDs need, so each case runs into the end
  // of its range.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    while (cursor() != c.row) press("d");
    press("D");
    press(c.keys);
    press("U");
    EXPECT_EQ(value(c.row), c.shown);
  }
}

TEST_F(AllarmiMarciaTest, TypingAThresholdWritesItsCellAndTheSaveTheWholeTable) {
  page();
  // Gear 1, LED 1 (9000): the last digit up twice.
  press("uD");
  // UP on the first row has wrapped to the last one.
  EXPECT_EQ(cursor(), kValue);
  press("uu");
  EXPECT_EQ(sbkSettings.getGearLed(1, 1), 9000) << "nothing stored before the edit ends";
  press("U");
  EXPECT_EQ(value(kValue), "9002");
  EXPECT_EQ(saved("sbkSettings.cfg", "GEAR1_LED1"), "9002");
  EXPECT_EQ(saved("sbkSettings.cfg", "GEAR6_LED7"), "15000");
  EXPECT_EQ(saved("alarmSettings.cfg", "gearDown"), "0");
  EXPECT_TRUE(pushes().empty()) << "the table goes with the shift-light sentence";
  // A threshold of 0 saves 0.
  sbkSettings.setGearLed(4, 2, 0);
  // Shows the page again so that it takes up the changed setting; with no edit open, the next U
  // leaves and thereby saves.
  controller->loadCurrentPage();
  press("U");
  EXPECT_EQ(saved("sbkSettings.cfg", "GEAR4_LED2"), "0");
}

TEST_F(AllarmiMarciaTest, ThePerGearSwitchIsStoredButReadsOffAgain) {
  page();
  press("dDuU");
  EXPECT_EQ(value(kPerGear), "ON");
  EXPECT_EQ(saved("sbkSettings.cfg", "GEAR_ACTIVE"), "1");
  // The previous U ended the edit; this one finds none open and leaves the page.
  press("U");
  EXPECT_EQ(current(), PageId::kAllarmiPage);
  controller->goToPage(PageId::kAllarmiMarcia);
  EXPECT_EQ(value(kPerGear), "OFF");
  // Leaving while browsing saves too: the switch as shown.
  press("U");
  EXPECT_EQ(saved("sbkSettings.cfg", "GEAR_ACTIVE"), "0");
}

}  // namespace
