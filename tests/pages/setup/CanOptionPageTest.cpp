/*
 * Works the options page of a CAN channel with key strings and compares the rows' texts, colours
 * and cursor with canSettings. Short presses u and d move the cursor or step a value; D opens an
 * edit and U ends it, or leaves the page when no edit is open. Edited values stay in the page
 * until that last U writes them to canSettings, so the tests look at the settings before and after
 * it.
 */
#include <gtest/gtest.h>

#include <QLabel>

#include "can/CanSettings.h"
#include "pages/setup/CanOptionPage.h"
#include "tests/support/BoardPageFixture.h"
#include "tests/support/QtPrinters.h"
#include "ui/PageId.h"
#include "ui/PageRows.h"

namespace {

// The numbers are the page's row indices and also serve as the count of DN presses that reach a
// row from row 0.
enum Row { kMask, kDivision, kMultiplexByte, kMultiplexValue, kLine };

class CanOptionPageTest : public BoardPageFixture {
 protected:
  void SetUp() override {
    BoardPageFixture::SetUp();
    registerCockpitPage<CanOptionPage>(PageId::kCanOptionPage);
    standIns();
  }
  // As the CAN channel page opens it for a channel.
  void page(int channel) {
    // The channel reaches the page through the cockpit, so it is set before the page is shown.
    // Opening the channel page first gives the long UP a page to return to.
    cockpit->setCanaleCanInModifica(channel);
    open(PageId::kCanPageKelvra3Complete);
    controller->goToPage(PageId::kCanOptionPage);
    ASSERT_EQ(current(), PageId::kCanOptionPage);
  }
  QColor colour(int row, bool captionLabel) const {
    const QLabel* label = captionLabel ? rows()->captionLabel(row) : rows()->valueLabel(row);
    return label->palette().color(QPalette::WindowText);
  }
};

TEST_F(CanOptionPageTest, AChannelsOptions) {
  // The division is stored as an exponent of two: 3 shows as 8, 6 as 64 and 9 as 512.
  canSettings.setDivisione(40, 3);
  canSettings.setByteMultiplex(40, 2);
  canSettings.setValoreMultiplex(40, 17);
  canSettings.setLineaCan(40, 2);
  canSettings.setMaschera(40, "0000111100001111");
  page(40);
  EXPECT_EQ(value(kMask), "0000111100001111");
  EXPECT_EQ(value(kDivision), "8");
  EXPECT_EQ(value(kMultiplexByte), "2");
  EXPECT_EQ(value(kMultiplexValue), "17");
  EXPECT_EQ(value(kLine), "2");
  EXPECT_EQ(caption(kMultiplexValue), "Valore multiplex");
  EXPECT_EQ(cursor(), kMask);
  EXPECT_EQ(colour(kMask, true), QColor(Qt::white));
  screenshot("page73_CanOptionPage");
}

TEST_F(CanOptionPageTest, ASignedChannelHasNoMaskNorDivision) {
  for (int format : {1, 2}) {
    SCOPED_TRACE(format);
    canSettings.setFormato(30, format);
    canSettings.setDivisione(30, 2);
    page(30);
    EXPECT_EQ(cursor(), kMultiplexByte);
    EXPECT_EQ(colour(kMask, true), QColor(Qt::gray));
    EXPECT_EQ(colour(kDivision, false), QColor(Qt::gray));
    // UP from the multiplex byte skips the two gray rows above it and wraps round to the line row.
    press("u");
    EXPECT_EQ(cursor(), kLine);
    press("d");
    EXPECT_EQ(cursor(), kMultiplexByte);
    press("dd");
    EXPECT_EQ(cursor(), kLine);
    // Left unchanged, written back as they were.
    press("U");
    EXPECT_EQ(current(), PageId::kCanPageKelvra3Complete);
    EXPECT_EQ(canSettings.getDivisione(30), 2);
    EXPECT_EQ(canSettings.getMaschera(30), "1111111111111111");
  }
}

TEST_F(CanOptionPageTest, StepsStopAtTheirLimits) {
  const struct {
    const char* what;
    int row;
    const char* keys;
    const char* shown;
  } cases[] = {
      {"division 6 shows 64", kDivision, "uuuuuuuu", "64"},
      {"division 0 shows 1", kDivision, "dddddddd", "1"},
      {"no multiplexer: OFF, and UP keeps it", kMultiplexByte, "u", "OFF"},
      {"DN from OFF", kMultiplexByte, "d", "7"},
      {"down to byte 0", kMultiplexByte, "dddddddddd", "0"},
      {"the multiplex value stops at 0", kMultiplexValue, "d", "0"},
      {"line UP: 2", kLine, "uu", "2"},
      {"line DN: 1", kLine, "ud", "1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    page(50);
    press(std::string(std::size_t(c.row), 'd') + "D");
    EXPECT_TRUE(isEditing(c.row));
    press(c.keys);
    EXPECT_EQ(value(c.row), c.shown);
    // UP long ends the edit only; nothing is stored before leaving.
    press("U");
    EXPECT_FALSE(isEditing(c.row));
    EXPECT_EQ(current(), PageId::kCanOptionPage);
    EXPECT_EQ(canSettings.getDivisione(50), 0);
    // 8 is the stored code for OFF, one step above byte 7.
    EXPECT_EQ(canSettings.getByteMultiplex(50), 8);
    // back() leaves without the store that a long UP does, so the next case finds the settings of
    // channel 50 unchanged.
    controller->back();
  }
  page(50);
  press("dddDuuuU");
  press("U");
  EXPECT_EQ(canSettings.getValoreMultiplex(50), 3);
  // The record ends with multiplex byte, multiplex value and line: 8 for OFF, the 3 just stepped
  // to, and bus 1.
  EXPECT_EQ(saved("canSettings.cfg", "canale50").substr(saved("canSettings.cfg", "canale50").size() - 5),
            "8,3,1");
  // The multiplex value stops at 255.
  canSettings.setValoreMultiplex(50, 254);
  page(50);
  press("dddDuuU");
  EXPECT_EQ(value(kMultiplexValue), "255");
}

TEST_F(CanOptionPageTest, ADivisionBeyondTheRangeComesBackByDn) {
  canSettings.setDivisione(70, 9);
  page(70);
  EXPECT_EQ(value(kDivision), "512");
  // 9 lies above the edit's limit of 6. UP neither raises it nor pulls it down to the limit, while
  // three DN bring it to 6.
  press("dDu");
  EXPECT_EQ(value(kDivision), "512");
  press("dddU");
  EXPECT_EQ(value(kDivision), "64");
  press("U");
  EXPECT_EQ(canSettings.getDivisione(70), 6);
}

TEST_F(CanOptionPageTest, TheFixedChannelsAlwaysDecodeOnBusOne) {
  // Channel 4 shows bus 1 in spite of the stored 2; channel 7 shows the line stored for it.
  canSettings.setLineaCan(4, 2);
  page(4);
  EXPECT_EQ(value(kLine), "1");
  canSettings.setLineaCan(7, 2);
  page(7);
  EXPECT_EQ(value(kLine), "2");
}

TEST_F(CanOptionPageTest, EditingTheMask) {
  page(60);
  // The edit cursor starts on the last digit; both keys turn it over.
  press("Dd");
  press("U");
  EXPECT_EQ(value(kMask), "1111111111111110");
  press("Du");
  press("U");
  EXPECT_EQ(value(kMask), "1111111111111111");
  // DN long moves one digit to the left, and from the first to the last.
  press("D");
  // The D before this opened the edit on the last digit, and fifteen more reach the first, which d
  // turns to 0. The next D wraps to the last digit, where u also gives 0.
  for (int i = 0; i < 15; ++i) press("D");
  press("d");
  press("D");
  press("u");
  press("U");
  EXPECT_EQ(value(kMask), "0111111111111110");
  EXPECT_EQ(canSettings.getMaschera(60), "1111111111111111") << "stored when the page is left";
  press("U");
  EXPECT_EQ(canSettings.getMaschera(60), "0111111111111110");
  EXPECT_EQ(current(), PageId::kCanPageKelvra3Complete);
}

}  // namespace
