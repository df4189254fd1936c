#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QScreen>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "core/Edition.h"
#include "display/widgets/RevCounter.h"
#include "display/widgets/RevCounterGeometry.h"
#include "tests/support/GlobalVehicleTest.h"
#include "vehicle/ConversionSettings.h"

namespace {

TEST(RevCounterSegments, LitSegmentsForEngineSpeedsAndRanges) {
  struct Case {
    const char* what;
    unsigned rpm, min, max;
    int n, lit;
  } cases[] = {
      {"at the bottom", 0, 0, 15000, 94, 0},
      {"half way", 7500, 0, 15000, 94, 47},
      {"just below a segment", 7499, 0, 15000, 94, 46},
      {"at the top", 15000, 0, 15000, 94, 94},
      {"above the top", 16000, 0, 15000, 94, 94},
      {"a raised bottom", 6000, 4000, 14000, 94, 18},
      {"the arc", 13000, 0, 15000, 91, 78},
      {"an empty scale shows the lowest segment", 5000, 5000, 5000, 94, 0},
      {"a reversed scale shows the lowest segment", 8000, 9000, 3000, 91, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(contaSegmenti(c.rpm, c.min, c.max, c.n), c.lit);
  }
}

TEST(RevCounterScale, MarksEveryThousandOrMultiple) {
  struct Case {
    const char* what;
    unsigned min, max;
    std::vector<unsigned> values;
  } cases[] = {
      {"below 6000 every thousand", 2000, 7000, {2, 3, 4, 5, 6, 7}},
      {"17000 every two thousand", 0, 17000, {0, 2, 4, 6, 8, 10, 12, 14, 16}},
      {"20000 every three thousand", 0, 20000, {0, 3, 6, 9, 12, 15, 18}},
      {"ends in one thousand", 5000, 5500, {5}},
      {"reversed", 9000, 3000, {9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ScalaGiri scala = calcolaScala(c.min, c.max);
    EXPECT_EQ(scala.valori, c.values);
    ASSERT_EQ(scala.frazioni.size(), c.values.size());
    for (double f : scala.frazioni) {
      EXPECT_GE(f, 0.0);
      EXPECT_LE(f, 1.0);
    }
  }
  EXPECT_DOUBLE_EQ(calcolaScala(0, 17000).frazioni.back(), 16.0 / 17.0);
}

// A rev counter on screen, counting its paints.
class RevCounterTest : public GlobalVehicleTest {
 protected:
  void SetUp() override {
    GlobalVehicleTest::SetUp();
    counter = std::make_unique<RevCounter>();
    counter->setRpmMax(15000);
    counter->installEventFilter(&paints);
    counter->show();
    settle();
  }
  void TearDown() override {
    counter.reset();
    GlobalVehicleTest::TearDown();
  }

  // Runs the pending paints, and those they cause (the number pictures laid
  // out in a paint repaint what lies under them); the number of paints since
  // the last call.
  int settle() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    const int n = paints.count;
    paints.count = 0;
    return n;
  }
  // What the screen shows of the counter, after the paints it asked for.
  QImage shown() const {
    return QGuiApplication::primaryScreen()
        ->grabWindow(counter->winId())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
  }
  // The rows above the arc's segments and marks: only the glow shows there.
  static QImage aboveTheArc(const QImage& screen) { return screen.copy(0, 0, screen.width(), 40); }
  int numbersShown() const {
    int n = 0;
    for (QLabel* label : counter->findChildren<QLabel*>()) {
      if (!label->isHidden() && label->width() < 100) ++n;
    }
    return n;
  }

  struct PaintCounter : QObject {
    bool eventFilter(QObject* o, QEvent* e) override {
      if (e->type() == QEvent::Paint) {
        ++count;
        const QRegion r = static_cast<QPaintEvent*>(e)->region();
        if (!QRegion(static_cast<QWidget*>(o)->rect()).subtracted(r).isEmpty()) ++partial;
      }
      return false;
    }
    int count = 0;
    int partial = 0;  // paints of a part of the widget only
  } paints;
  std::unique_ptr<RevCounter> counter;
};

TEST_F(RevCounterTest, BarLooksRepaintOnlyWhenTheLitSegmentChanges) {
  for (int look : {1, 2, 5}) {
    SCOPED_TRACE(look);
    counter->setModalita(look);
    counter->setRpm(0);
    settle();
    counter->setRpm(7500);
    EXPECT_EQ(settle(), 1);
    counter->setRpm(7510);
    EXPECT_EQ(settle(), 0);
    counter->resetPassato();
    counter->setRpm(7510);
    EXPECT_EQ(settle(), 1);
    EXPECT_EQ(counter->passato(), contaSegmenti(7510, 0, 15000, look == 5 ? 91 : 94));
  }
}

// Pixels of two pictures of one size that differ by more than levels of a
// colour: an antialiased edge drawn under a smaller clip may round a level
// apart (the needle's tip does), a part left unpainted differs by far more.
int pixelsApart(const QImage& a, const QImage& b, int levels = 1) {
  const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
  int n = 0;
  for (int row = 0; row < x.height(); ++row) {
    for (int col = 0; col < x.width(); ++col) {
      const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
      if (std::abs(qRed(p) - qRed(q)) > levels || std::abs(qGreen(p) - qGreen(q)) > levels ||
          std::abs(qBlue(p) - qBlue(q)) > levels)
        ++n;
    }
  }
  return n;
}

// The screen's picture after the paints of a ride's changes, each of only
// the part that changed, is the picture a whole paint gives, at every step;
// so it is after paints of small parts across the scale, as when what lies
// above the counter changes.
TEST_F(RevCounterTest, RepaintingOnlyWhatChangedShowsWhatAWholePaintShows) {
  const unsigned ride[] = {0, 3000, 3150, 9000, 8800, 12100, 14999, 16000, 500, 7500, 7520, 13000, 0};
  const QRect parts[] = {
      QRect(450, 0, 3, 480),   // across the straight part of the bar, the top of the arc
      QRect(0, 60, 800, 2),    // along the straight part of the bar
      QRect(0, 150, 800, 3),   // across the curve of the bar and both sides of the arc
      QRect(28, 300, 20, 20),  // the foot of the bar
      QRect(700, 260, 9, 40),  // the end of the arc
  };
  for (int look : {1, 2, 3, 4, 5}) {
    SCOPED_TRACE(look);
    counter->setModalita(look);
    counter->setRpm(0);
    settle();
    paints.partial = 0;
    for (unsigned rpm : ride) {
      SCOPED_TRACE(rpm);
      counter->setRpm(rpm);
      settle();
      ASSERT_EQ(pixelsApart(shown(), counter->grab().toImage()), 0);
    }
    counter->setRpm(16000);
    settle();
    for (const QRect& part : parts) {
      SCOPED_TRACE(QString("part at %1,%2").arg(part.x()).arg(part.y()).toStdString());
      counter->update(part);
      settle();
      ASSERT_EQ(pixelsApart(shown(), counter->grab().toImage()), 0);
    }
    EXPECT_GT(paints.partial, 0);
  }
}

// The coloured bar and the arc lit whole are their segments' outlines,
// filled and drawn in their colours, over the unlit screen. Antialiased
// edges round a few levels apart on the way; a segment missing, misplaced
// or cut short differs by far more.
TEST_F(RevCounterTest, TheLitSegmentsShowTheirOutlines) {
  const auto& bar = tabellaBarra();
  const TabellaArco& arc = tabellaArco();
  struct Case {
    const char* what;
    int look, n;
    std::function<QPolygonF(int)> outline;
    std::function<QColor(int)> colour;
  } cases[] = {
      {"the coloured bar", 2, kSegmentiBarra,
       [&](int i) {
         QPolygonF q;
         if (i + 1 < kSegmentiBarra) {
           q << bar[i].p0 << bar[i].p1 << bar[i + 1].p1 << bar[i + 1].p0;
         } else {
           q << bar[i].p0 << bar[i].p1 << bar[i].p3 << bar[i].p2;
         }
         return q.translated(kSpostamentoBarra);
       },
       [](int i) {
         const int h = int(float(i) / 93.0f * 255.0f);
         return QColor(h, 255 - h, 0);
       }},
      {"the arc", 5, kSegmentiArco,
       [&](int i) {
         QPolygonF q;
         if (i + 1 < kSegmentiArco) {
           q << arc.A[i] << arc.B[i] << arc.B[i + 1] << arc.A[i + 1];
         } else {
           q << arc.A[i] << arc.B[i] << arc.C[i] << arc.D[i];
         }
         return q;
       },
       [](int i) {
         if (i < 20) return QColor(10, 160, 230);
         const float v = float(i - 20) / 71.0f;
         return QColor(int(10 + v * 245), int(160 - v * 160), int(230 - v * 230));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    counter->setModalita(c.look);
    counter->setRpm(0);
    settle();
    // The arc's segments lie under its housing, separators and glow: the
    // counter's own paint, without them.
    for (QWidget* child : counter->findChildren<QWidget*>()) child->hide();
    QImage expected = counter->grab().toImage();
    QPainter p(&expected);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < c.n; ++i) {
      p.setPen(c.colour(i));
      p.setBrush(c.colour(i));
      p.drawPolygon(c.outline(i));
    }
    p.end();
    counter->setRpm(16000);
    settle();
    EXPECT_EQ(pixelsApart(shown(), expected, 3), 0);
  }
}

TEST_F(RevCounterTest, NeedleLooksRepaintAtEveryValue) {
  for (int look : {3, 4}) {
    SCOPED_TRACE(look);
    counter->setModalita(look);
    settle();
    counter->setRpm(7500);
    EXPECT_EQ(settle(), 1);
    counter->setRpm(7510);
    EXPECT_EQ(settle(), 1);
  }
}

// The needle points along the dial at its engine speed, a red taper from
// behind the hub to the marks, filled and outlined in red, under a black
// hub outlined in black. The dial without the needle is taken from two
// pictures with the needle elsewhere (a pixel the needle covers is the
// redder of the two); under the hub lies only the window's colour.
TEST_F(RevCounterTest, TheNeedleAndItsHubShowTheirOutlines) {
  struct Case {
    int look;
    double sweep;
    unsigned elsewhere[2];
  } cases[] = {{3, 245, {1990, 4745}}, {4, 228, {1579, 4539}}};
  const QPointF centre(540, 240);
  const QRectF hub(QPointF(516, 216), QPointF(565, 265));
  const unsigned rpm = 7500;  // halfway between a mark and a half mark
  for (const Case& c : cases) {
    SCOPED_TRACE(c.look);
    counter->setModalita(c.look);
    QImage elsewhere[2];
    for (int i = 0; i < 2; ++i) {
      counter->setRpm(c.elsewhere[i]);
      settle();
      elsewhere[i] = shown();
    }
    QImage expected = elsewhere[0];
    for (int y = 0; y < expected.height(); ++y) {
      for (int x = 0; x < expected.width(); ++x) {
        const QRgb a = elsewhere[0].pixel(x, y), b = elsewhere[1].pixel(x, y);
        if (qRed(b) - qGreen(b) < qRed(a) - qGreen(a)) expected.setPixel(x, y, b);
      }
    }
    QPainter p(&expected);
    p.fillRect(hub.adjusted(-3, -3, 3, 3), expected.pixel(0, 0));
    p.setRenderHint(QPainter::Antialiasing);
    const double theta = double(rpm) / 15000.0 * c.sweep - 69.0;
    auto point = [&](double degrees, double radius, double side) {
      const double r = degrees * 3.14 / 180.0;
      return centre + side * radius * QPointF(std::cos(r), std::sin(r));
    };
    QPolygonF needle;
    needle << point(theta - 10, 45, 1) << point(theta + 10, 45, 1) << point(theta - 0.5, 210, -1)
           << point(theta + 0.5, 210, -1);
    p.setBrush(Qt::red);
    p.setPen(QPen(Qt::red, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    p.drawPolygon(needle);
    p.setBrush(Qt::black);
    p.setPen(QPen(Qt::black, 1));
    p.drawEllipse(hub);
    p.end();
    counter->setRpm(rpm);
    settle();
    EXPECT_EQ(pixelsApart(shown(), expected, 3), 0);
  }
}

// The hexagons over the arc show at the opacity of the engine speed, on
// screen, as soon as the speed changes: none up to 4000 below the top,
// then fading in to the whole picture at the top.
TEST_F(RevCounterTest, TheGlowFadesInOverTheLastFourThousand) {
  counter->setModalita(5);
  counter->setRpm(0);
  settle();
  const QImage unlit = aboveTheArc(shown());
  const QImage hexagons = QImage(":gui/res/esagoniRossi2.png").copy(unlit.rect());
  struct Case {
    unsigned rpm;
    double opacity;
  } cases[] = {{9000, 0.0},  {11000, 0.0}, {12000, 0.25}, {13000, 0.5},
               {15000, 1.0}, {18000, 1.0}, {14000, 0.75}, {10000, 0.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rpm);
    counter->setRpm(c.rpm);
    settle();
    QImage expected = unlit;
    QPainter p(&expected);
    p.setOpacity(c.opacity);
    p.drawImage(0, 0, hexagons);
    p.end();
    const QImage screen = aboveTheArc(shown());
    EXPECT_EQ(pixelsApart(screen, expected), 0);
    // The glow is there to be seen at all.
    if (c.opacity >= 0.5) {
      EXPECT_GT(pixelsApart(screen, unlit), 500);
    }
  }
}

TEST_F(RevCounterTest, TheTeamDisplayDrawsTheColouredBarInEveryLook) {
  if (Edition::dataLogger) GTEST_SKIP() << "the data logger shows no team display";
  conversionSettings.setGmt94(true);
  counter->setModalita(3);
  counter->setRpm(7500);
  counter->repaint();
  EXPECT_EQ(counter->passato(), 47);
}

TEST_F(RevCounterTest, NumberPicturesAreLaidOutOnceAndMarksAbove17HaveNone) {
  counter->setRpmMax(20000);
  counter->setModalita(4);
  counter->repaint();
  // Marks 0, 3, ... 15 have pictures; 18 has none.
  EXPECT_EQ(numbersShown(), 6);
  counter->setModalita(1);
  EXPECT_EQ(numbersShown(), 0);
}

TEST_F(RevCounterTest, AnEmptyOrReversedScaleDrawsTheLowestPositionInEveryLook) {
  counter->setModalita(5);
  settle();
  const QImage unlit = aboveTheArc(shown());
  const std::pair<unsigned, unsigned> scales[] = {{5000, 5000}, {5000, 5500}, {9000, 3000}, {0, 0}};
  for (const auto& [min, max] : scales) {
    for (int look = 1; look <= 5; ++look) {
      SCOPED_TRACE(std::to_string(min) + ".." + std::to_string(max) + " look " + std::to_string(look));
      counter->setRpmMin(min);
      counter->setRpmMax(max);
      counter->setModalita(look);
      counter->setRpm(7000);
      counter->repaint();
      if (look != 3 && look != 4 && max <= min) {
        EXPECT_EQ(counter->passato(), 0);
      }
      // Nor does the shift glow light at the lowest position.
      if (look == 5 && max <= min) {
        settle();
        EXPECT_EQ(pixelsApart(aboveTheArc(shown()), unlit), 0);
      }
    }
  }
}

TEST_F(RevCounterTest, TheScaleEndsClampTheEngineSpeed) {
  counter->setRpmMin(3000);
  counter->setRpm(1000);
  EXPECT_EQ(counter->rpmAttuale(), 3000u);
  counter->setRpm(16000);
  EXPECT_EQ(counter->rpmAttuale(), 15000u);
  counter->setRpmMax(12000);
  EXPECT_EQ(counter->rpmAttuale(), 12000u);
  counter->setRpmMin(13000);
  EXPECT_EQ(counter->rpmAttuale(), 13000u);
}

}  // namespace
