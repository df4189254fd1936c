/*
 * Drives the predictive lap page through key presses and checks its values, the colour of its map
 * trace and the settings it stores. The recorded circuit is loaded once per test into the
 * cockpit's library, and giro() hands out copies that a test may alter before mostra() makes one
 * current and opens the page. Opening the page can drop stored references from the current
 * circuit, so the tests look at cockpit->trackCorrente as well as at the text. The trace colour is
 * read back from the drawn picture through the same projection type the test includes from the
 * page's code.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <algorithm>
#include <string>

#include "core/VisualSettings.h"
#include "pages/laps/PredictivePage.h"
#include "pages/laps/TraceProjection.h"
#include "tests/pages/laps/LapPageFixture.h"

namespace {

// These six are the positions passed to value() and isEditing(); they count the page's values from
// the top, starting at 0.
constexpr int kTipo = 0;
constexpr int kRiferimento = 1;
constexpr int kBestGiorno = 2;
constexpr int kData = 3;
constexpr int kStatoMappa = 4;
constexpr int kStatoReference = 5;
const char* const kPista = "Pista Simulata";

// Page 82 on the circuit of a recorded ride: its map, its finish line across
// the joint of the map, and both references of that ride's day.
class PredictivePageTest : public LapPageFixture {
 protected:
  // The assertions guard the data file: both references must have one entry per map point,
  // otherwise later checks that a reference is kept or dropped would prove nothing.
  void SetUp() override {
    LapPageFixture::SetUp();
    cockpit->libreria = std::make_unique<TrackManager>(std::string(KELVRA_TEST_DATA) + "/circuiti_giro.txt");
    ASSERT_TRUE(giro().getFinishLine().isValid());
    ASSERT_EQ(giro().getPredictiveBestCount(), giro().getMapPointCount());
    ASSERT_EQ(giro().getPredictiveDayCount(), giro().getMapPointCount());
  }
  // The circuit and the recording flag must be in place before the page opens, because opening is
  // when the references are checked. A failed ASSERT here ends this helper but not the test that
  // called it.
  void mostra(const Track& t) {
    cockpit->setTrackCorrente(t);
    cockpit->registraMappa = true;
    apri<PredictivePage>(PageId::kPredictivePage);
    ASSERT_EQ(current(), PageId::kPredictivePage);
  }
  // The colour of the trace at each of its points on the page's picture.
  std::vector<QColor> colori() const {
    // The map is recognised by its picture width of 290 pixels. With no such label the image stays
    // null, its pixels are invalid colours, and the colour checks fail instead of passing by
    // accident.
    QImage mappa;
    for (const QLabel* l : top()->findChildren<QLabel*>())
      if (!l->pixmap(Qt::ReturnByValue).isNull() && l->pixmap(Qt::ReturnByValue).width() == 290)
        mappa = l->pixmap(Qt::ReturnByValue).toImage();
    const TraceProjection p(*cockpit->trackCorrente, TraceFrame::kPredictive);
    std::vector<QColor> c;
    // The last point is left out. Writing the bound as i + 1 < count also keeps an empty
    // projection from wrapping, as count() - 1 could with an unsigned count.
    for (std::size_t i = 0; i + 1 < p.count(); ++i) c.push_back(mappa.pixelColor(p.point(i)));
    return c;
  }
  // An empty list is refused first, since std::all_of is true for an empty range.
  static bool tutti(const std::vector<QColor>& c, Qt::GlobalColor colore) {
    return !c.empty() &&
           std::all_of(c.begin(), c.end(), [colore](const QColor& x) { return x == QColor(colore); });
  }

  // Copied whole: an assignment keeps the target's line flags.
  Track giro() const { return cockpit->libreria->getTrack(Track(kPista)); }
};

TEST_F(PredictivePageTest, ARecordedLapIsReady) {
  mostra(giro());
  EXPECT_EQ(value(kTipo), "Gap");
  EXPECT_EQ(value(kRiferimento), "Best Lap");
  EXPECT_EQ(value(kBestGiorno), "00:44.25");
  EXPECT_EQ(value(kData), QString::fromStdString(giro().getReferenceDate().toString(4)));
  EXPECT_EQ(value(kStatoMappa), "Presente");
  EXPECT_EQ(value(kStatoReference), "Reference  presente");
  EXPECT_TRUE(tutti(colori(), Qt::green));
  screenshot("page82_PredictivePage");
}

// Six points are too few to count as a map, and a map problem is reported ahead of the finish
// line: the last two cases keep the recorded, valid line and still read "Mappa non presente".
TEST_F(PredictivePageTest, TheMapStatusByTheMapAndTheFinishLine) {
  const struct {
    const char* what;
    int points;  // of the recorded map kept; -1 all
    TrackLine finish;
    bool moveFinish;
    const char* status;
  } cases[] = {
      {"the finish line far from the trace", -1, TrackLine(), true, "Controllare posizione traguardo"},
      {"no valid finish line", -1, TrackLine(), false, "Traguardo non presente"},
      {"six points are no lap", 6, TrackLine(), false, "Mappa non presente"},
      {"no map", 0, TrackLine(), false, "Mappa non presente"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Track t = giro();
    if (c.points >= 0) {
      t.clearMap();
      for (int i = 0; i < c.points; ++i) t.addMapPoint(giro().getMapPoint(static_cast<std::size_t>(i)));
    }
    // The line is moved for the first case and cleared for the second. Cases that shorten the map
    // leave it as recorded, so that the map alone decides their status.
    if (c.moveFinish)
      t.setFinishLine(linea(27000000, 7000000, 20));
    else if (c.points < 0)
      t.setFinishLine(TrackLine());
    mostra(t);
    EXPECT_EQ(value(kStatoMappa), c.status);
    // Leaves the page, so that the next case opens it afresh with its own circuit.
    press("U");
  }
}

// The two references are dropped by different rules: the best lap's when the finish line no longer
// matches, the day's when the date of the fix differs. Each half of the test breaks one rule and
// checks that the other reference survives.
TEST_F(PredictivePageTest, AReferenceOfAnotherFinishLineOrDayIsDropped) {
  Track spostato = giro();
  TrackLine f = giro().getFinishLine();
  // The shift is just 20 raw latitude units, so a small move is enough to invalidate the best
  // lap's reference.
  spostato.setFinishLine(linea(f.position().latitude().value() + 20, f.position().longitude().value(), 20));
  mostra(spostato);
  EXPECT_EQ(cockpit->trackCorrente->getPredictiveBestCount(), 0u) << "the finish line moved";
  EXPECT_EQ(value(kStatoReference), "Reference non presente");
  EXPECT_TRUE(tutti(colori(), Qt::red));
  EXPECT_EQ(cockpit->trackCorrente->getPredictiveDayCount(), giro().getMapPointCount())
      << "before the first fix the day's reference is left alone";
  press("U");

  // A fix of another day.
  Date domani = giro().getReferenceDate();
  ++domani;
  // These two fields give the page a date to compare with. In the first half of the test they were
  // not set, which is why the day's reference stayed.
  cockpit->flagPredictive = true;
  cockpit->valorePredictive = domani;
  mostra(giro());
  EXPECT_EQ(cockpit->trackCorrente->getPredictiveDayCount(), 0u);
  EXPECT_EQ(cockpit->trackCorrente->getPredictiveDayLap(), noTime());
  EXPECT_EQ(cockpit->trackCorrente->getReferenceDate(), domani);
  EXPECT_EQ(value(kData), QString::fromStdString(domani.toString(4)));
  EXPECT_EQ(value(kBestGiorno), "--------");
  EXPECT_EQ(cockpit->trackCorrente->getPredictiveBestCount(), giro().getMapPointCount())
      << "the best lap's stays";
  EXPECT_TRUE(tutti(colori(), Qt::green));

  // The day's reference chosen: the map turns red at once.
  press("dD");
  EXPECT_TRUE(isEditing(kRiferimento));
  press("u");
  EXPECT_EQ(value(kRiferimento), "Daily Best Lap");
  press("U");
  EXPECT_FALSE(isEditing(kRiferimento));
  EXPECT_TRUE(tutti(colori(), Qt::red));
  EXPECT_EQ(value(kStatoReference), "Reference non presente");
}

// The file is written before the settings object is rebuilt from it, and both before the page
// opens, so the page starts from the stored values. The out-of-range mode 2 falls back to "Gap".
TEST_F(PredictivePageTest, ModeAndReferenceAreSavedToBothDisplaySettings) {
  writeFile("/home/root/settings/visualSettingsPista.cfg", "predictiveMode=2\npredictiveReference=1\n");
  visualSettingsPista = VisualSettings(PATH_SETTINGS_DIR + "visualSettingsPista.cfg");
  mostra(giro());
  EXPECT_EQ(value(kTipo), "Gap") << "a stored 2 reads as 0";
  EXPECT_EQ(value(kRiferimento), "Daily Best Lap");
  press("Dd");
  EXPECT_EQ(value(kTipo), "Lap");
  // The first U closes the edit and the second leaves for the menu. The files are read after that,
  // and the road settings must hold the same values although the test wrote just the track file.
  press("UU");
  EXPECT_EQ(current(), PageId::kMenuCronoPage);
  for (const char* file : {"visualSettingsPista.cfg", "visualSettingsStrada.cfg"}) {
    SCOPED_TRACE(file);
    EXPECT_EQ(saved(file, "predictiveMode"), "1");
    EXPECT_EQ(saved(file, "predictiveReference"), "1");
  }
}

TEST_F(PredictivePageTest, WithoutACircuitThePlaceholdersAndTheKeysStillWork) {
  cockpit->scaricaCircuito();
  apri<PredictivePage>(PageId::kPredictivePage);
  EXPECT_EQ(value(kBestGiorno), "--:--.--");
  EXPECT_EQ(value(kData), "--/--/--");
  EXPECT_EQ(value(kStatoMappa), "Mappa non presente");
  EXPECT_EQ(value(kStatoReference), "Circuito non caricato");
  // The same keys as with a circuit: down to the reference, edit, change, close, leave. The choice
  // must reach the file as 1 even though there is no reference to show.
  press("dDuUU");
  EXPECT_EQ(saved("visualSettingsPista.cfg", "predictiveReference"), "1");
}

// Ten equal points are more than the six refused as a map above, so here the lack of extent is
// what matters: a trace with no width or height gives the projection nothing to scale.
TEST_F(PredictivePageTest, ATraceOnOneSpotIsNotDrawn) {
  Track t = giro();
  t.clearMap();
  for (int i = 0; i < 10; ++i) t.addMapPoint(giro().getMapPoint(0));
  mostra(t);
  EXPECT_NE(value(kStatoMappa), "Presente");
  EXPECT_EQ(value(kStatoReference), "Reference non presente") << "ten checkpoints, no time: dropped";
}

}  // namespace
