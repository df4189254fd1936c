#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPaintEvent>
#include <QRegion>
#include <QScreen>
#include <cstdlib>

#include "core/Edition.h"
#include "display/widgets/RevCounter.h"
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
  double glow() const {
    for (QLabel* label : counter->findChildren<QLabel*>()) {
      if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(label->graphicsEffect()))
        return effect->opacity();
    }
    return -1;
  }
  int numbersShown() const {
    int n = 0;
    for (QLabel* label : counter->findChildren<QLabel*>()) {
      if (!label->isHidden() && label->graphicsEffect() == nullptr && label->width() < 100) ++n;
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

// Pixels of two pictures of one size that differ by more than a level of a
// colour: an antialiased edge drawn under a smaller clip may round a level
// apart (the needle's tip does), a part left unpainted differs by far more.
int pixelsApart(const QImage& a, const QImage& b) {
  const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
  int n = 0;
  for (int row = 0; row < x.height(); ++row) {
    for (int col = 0; col < x.width(); ++col) {
      const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
      if (std::abs(qRed(p) - qRed(q)) > 1 || std::abs(qGreen(p) - qGreen(q)) > 1 ||
          std::abs(qBlue(p) - qBlue(q)) > 1)
        ++n;
    }
  }
  return n;
}

// The screen's picture after the paints of a ride's changes, each of only
// the part that changed, is the picture a whole paint gives.
TEST_F(RevCounterTest, RepaintingOnlyWhatChangedShowsWhatAWholePaintShows) {
  const unsigned ride[] = {0, 3000, 3150, 9000, 8800, 12100, 14999, 16000, 500, 7500, 7520, 0};
  for (int look : {1, 2, 3, 4, 5}) {
    SCOPED_TRACE(look);
    counter->setModalita(look);
    counter->setRpm(0);
    settle();
    paints.partial = 0;
    for (unsigned rpm : ride) {
      counter->setRpm(rpm);
      settle();
    }
    EXPECT_GT(paints.partial, 0);
    const QImage shown = QGuiApplication::primaryScreen()->grabWindow(counter->winId()).toImage();
    const QImage whole = counter->grab().toImage();
    ASSERT_EQ(shown.size(), whole.size());
    EXPECT_EQ(pixelsApart(shown, whole), 0);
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

TEST_F(RevCounterTest, TheGlowFadesInOverTheLastFourThousand) {
  counter->setModalita(5);
  struct Case {
    unsigned rpm;
    double opacity;
  } cases[] = {{9000, 0.0}, {11000, 0.0}, {13000, 0.5}, {15000, 1.0}, {18000, 1.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rpm);
    counter->setRpm(c.rpm);
    counter->repaint();
    EXPECT_DOUBLE_EQ(glow(), c.opacity);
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
        EXPECT_EQ(glow(), 0.0);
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
