/*
 * Checks how a recorded trace becomes screen points and how the map page uses them to place the
 * finish line and the three splits. The first tests project bare tracks; the page tests load a
 * track as the current circuit, press keys and compare picture positions with a projection built
 * from that same track. Short keys move the cursor along the points. DN long places the line
 * there, saves the circuits and offers the next line, until split 3 leads back to the details.
 * Later tests replace the library under the open page, block the save or use a recorded lap.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QLabel>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "gps/TrackManager.h"
#include "pages/laps/DettagliPage.h"
#include "pages/laps/LapPages.h"
#include "pages/laps/MappaPage.h"
#include "pages/laps/TraceProjection.h"
#include "tests/pages/laps/LapPageFixture.h"

namespace {

// A map of raw points, latitude and longitude.
Track traccia(const std::vector<std::pair<int, int>>& punti) {
  Track t("Traccia");
  // The finish line lies on the first point, or at (1, 1) when there is none; in that case the
  // circuit is not marked as having a map either.
  t.setFinishLine(
      LapPageFixture::linea(punti.empty() ? 1 : punti[0].first, punti.empty() ? 1 : punti[0].second));
  for (const auto& p : punti) t.addMapPoint(Position(Latitude(p.first), Longitude(p.second)));
  if (!punti.empty()) t.setHasMap();
  return t;
}

// The scale is the smaller of the two that would fit. In the full frame the trace has 760 x 420
// px: the square takes 420 / 20000 = 0.021 px a unit. At that scale the wide one would need 840 px
// across, so it takes 760 / 40000 = 0.019 and is 380 px high.
TEST(TraceProjection, FitsTheTraceByItsLongerSideAndCentresIt) {
  // Near the equator the longitude scaling is all but 1.
  const int d = 20000;
  const Track quadrato = traccia({{0, 0}, {d, 0}, {d, d}, {0, d}});
  const Track largo = traccia({{0, 0}, {d, 0}, {d, 2 * d}, {0, 2 * d}});
  const struct {
    const char* what;
    const Track& track;
    const TraceFrame& frame;
    // The bounding box on screen: left, top, right, bottom.
    int left, top, right, bottom;
  } cases[] = {
      {"a square by height, small frame", quadrato, TraceFrame::kSmall, 60, -1, 230, 169},
      {"a square by height, full frame", quadrato, TraceFrame::kFull, 190, 20, 610, 440},
      {"twice as wide by width, small frame", largo, TraceFrame::kSmall, 5, 14, 285, 154},
      {"twice as wide by width, full frame", largo, TraceFrame::kFull, 20, 40, 780, 420},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const TraceProjection p(c.track, c.frame);
    ASSERT_TRUE(p.isDrawable());
    // Start values beyond the expected boxes, so the first point replaces all four.
    int left = 10000, top = 10000, right = -10000, bottom = -10000;
    for (std::size_t i = 0; i < p.count(); ++i) {
      left = std::min(left, p.point(i).x());
      right = std::max(right, p.point(i).x());
      top = std::min(top, p.point(i).y());
      bottom = std::max(bottom, p.point(i).y());
    }
    EXPECT_NEAR(left, c.left, 1);
    EXPECT_NEAR(right, c.right, 1);
    EXPECT_NEAR(bottom - top, c.bottom - c.top, 1);
    // Equal margins make the two edges add up to the width: 190 + 610 = 800 in the full frame, 60
    // + 230 = 290 in the small one.
    EXPECT_NEAR(left + right, c.frame.width, 1) << "centred across";
    // With the height and the top checked, the bottom follows. The middle lies above the frame's
    // own: both full-frame cases centre on row 230, from (20 + 440) / 2 and (40 + 420) / 2.
    EXPECT_NEAR(top, c.top, 1);
  }
}

TEST(TraceProjection, NorthIsUpAndEastIsRight) {
  // Latitude grows upwards and screen rows downwards, so the vertical axis has to be flipped.
  // Point 1 is due north of point 0, and point 2 due east of point 1.
  const TraceProjection p(traccia({{0, 0}, {10000, 0}, {10000, 10000}}), TraceFrame::kFull);
  EXPECT_LT(p.point(1).y(), p.point(0).y()) << "north: up the screen";
  EXPECT_GT(p.point(2).x(), p.point(1).x()) << "east: to the right";
  // 465 is 15 less than the 480 rows of the screen, which lifts the marker's top edge 15 px above
  // its point.
  EXPECT_EQ(p.at(1, 465).y(), p.point(1).y() - 15) << "markers hang from 15 px above the line's row";
}

TEST(TraceProjection, RawNumbersOfABrokenFileStayInTheFrame) {
  // From the smallest to the largest int is 4294967295 units, more than an int holds, so an extent
  // computed in int would overflow.
  const int big = std::numeric_limits<int>::max();
  const int small = std::numeric_limits<int>::min();
  const Track t = traccia({{big, small}, {small, big}, {0, 0}, {big, big}});
  const TraceProjection p(t, TraceFrame::kFull);
  ASSERT_TRUE(p.isDrawable());
  for (std::size_t i = 0; i < p.count(); ++i) {
    SCOPED_TRACE(i);
    // The 800 x 480 screen with 2 px to spare on each side.
    EXPECT_TRUE(QRect(-2, -2, 804, 484).contains(p.point(i))) << p.point(i).x() << "," << p.point(i).y();
  }
  // A line of another place, far from the trace, stays far off the screen.
  const TraceProjection vicina(traccia({{0, 0}, {100, 100}}), TraceFrame::kFull);
  // A trace 100 units high is drawn at no more than 4.2 px a unit (420 / 100), which can put this
  // line some nine billion px up, past the range of an int. The row must stay large and negative
  // and not wrap round on to the screen.
  EXPECT_LT(vicina.project(Position(Latitude(big), Longitude(big)), 465).y(), -1000);
}

TEST(TraceProjection, ATraceWithNoExtentIsNotDrawn) {
  const struct {
    const char* what;
    std::vector<std::pair<int, int>> points;
    // Tells the two pictures apart: a circuit without points gets the frame's plain one, while
    // points without extent get one that differs.
    bool tooShort;
  } cases[] = {
      {"no point", {}, false},
      {"one point", {{27642000, 7946000}}, true},
      {"points all on one spot", {{27642000, 7946000}, {27642000, 7946000}, {27642000, 7946000}}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Track t = traccia(c.points);
    for (const TraceFrame* frame : {&TraceFrame::kSmall, &TraceFrame::kFull, &TraceFrame::kPredictive}) {
      const TraceProjection p(t, *frame);
      EXPECT_FALSE(p.isDrawable());
      // Asking for a point must give the origin even when the trace has none.
      EXPECT_EQ(p.point(0), QPoint(0, 0));
      const QImage empty = QPixmap(frame->emptyPicture).toImage();
      EXPECT_EQ(p.emptyPicture().toImage() != empty, c.tooShort) << "the picture says the trace is too short";
      EXPECT_EQ(p.emptyPicture().size(), QSize(frame->width, frame->height));
    }
  }
}

class MappaPageTest : public LapPageFixture {
 protected:
  void SetUp() override {
    LapPageFixture::SetUp();
    registerCockpitPage<DettagliPage>(PageId::kDettagliPage);
  }
  // The current circuit with this trace and a finish line at its first point, then the map page.
  void apriCon(const std::vector<std::pair<int, int>>& punti, int linea = 0) {
    // Puts in a fresh trace at each call, so the splits placed in an earlier round of a loop are
    // gone.
    libreria().replaceTrack(traccia(punti));
    carica("Traccia");
    // Set before the page opens, as it decides which line the page offers first: 0 for the finish,
    // 1 for split 1.
    cockpit->splitInModifica = linea;
    apri<MappaPage>(PageId::kMappaPage);
  }
  // Finds a label by comparing its picture with the resource pixel for pixel; null when no label
  // shows that picture.
  QLabel* immagine(const char* file) const {
    const QImage cercata = QPixmap(file).toImage();
    for (QLabel* l : top()->findChildren<QLabel*>())
      if (!l->pixmap(Qt::ReturnByValue).isNull() && l->pixmap(Qt::ReturnByValue).toImage() == cercata)
        return l;
    return nullptr;
  }
  // The cursor has a picture of its own, so it is not mistaken for the marker of a placed line.
  QPoint cursore() const { return immagine(":gui/res/traguardo.png")->pos(); }
  QString titolo() const {
    for (const QLabel* l : top()->findChildren<QLabel*>())
      if (l->text().startsWith("Posiziona")) return l->text();
    return QString();
  }
};

// A square lap, counter-clockwise from its south-west corner.
constexpr int kLat = 27642000;
constexpr int kLon = 7946000;
// The lap is not closed: the last point stops 100 units north of the first. At 420 px for 10000
// units that is about 4 px, enough to tell the cursor on point 4 from the cursor on point 0.
const std::vector<std::pair<int, int>> kQuadrato = {{kLat, kLon},
                                                    {kLat, kLon + 10000},
                                                    {kLat + 10000, kLon + 10000},
                                                    {kLat + 10000, kLon},
                                                    {kLat + 100, kLon}};

TEST_F(MappaPageTest, TheCursorWalksThePointsBothWaysAndWraps) {
  apriCon(kQuadrato);
  // Same track and same frame as the page, so equal positions mean that the cursor is on that
  // point.
  const TraceProjection p(*cockpit->trackCorrente, TraceFrame::kFull);
  EXPECT_EQ(cursore(), p.at(0, 465));
  press("u");
  EXPECT_EQ(cursore(), p.at(1, 465));
  // Four more steps from point 1: to 2, 3, 4 and round to 0.
  press("uuuu");
  EXPECT_EQ(cursore(), p.at(0, 465)) << "UP short on the last point goes to the first";
  press("d");
  EXPECT_EQ(cursore(), p.at(4, 465)) << "DN short on the first goes to the last";
  EXPECT_EQ(titolo(), "Posiziona: Traguardo ");
  EXPECT_EQ(immagine(":gui/res/legenda.png")->pos(), QPoint(20, 20));
}

TEST_F(MappaPageTest, EachLineHeadsAlongTheTraceFromItsPoint) {
  // A line heads from its point to the next one. Point 4 has no next, so it takes the segment from
  // point 3 and heads south like it.
  const struct {
    const char* what;
    const char* keys;  // from the first point
    int lat, lon;
    // Degrees from east towards north, not from north as on a compass.
    int heading;
  } cases[] = {
      {"east along the bottom", "", kLat, kLon, 0},
      {"north up the right side", "u", kLat, kLon + 10000, 90},
      {"west along the top", "uu", kLat + 10000, kLon + 10000, 180},
      {"south down the left side", "uuu", kLat + 10000, kLon, 270},
      {"the last point takes the last segment", "d", kLat + 100, kLon, 270},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    apriCon(kQuadrato, 1);
    press(c.keys);
    press("D");
    // Read back from the file, which checks the save along with the placing.
    const TrackLine s1 =
        TrackManager(root() + "/home/root/circuiti.txt").getTrack(Track("Traccia")).getSplit1Line();
    EXPECT_TRUE(s1.isValid());
    EXPECT_EQ(s1.position().latitude().value(), c.lat);
    EXPECT_EQ(s1.position().longitude().value(), c.lon);
    EXPECT_EQ(s1.heading(), c.heading);
    EXPECT_EQ(notices->texts.back(), "<P ALIGN=CENTER>Coordinate Assegnate</P>");
    EXPECT_EQ(titolo(), "Posiziona: Split2 ") << "the next line is offered";
    // The cursor returns to the first point for the next line, so the keys of the following line
    // count from there.
    EXPECT_EQ(cursore(), TraceProjection(*cockpit->trackCorrente, TraceFrame::kFull).at(0, 465));
  }
}

TEST_F(MappaPageTest, MapForTheFinishThenTheThreeSplitsEndsOnTheDetails) {
  libreria().replaceTrack(traccia(kQuadrato));
  carica("Traccia");
  apri<DettagliPage>(PageId::kDettagliPage);
  registerCockpitPage<MappaPage>(PageId::kMappaPage);
  press("dd");  // the finish row
  press("D");
  while (value(6) != "Mappa") press("u");
  // UP long takes the option "Mappa" and so opens the map on this row's line.
  press("U");
  ASSERT_EQ(current(), PageId::kMappaPage);
  EXPECT_EQ(titolo(), "Posiziona: Traguardo ");
  press("D");
  EXPECT_EQ(titolo(), "Posiziona: Split1 ");
  // As the cursor starts from point 0 for each line, one, two and three steps put the splits on
  // points 1, 2 and 3.
  press("uD");
  press("uuD");
  EXPECT_EQ(titolo(), "Posiziona: Split3 ");
  press("uuuD");
  EXPECT_EQ(current(), PageId::kDettagliPage) << "after split 3 back to the details";
  const Track t = TrackManager(root() + "/home/root/circuiti.txt").getTrack(Track("Traccia"));
  for (int k = 0; k < 4; ++k) EXPECT_TRUE(LapPages::linea(t, k).isValid()) << k;
  std::vector<QString> opzioni;
  // Rows 6 to 9 are the finish and the three splits, in that order.
  for (int r = 6; r <= 9; ++r) opzioni.push_back(value(r));
  EXPECT_EQ(opzioni, (std::vector<QString>{"Presente", "Presente", "Presente", "Presente"}));
  // Each marker stands at its line.
  controller->goToPage(PageId::kMappaPage);
  const TraceProjection p(*cockpit->trackCorrente, TraceFrame::kFull);
  EXPECT_EQ(immagine(":gui/res/traguardoGiallo.png")->pos(), p.project(t.getSplit1Line().position(), 465));
  EXPECT_EQ(immagine(":gui/res/traguardoRosa.png")->pos(), p.project(t.getSplit3Line().position(), 465));
}

TEST_F(MappaPageTest, ATraceTooShortShowsSoAndPlacesNothing) {
  for (const auto& punti :
       {std::vector<std::pair<int, int>>{}, std::vector<std::pair<int, int>>{{5000, 5000}},
        std::vector<std::pair<int, int>>{{5000, 5000}, {5000, 5000}}}) {
    SCOPED_TRACE(punti.size());
    notices->texts.clear();
    apriCon(punti);
    press("udD");
    EXPECT_TRUE(notices->texts.empty());
    // With no trace to point at, the legend and the markers are parked off the screen, at negative
    // positions.
    EXPECT_EQ(immagine(":gui/res/legenda.png")->pos(), QPoint(-150, -150));
    for (const char* m : {":gui/res/traguardoVerde.png", ":gui/res/traguardoRosa.png"})
      EXPECT_EQ(immagine(m)->pos(), QPoint(-30, -30));
    // UP long leaves the page, so the next round opens it anew.
    press("U");
  }
}

// The circuits replaced under the page (the PC's 20 circuits): the trace
// shown is no circuit of the library any more, and any key but UP long only
// leaves for the details, which show none.
TEST_F(MappaPageTest, AfterAnUploadUnderThePageAKeyOnlyLeaves) {
  for (const char* tasto : {"u", "d", "D"}) {
    SCOPED_TRACE(tasto);
    notices->texts.clear();
    apriCon(kQuadrato);
    press("uu");
    circuitiDalPc();
    // Taken between the upload and the key, so a write by the page would show as a difference.
    const std::vector<std::string> ricevuti = nelFile();
    ASSERT_EQ(ricevuti.size(), 20u);
    press(tasto);
    EXPECT_EQ(current(), PageId::kDettagliPage);
    EXPECT_TRUE(notices->texts.empty());
    EXPECT_EQ(nelFile(), ricevuti) << "the 20 circuits received, and no other";
    EXPECT_EQ(value(5), "-----") << "the details show no circuit";
  }
}

// The upload brought the circuit back without its trace and the next fix
// found it again: the line goes where the cursor stands on the trace shown.
TEST_F(MappaPageTest, ACircuitReceivedAgainTakesTheLineFromTheTraceShown) {
  apriCon(kQuadrato, 1);
  press("u");
  Track ricevuto("Traccia");
  ricevuto.setFinishLine(linea(kLat, kLon));
  // The circuit received and 19 filler ones make up the 20. Loaded by its name, it is the current
  // circuit but has no map points, while the page still shows the old trace.
  circuitiDalPc({ricevuto});
  carica("Traccia");
  ASSERT_EQ(cockpit->trackCorrente->getMapPointCount(), 0u);
  press("D");
  EXPECT_EQ(notices->texts, std::vector<QString>{"<P ALIGN=CENTER>Coordinate Assegnate</P>"});
  const Track t = TrackManager(root() + "/home/root/circuiti.txt").getTrack(Track("Traccia"));
  EXPECT_EQ(t.getSplit1Line().position().longitude().value(), kLon + 10000) << "the point under the cursor";
  // The heading comes from the trace shown as well: from point 1 to point 2 is north.
  EXPECT_EQ(t.getSplit1Line().heading(), 90);
  // Still 20, so the line went into the circuit received and no second "Traccia" was added.
  EXPECT_EQ(nelFile().size(), 20u);
}

// A circuits file that cannot be replaced: the line is placed in memory,
// and the rider is told of the error, not that it is assigned.
TEST_F(MappaPageTest, ALineThatCouldNotBeSavedIsNotToldAssigned) {
  apriCon(kQuadrato);
  blockSave("/home/root/circuiti.txt");
  press("D");
  // Comparing the whole list shows that the error is the one notice given.
  EXPECT_EQ(notices->texts, std::vector<QString>{"Errore"});
  EXPECT_TRUE(cockpit->trackCorrente->getFinishLine().isValid());
  EXPECT_FALSE(exists("/home/root/circuiti.txt"));
}

// A lap recorded on boardsim's circuit, as the circuits file keeps it: the
// trace fills the screen and the four lines sit on it.
TEST_F(MappaPageTest, ARecordedLapOnTheWholeScreen) {
  // The library has to be swapped before carica() looks the circuit up and the page opens on it.
  cockpit->libreria = std::make_unique<TrackManager>(std::string(KELVRA_TEST_DATA) + "/circuiti_giro.txt");
  ASSERT_EQ(libreria().getTrackCount(), 20u);
  carica("Pista Simulata");
  ASSERT_GT(cockpit->trackCorrente->getMapPointCount(), 30u);
  apri<MappaPage>(PageId::kMappaPage);
  // Stays a null image, of height 0, when no label has a picture 800 px wide; the ASSERT after the
  // loop then ends the test.
  QImage schermo;
  for (const QLabel* l : top()->findChildren<QLabel*>())
    if (!l->pixmap(Qt::ReturnByValue).isNull() && l->pixmap(Qt::ReturnByValue).width() == 800)
      schermo = l->pixmap(Qt::ReturnByValue).toImage();
  ASSERT_EQ(schermo.height(), 480);
  const TraceProjection p(*cockpit->trackCorrente, TraceFrame::kFull);
  ASSERT_TRUE(p.isDrawable());
  int left = 800, right = 0, top = 480, bottom = 0;
  for (std::size_t i = 0; i < p.count(); ++i) {
    SCOPED_TRACE(i);
    // The page drew its line on its own; the points projected here must fall on its white pixels.
    EXPECT_EQ(schermo.pixelColor(p.point(i)), QColor(Qt::white));
    left = std::min(left, p.point(i).x());
    right = std::max(right, p.point(i).x());
    top = std::min(top, p.point(i).y());
    bottom = std::max(bottom, p.point(i).y());
  }
  // One side at its limit is enough, since the tighter side sets the scale. The missing pixel
  // allows for rounding.
  EXPECT_TRUE(right - left >= 759 || bottom - top >= 419) << "fitted to 760 x 420";
  EXPECT_EQ(schermo.pixelColor(2, 2), QColor(Qt::black));
  // The numbers are those of LapPages::linea, where 0 is the finish and 1 to 3 are the splits.
  for (const auto& m :
       {std::make_pair(":gui/res/traguardoGiallo.png", 1), std::make_pair(":gui/res/traguardoAzzurro.png", 2),
        std::make_pair(":gui/res/traguardoRosa.png", 3)}) {
    SCOPED_TRACE(m.first);
    const QPoint at = immagine(m.first)->pos();
    EXPECT_TRUE(QRect(0, 0, 800, 480).contains(at));
    EXPECT_EQ(at, p.project(LapPages::linea(*cockpit->trackCorrente, m.second).position(), 465));
  }
  screenshot("page17_MappaPage");
}

}  // namespace
