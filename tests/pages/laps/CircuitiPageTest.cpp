/*
 * Checks the list of circuits: moving through it, what each row shows and how a long D makes the
 * chosen circuit the current one. The table is filled from the library when the page is entered
 * and starts with no row current, so a first d is needed before anything can be loaded. A row is
 * only a name read earlier: the library may change while the list is shown, and the choice is then
 * checked against what it holds now. Loading shows in the cockpit's current circuit, its flags and
 * counters, and in the notice.
 */
#include <gtest/gtest.h>

#include <QTableWidget>
#include <string>

#include "core/VisualSettings.h"
#include "pages/laps/CircuitiPage.h"
#include "tests/pages/laps/LapPageFixture.h"

namespace {

class CircuitiPageTest : public LapPageFixture {
 protected:
  // The fixture's template of the same name is hidden by this method, so it has to be called with
  // its class in front.
  void apri() { LapPageFixture::apri<CircuitiPage>(PageId::kCircuitiPage); }
  QTableWidget* tabella() const { return top()->findChild<QTableWidget*>(); }
  // A cell without an item gives an empty text, so a missing cell fails the comparison instead of
  // being read through a null pointer.
  QString cella(int r, int c) const {
    const QTableWidgetItem* item = tabella()->item(r, c);
    return item != nullptr ? item->text() : QString();
  }
  void libreriaDi(int n) {
    // Counting from 100 keeps the numbers at three digits, so the order by name is the order in
    // which the circuits were added.
    for (int i = 0; i < n; ++i) libreria().addTrack(circuito("Circuito " + std::to_string(100 + i)));
  }
};

TEST_F(CircuitiPageTest, ListsOfNoneOneAndTwentyCircuitsAndTheirKeys) {
  // The first d only selects row 0. With twenty circuits the twentieth press therefore reaches row
  // 19 and the rest stay there, while four d and six u go to row 3 and back to 0, where the last
  // presses do nothing.
  const struct {
    const char* what;
    int circuits;
    const char* keys;
    int row;  // current after the keys; -1 none
  } cases[] = {
      {"an empty library: only UP long does anything", 0, "dduD", -1},
      {"one circuit: DN selects it, no further, no wrap", 1, "ddu", 0},
      {"twenty: DN stops on the last", 20, "ddddddddddddddddddddddd", 19},
      {"twenty: UP walks back, stops on the first", 20, "dddduuuuuu", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new library for each case, as the circuits would otherwise add up from one case to the
    // next.
    cockpit->libreria = std::make_unique<TrackManager>();
    libreriaDi(c.circuits);
    apri();
    ASSERT_EQ(tabella()->rowCount(), c.circuits);
    EXPECT_EQ(tabella()->currentRow(), -1) << "no row current when shown";
    press(c.keys);
    EXPECT_EQ(tabella()->currentRow(), c.row);
    EXPECT_TRUE(notices->texts.empty());
    press("U");
    EXPECT_EQ(current(), PageId::kMenuCronoPage);
  }
  screenshot("page03_CircuitiPage_empty");
}

TEST_F(CircuitiPageTest, EachRowShowsTheCircuitsBestLapCountAndTopSpeed) {
  Track mugello = circuito("Mugello");
  mugello.setBestLap(Time(0, 1, 52, 340));
  mugello.setMaxSpeed(187.3f);
  libreria().addTrack(mugello);
  // Added after Mugello, so that its place in row 0 proves the sorting.
  libreria().addTrack(circuito("Adria"));
  sessione(mugello, giri(3));
  // The number is the same in all four cases: the setting only picks the unit written behind it.
  const struct {
    const char* what;
    unsigned unita;
    const char* speed;
  } units[] = {{"km/h", 0, "187.3 Kmh"},
               {"miles, not converted", 1, "187.3 Mph"},
               {"miles", 2, "187.3 Mph"},
               {"km/h with Fahrenheit", 3, "187.3 Kmh"}};
  for (const auto& u : units) {
    SCOPED_TRACE(u.what);
    // Set before the page is opened again, so that the rows are filled with the new unit.
    currentVisualSettings->setUnitaVel(u.unita);
    apri();
    ASSERT_EQ(tabella()->rowCount(), 2);
    EXPECT_EQ(cella(0, 0), " Adria") << "in name order";
    EXPECT_EQ(cella(0, 1), "--------") << "no best lap yet";
    EXPECT_EQ(cella(0, 2), "0 Lap");
    EXPECT_EQ(cella(1, 0), " Mugello");
    // The 340 thousandths are shown as hundredths, ".34".
    EXPECT_EQ(cella(1, 1), "01:52.34");
    EXPECT_EQ(cella(1, 2), "3 Lap");
    // The column is checked only for Mugello, the one circuit given a top speed.
    EXPECT_EQ(cella(1, 3), u.speed);
    EXPECT_EQ(tabella()->item(1, 1)->textAlignment(), Qt::AlignCenter);
  }
  currentVisualSettings->setUnitaVel(0);
  screenshot("page03_CircuitiPage");
}

TEST_F(CircuitiPageTest, DnLongMakesTheRowsCircuitTheCurrentOneEachTime) {
  Track adria = circuito("Adria", 2);
  adria.setBestLap(Time(0, 1, 10));
  libreria().addTrack(adria);
  libreria().addTrack(circuito("Mugello"));
  cockpit->autotraguardo = true;
  apri();
  // The page has just opened with no current row, so this D has nothing to load.
  press("D");
  EXPECT_EQ(cockpit->trackCorrente, nullptr) << "no row current: nothing loaded";
  press("dD");
  ASSERT_NE(cockpit->trackCorrente, nullptr);
  EXPECT_EQ(cockpit->trackCorrente->getName(), "Adria");
  EXPECT_EQ(cockpit->trackCorrente->getBestLap(), Time(0, 1, 10));
  EXPECT_FALSE(cockpit->autotraguardo) << "the automatic finish line goes off";
  EXPECT_TRUE(cockpit->registraMappa);
  EXPECT_EQ(cockpit->numeroGiriAggiornato, 1);
  EXPECT_EQ(cockpit->numeroIntertempiEmesso, 1);
  EXPECT_EQ(cockpit->nomiCircuito, std::vector<QString>{"Adria"});
  EXPECT_EQ(notices->texts, std::vector<QString>{"<P ALIGN=CENTER>Circuito Adria caricato</P>"});
  EXPECT_EQ(current(), PageId::kCircuitiPage) << "the page stays";

  const Track* primo = cockpit->trackCorrente;
  // The row is still selected after loading, so D alone loads Adria again.
  press("D");
  EXPECT_NE(cockpit->trackCorrente, primo) << "a fresh copy each time";
  EXPECT_EQ(notices->texts.size(), 2u);
  // One step down from Adria, which shows that loading did not move the selection.
  press("dD");
  EXPECT_EQ(cockpit->trackCorrente->getName(), "Mugello");
}

// The PC's 20 circuits arrive while the list is shown: the row chosen
// names a circuit the library no longer holds, so none is loaded (least of
// all the one now at that place) and the list is read anew.
TEST_F(CircuitiPageTest, ARowWhoseCircuitIsGoneLoadsNothingAndTheListIsReadAnew) {
  libreria().addTrack(circuito("Adria"));
  libreria().addTrack(circuito("Mugello"));
  apri();
  // Selects Adria before the upload; the table keeps showing it after the library has changed.
  press("d");
  circuitiDalPc();
  press("D");
  EXPECT_EQ(cockpit->trackCorrente->getName(), "Error") << "still the empty circuit of the upload";
  EXPECT_FALSE(cockpit->registraMappa);
  EXPECT_TRUE(notices->texts.empty());
  ASSERT_EQ(tabella()->rowCount(), 20);
  EXPECT_EQ(cella(0, 0), " Pc 1");
  // The new list starts like a freshly opened one, with no row current, so a second D could not
  // load the wrong circuit.
  EXPECT_EQ(tabella()->currentRow(), -1);
  // A row of the list read anew loads its circuit.
  press("dD");
  EXPECT_EQ(cockpit->trackCorrente->getName(), "Pc 1");
  EXPECT_TRUE(cockpit->registraMappa);
}

TEST_F(CircuitiPageTest, WithoutALibraryTheTableStaysAsItWas) {
  libreria().addTrack(circuito("Adria"));
  apri();
  // Leaving and coming back makes the page try to fill its table again, this time with no library
  // to read.
  cockpit->libreriaCaricata = false;
  controller->back();
  controller->goToPage(PageId::kCircuitiPage);
  // The row is the one from the first visit. It can still be selected, but D loads nothing.
  EXPECT_EQ(tabella()->rowCount(), 1);
  press("dD");
  EXPECT_EQ(cockpit->trackCorrente, nullptr);
}

}  // namespace
