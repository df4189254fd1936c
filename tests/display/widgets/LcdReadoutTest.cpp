/*
 * Holds LcdReadout to QLCDNumber in two ways. The first test takes both widgets through the same
 * texts and digit counts and compares their pictures after each step, so a cell left stale by an
 * earlier text shows up later. The second test puts the readout in a shown window and records its
 * paint events, to see how much of it a new text repaints. The pictures are drawn over a gradient,
 * without the widget's own background, so blending at segment edges counts too.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLCDNumber>
#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "display/widgets/LcdReadout.h"

namespace {

// A background with every colour different, so that any difference in the
// blending of an edge shows.
QImage background(const QSize& size) {
  // The gradient fill below covers the whole image, so no uninitialised pixel is left to differ
  // between two pictures.
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  QPainter p(&image);
  QLinearGradient g(0, 0, size.width(), size.height());
  g.setColorAt(0, QColor(20, 200, 90));
  g.setColorAt(1, QColor(230, 30, 160));
  p.fillRect(image.rect(), g);
  return image;
}

QImage drawn(QWidget& lcd) {
  QImage image = background(lcd.size());
  // DrawChildren without DrawWindowBackground leaves the gradient visible behind the segments.
  lcd.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  return image;
}

// The largest difference of one colour channel between two pictures of one
// size: where segments meet, one picture blended over the background and
// segment by segment may round a level apart.
int largestDifference(const QImage& a, const QImage& b) {
  // Both pictures must have the same size, since b is read at the coordinates of a. Alpha is left
  // out of the comparison.
  int largest = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                          std::abs(qBlue(p) - qBlue(q))});
    }
  return largest;
}

// Gives the reference and the readout the same look, so that a difference in the pictures comes
// from the drawing alone. It takes a QLCDNumber reference, which serves both widgets.
void lookAlike(QLCDNumber& lcd, const QSize& size, int cifre, const QColor& testo,
               QLCDNumber::SegmentStyle stile) {
  lcd.setFrameShape(QFrame::NoFrame);
  lcd.setSegmentStyle(stile);
  lcd.setDigitCount(cifre);
  lcd.resize(size);
  QPalette p = lcd.palette();
  p.setColor(QPalette::WindowText, testo);
  lcd.setPalette(p);
}

// What the readout draws is what QLCDNumber draws, within a level of
// rounding, after each text and each change of its digit count.
TEST(LcdReadoutTest, DrawsWhatQLCDNumberDrawsAfterEveryChange) {
  // A step with a text ignores cifre, which is why those steps carry 0.
  struct Step {
    const char* text;  // nullptr: change the digit count to cifre
    int cifre;
  };
  struct Case {
    const char* what;
    QSize size;
    int cifre;
    QColor testo;
    QLCDNumber::SegmentStyle stile;
    std::vector<Step> steps;
  } cases[] = {
      {"an area's lap times, one digit or several changing",
       {400, 80},
       7,
       Qt::white,
       QLCDNumber::Flat,
       {{"1:23.45", 0}, {"1:23.46", 0}, {"1:24.00", 0}, {"59.99", 0}, {"", 0}, {"-", 0}, {"10:00.00", 0}}},
      {"the centre's speed and letters",
       {200, 110},
       3,
       Qt::black,
       QLCDNumber::Flat,
       {{"187", 0}, {"88", 0}, {"7", 0}, {"E", 0}, {"AbC", 0}, {"H-L", 0}, {"o", 0}}},
      {"a text longer than the cells keeps its last characters",
       {400, 160},
       3,
       QColor(250, 250, 0),
       QLCDNumber::Flat,
       {{" 59", 0}, {"12345", 0}, {"1:2", 0}}},
      {"the digit count changing under a text",
       {400, 80},
       5,
       Qt::white,
       QLCDNumber::Flat,
       {{"12345", 0}, {nullptr, 3}, {nullptr, 7}, {"9", 0}, {nullptr, 2}}},
      {"other segment styles", {300, 90}, 4, Qt::red, QLCDNumber::Filled, {{"1.5", 0}, {"20", 0}, {"-3", 0}}},
      {"the first text, before any is written", {300, 90}, 4, Qt::white, QLCDNumber::Outline, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both widgets are new for each case but live through all its steps, so a step starts from
    // what the previous one left.
    QLCDNumber reference;
    LcdReadout readout(c.cifre, nullptr);
    lookAlike(reference, c.size, c.cifre, c.testo, c.stile);
    lookAlike(readout, c.size, c.cifre, c.testo, c.stile);
    // Compared before any step, which is the whole check for the case without steps.
    EXPECT_LE(largestDifference(drawn(readout), drawn(reference)), 1) << "at first";
    for (const Step& s : c.steps) {
      SCOPED_TRACE(s.text == nullptr ? "digits " + std::to_string(s.cifre)
                                     : std::string("\"") + s.text + "\"");
      if (s.text == nullptr) {
        reference.setDigitCount(s.cifre);
        readout.setDigitCount(s.cifre);
      } else {
        reference.display(QString(s.text));
        readout.display(QString(s.text));
      }
      EXPECT_LE(largestDifference(drawn(readout), drawn(reference)), 1);
      // A text that is no number, such as "1:23.45", gives the value 0 in QLCDNumber, and the
      // readout must agree.
      EXPECT_EQ(readout.value(), reference.value());
    }
  }
}

// A new text repaints the cells whose character changed, and no more.
TEST(LcdReadoutTest, ANewTextRepaintsOnlyTheCellsThatChanged) {
  // Records the region of each paint event. Returning false lets the event go on to the widget,
  // which still paints itself.
  struct Paints : QObject {
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Paint) regions.push_back(static_cast<QPaintEvent*>(e)->region());
      return false;
    }
    std::vector<QRegion> regions;
  } paints;
  QWidget window;
  window.resize(400, 80);
  LcdReadout readout(7, &window);
  readout.setFrameShape(QFrame::NoFrame);
  readout.setSegmentStyle(QLCDNumber::Flat);
  readout.setGeometry(0, 0, 400, 80);
  readout.display("1:23.45");
  window.show();
  // The first, whole paint is delivered before the filter is installed, so it is not counted.
  QCoreApplication::processEvents();
  readout.installEventFilter(&paints);
  // The cases build on each other: "the same text" repeats what the case before it displayed. Two
  // changed cells still give one paint, because Qt joins pending updates into one event.
  struct Case {
    const char* what;
    const char* text;
    std::size_t paints;
  } cases[] = {
      {"the last digit", "1:23.46", 1},
      {"the same text", "1:23.46", 0},
      {"the first and the last digit", "2:23.47", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    paints.regions.clear();
    readout.display(c.text);
    QCoreApplication::processEvents();
    // The assertion also guards front() below, which needs at least one recorded region.
    ASSERT_EQ(paints.regions.size(), c.paints);
    if (c.paints == 0) continue;
    int area = 0;
    // The rectangles are summed because the bounding rectangle of the first and last cell would
    // span nearly the whole readout. Two cells of seven doubled are 4/7 of the area and pass; four
    // cells would be 8/7 and fail.
    for (const QRect& r : paints.regions.front()) area += r.width() * r.height();
    EXPECT_LT(area * 2, readout.width() * readout.height()) << "one or two cells of seven, not the whole";
  }
  readout.removeEventFilter(&paints);
}

}  // namespace
