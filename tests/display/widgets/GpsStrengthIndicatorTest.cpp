/*
 * Draws the GPS gauge into an image of known background and judges it by counting pixels of a
 * colour, separately for the bars and for the word below them. The tests set a colour, a strength
 * or the connection, then call drawn() and compare the counts with the geometry of bar(). The last
 * test shows the gauge in a real window instead and counts its paint events, to tell a scheduled
 * paint from an immediate or a needless one.
 */
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QRect>
#include <QWidget>
#include <functional>
#include <limits>

#include "display/widgets/GpsStrengthIndicator.h"

namespace {

// None of the colour tests below matches this blue, neither red, white nor the near-black one, so
// background pixels are not counted as bars or word.
const QColor kBackground(0, 0, 128);

// The gauge drawn on a dark blue background.
QImage drawn(GpsStrengthIndicator& gauge) {
  QPalette palette = gauge.palette();
  // render() also paints the widget's background from its palette, so the palette must agree with
  // the colour the image is filled with.
  palette.setColor(QPalette::Window, kBackground);
  gauge.setPalette(palette);
  QImage image(gauge.size(), QImage::Format_RGB32);
  image.fill(kBackground);
  gauge.render(&image);
  return image;
}

// Ranges and not exact colours, to take in letter pixels that smoothing has slightly blended with
// the background.
bool isRed(QRgb p) { return qRed(p) > 200 && qGreen(p) < 80 && qBlue(p) < 80; }
bool isWhite(QRgb p) { return qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) > 200; }

// Pixels of the rectangle that match.
int count(const QImage& image, const QRect& area, bool (*match)(QRgb)) {
  int n = 0;
  // bottom() and right() are the last row and column inside a QRect, hence the inclusive
  // comparisons.
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) n += match(image.pixel(x, y)) ? 1 : 0;
  }
  return n;
}

bool isBackground(QRgb p) { return QColor(p) == kBackground; }

// Bar a: 10 px wide, 15 px apart, 10(a + 1) px high, standing on y = 49.
QRect bar(int a) { return QRect(QPoint(15 * a, 40 - 10 * a), QPoint(15 * a + 9, 49)); }
// The bars take the upper 50 rows and the word the lower 30, together the widget's 125 by 80. Bar
// 4, the fifth, covers x 60 to 69 and starts at row 0.
const QRect kBars(0, 0, 125, 50);
const QRect kWord(0, 50, 125, 30);

class GpsStrengthIndicatorTest : public ::testing::Test {
 protected:
  // Must stay before gauge: the gauge is then destroyed first and leaves its parent, which would
  // otherwise try to delete a member object.
  QWidget parent;
  GpsStrengthIndicator gauge{&parent};
};

TEST_F(GpsStrengthIndicatorTest, SizeAndFont) {
  QFont font = parent.font();
  EXPECT_EQ(gauge.size(), QSize(125, 80));
  // Equal minimum and maximum mean a fixed size, which the pixel positions in these tests depend
  // on.
  EXPECT_EQ(gauge.minimumSize(), gauge.maximumSize());
  EXPECT_EQ(gauge.font().weight(), 75);
  EXPECT_EQ(gauge.font().pixelSize(), 25);
  EXPECT_EQ(gauge.font().family(), font.family());
}

TEST_F(GpsStrengthIndicatorTest, EmptyAndSilentUntilTheFirstReport) {
  const QImage image = drawn(gauge);
  EXPECT_EQ(count(image, image.rect(), isBackground), 125 * 80);
  EXPECT_EQ(gauge.getForza(), 0);
  EXPECT_FALSE(gauge.isCollegato());
}

TEST_F(GpsStrengthIndicatorTest, BarsAndWord) {
  struct Case {
    const char* what;
    unsigned strength;
    int bars;
    bool redWord;
  };
  // With the largest strength, bar 8 starts at x = 120 and only 5 of its 10 pixels fit in the
  // width of 125; the next would start at 135, outside. So nine bars show.
  const Case cases[] = {
      {"no signal: a red word and no bars", 0, 0, true},
      {"three bars and the word in the gauge's colour", 3, 3, false},
      {"five bars, the last one reaching the top", 5, 5, false},
      {"a strength out of range stops at the widget's edge", std::numeric_limits<unsigned>::max(), 9, false},
  };
  gauge.setColore(Qt::white);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gauge.setStrength(c.strength);
    EXPECT_TRUE(gauge.isCollegato());
    const QImage image = drawn(gauge);
    int barPixels = 0;
    for (int a = 0; a < c.bars; ++a) {
      // From the sixth on, bars are taller than the space above their foot: bar 5 would start at
      // row -10 and is cut at 0.
      const QRect visible = bar(a).intersected(image.rect());
      EXPECT_EQ(count(image, visible, isWhite), visible.width() * visible.height()) << "bar " << a;
      barPixels += visible.width() * visible.height();
    }
    // The bars were each found full; an equal total shows that there is no white between or beside
    // them.
    EXPECT_EQ(count(image, kBars, isWhite), barPixels);
    EXPECT_EQ(count(image, kBars, isRed), 0);
    // The exact number of letter pixels depends on the font, so a small minimum is enough to prove
    // the word is there.
    EXPECT_GT(count(image, kWord, c.redWord ? isRed : isWhite), 20);
    EXPECT_EQ(count(image, kWord, c.redWord ? isWhite : isRed), 0);
  }
}

TEST_F(GpsStrengthIndicatorTest, TheColourOfTheStyle) {
  gauge.setColore(Qt::black);
  gauge.setStrength(2);
  EXPECT_EQ(gauge.palette().color(QPalette::Inactive, QPalette::WindowText), QColor(Qt::black));
  const QImage image = drawn(gauge);
  // The centre of bar 1 is at x = 19, y = 39, well away from its edges.
  EXPECT_EQ(QColor(image.pixel(bar(1).center())), QColor(Qt::black));
  EXPECT_GT(count(image, kWord, [](QRgb p) { return qRed(p) < 30 && qGreen(p) < 30 && qBlue(p) < 30; }), 20);
}

TEST_F(GpsStrengthIndicatorTest, DisconnectedClearsBarsAndWord) {
  gauge.setColore(Qt::white);
  gauge.setStrength(4);
  gauge.setCollegato(false);
  // Disconnecting also resets the strength, which is why the bars of strength 4 do not come back
  // on reconnecting below.
  EXPECT_EQ(gauge.getForza(), 0);
  const QImage image = drawn(gauge);
  EXPECT_EQ(count(image, image.rect(), isBackground), 125 * 80);

  // Connected again with no report yet: the red word alone.
  gauge.setCollegato(true);
  const QImage again = drawn(gauge);
  EXPECT_EQ(count(again, kBars, isBackground), 125 * 50);
  EXPECT_GT(count(again, kWord, isRed), 20);
}

}  // namespace

// Reports come with every fix from the packet handler: a paint is only
// scheduled, and only for a report that changes what the gauge shows.
TEST_F(GpsStrengthIndicatorTest, AReportSchedulesAPaintOnlyWhenItChangesSomething) {
  struct Paints : QObject {
    bool eventFilter(QObject*, QEvent* e) override {
      // Only counts; returning false lets the event go on to the gauge, which paints as usual.
      if (e->type() == QEvent::Paint) ++count;
      return false;
    }
    int count = 0;
  } paints;
  parent.show();
  // Lets the first paint of the new window happen before the filter is installed, or it would be
  // counted in the first step.
  QCoreApplication::processEvents();
  gauge.installEventFilter(&paints);
  struct Step {
    const char* what;
    std::function<void()> report;
    int paints;
  };
  // The steps build on each other and their order matters: a repeated report costs no paint only
  // because the step before left the same state.
  const Step steps[] = {
      {"a first strength", [&] { gauge.setStrength(3); }, 1},
      {"the same strength again", [&] { gauge.setStrength(3); }, 0},
      {"another strength", [&] { gauge.setStrength(4); }, 1},
      {"disconnected", [&] { gauge.setCollegato(false); }, 1},
      {"disconnected again", [&] { gauge.setCollegato(false); }, 0},
      {"connected with no report", [&] { gauge.setCollegato(true); }, 1},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.report();
    // A paint here would mean the gauge drew at once instead of leaving it to the event loop.
    EXPECT_EQ(paints.count, 0) << "painted inside the call";
    QCoreApplication::processEvents();
    EXPECT_EQ(paints.count, step.paints);
    // Each step is counted on its own.
    paints.count = 0;
  }
}
