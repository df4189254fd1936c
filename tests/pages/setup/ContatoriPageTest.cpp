/*
 * Shows the counters page over the main menu and checks its captions, units, cursor and resets
 * against a Contatori record held by the fixture. The page works on that record through a pointer,
 * so a reset made with the keys can be read straight from it. The vehicle model decides what
 * counters A and B mean and whether A can be selected. The captions are chosen at the page's first
 * show, so a test that changes the model has to build the page anew.
 */
#include <gtest/gtest.h>

#include "core/Contatori.h"
#include "core/VisualSettings.h"
#include "gps/Lap.h"
#include "gps/Session.h"
#include "gps/Track.h"
#include "gps/TrackManager.h"
#include "pages/setup/ContatoriPage.h"
#include "tests/support/BoardPageFixture.h"
#include "tests/support/QtPrinters.h"
#include "ui/PageId.h"
#include "vehicle/ConversionSettings.h"

namespace {

// The page's lines: the reserve line (3) has no cursor.
enum Line { kA, kB, kC, kReserve, kEngine1, kEngine2, kLaps };

// Page 7 over the main menu, on a counters record of the test's own.
class ContatoriPageTest : public BoardPageFixture {
 protected:
  void SetUp() override {
    BoardPageFixture::SetUp();
    // Distances are counted in nautical miles: 10 shows as 10 x 1.852 = 18.52 km or as 11.51
    // miles, and the reserve's 2 as 3.70 km. Models that use the counter for fuel or running time
    // show the 10 as it is.
    counters.setContA(10);
    counters.setContB(20);
    counters.setContC(30);
    counters.setContR(2);
    counters.setMot1Time(1.5f);
    counters.setMot2Time(12.25f);
    pages();
  }
  // Kept apart from SetUp because restart() has to register the page again with its new
  // controller.
  void pages() {
    registerPage<ContatoriPage>(PageId::kContatoriPage, &counters,
                                static_cast<CockpitAccess*>(cockpit.get()));
    standIns();
  }
  // A page stack of its own, as after a restart: the page is built anew.
  void restart() {
    // The controller was given plain pointers to the stack and the cockpit, so it goes first. The
    // counters are a member of the fixture and keep their values.
    controller.reset();
    stack.reset();
    cockpit.reset();
    stack = std::make_unique<QStackedWidget>();
    stack->setFixedSize(800, 480);
    // The stack is its Qt parent and deletes it.
    race = new RaceScreenStandIn(stack.get());
    stack->addWidget(race);
    cockpit = std::make_unique<FakeCockpit>(stack.get());
    controller = std::make_unique<GuiController>(stack.get(), cockpit.get());
    pages();
  }
  void page() {
    // Puts the menu under the page, so that a long UP returns there.
    open(PageId::kMenuPage);
    controller->goToPage(PageId::kContatoriPage);
    ASSERT_EQ(current(), PageId::kContatoriPage);
  }

  Contatori counters;
};

TEST_F(ContatoriPageTest, CaptionsAndValuesByModelAndUnit) {
  const struct {
    const char* what;
    unsigned model;
    unsigned unit;
    const char* captionA;
    const char* valueA;
    const char* captionB;
    const char* valueB;
    int firstRow;
  } cases[] = {
      {"km", 8, 0, "Spazio percorso A:", "18.52 km", "Spazio percorso B:", "37.04 km", kA},
      {"miles", 8, 1, "Spazio percorso A:", "11.51 Mph", "Spazio percorso B:", "23.02 Mph", kA},
      {"miles, unit 2", 8, 2, "Spazio percorso A:", "11.51 Mph", "Spazio percorso B:", "23.02 Mph", kA},
      {"fuel models: litres of A", 14, 0, "Consumo Benzina :", " 10.0 L", "Spazio percorso B:", "37.04 km",
       kA},
      {"S1000RR: the ECU's odometer", 15, 3, "S1000RR ODO :", "18.52 km", "Spazio percorso B:", "37.04 km",
       kB},
      {"Ducati: odometer and litres of B", 38, 0, "Ducati ODO :", "18.52 km", "Consumo Benzina :", " 20.0 L",
       kB},
      {"running time", 70, 0, "Total Running time", "    10min", "Spazio percorso B:", "37.04 km", kB},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    conversionSettings.setTipoMoto(c.model);
    currentVisualSettings->setUnitaVel(c.unit);
    // The captions follow the model of the page's first show.
    restart();
    page();
    EXPECT_EQ(caption(kA), c.captionA);
    EXPECT_EQ(value(kA), c.valueA);
    EXPECT_EQ(caption(kB), c.captionB);
    EXPECT_EQ(value(kB), c.valueB);
    // Where A shows a reading that is not the rider's to reset, the cursor starts on B.
    EXPECT_EQ(cursor(), c.firstRow);
  }
  EXPECT_EQ(caption(kReserve), "Spazio percorso in riserva:");
  EXPECT_EQ(value(kReserve), " 3.70 km");
  EXPECT_EQ(value(kEngine1), " 1.50 h");
  EXPECT_EQ(value(kEngine2), "12.25 h");
  EXPECT_EQ(value(kLaps), "    0 lap") << "no library loaded yet";
}

TEST_F(ContatoriPageTest, CountersAreResetOneByOne) {
  page();
  screenshot("page07_ContatoriPage");
  // DN long on each row in turn: only that counter goes to 0, in memory.
  press("D");
  EXPECT_EQ(counters.getContA(), 0.0f);
  EXPECT_EQ(counters.getContB(), 20.0f);
  press("dD");
  EXPECT_EQ(counters.getContB(), 0.0f);
  EXPECT_EQ(counters.getContC(), 30.0f);
  press("dD");
  EXPECT_EQ(counters.getContC(), 0.0f);
  EXPECT_EQ(counters.getContR(), 2.0f) << "the reserve line has no cursor";
  press("d");
  EXPECT_EQ(cursor(), kEngine1);
  press("D");
  EXPECT_EQ(counters.getMot1Time(), 0.0f);
  EXPECT_EQ(counters.getMot2Time(), 12.25f);
  press("dD");
  EXPECT_EQ(counters.getMot2Time(), 0.0f);
  // On this page a long DN opens no edit: it zeroes the counter and the text follows at once.
  EXPECT_EQ(value(kEngine2), " 0.00 h");
  press("dD");
  EXPECT_EQ(counters.getContR(), 2.0f) << "the lap total cannot be reset";
  EXPECT_FALSE(exists("/home/root/settings/contatoriSettings.cfg")) << "the controller saves the counters";
  press("U");
  EXPECT_EQ(current(), PageId::kMenuPage);
}

TEST_F(ContatoriPageTest, CounterACannotBeSelectedOnTheEcuModels) {
  conversionSettings.setTipoMoto(70);
  page();
  EXPECT_EQ(cursor(), kB);
  press("u");
  EXPECT_EQ(cursor(), kLaps) << "UP skips counter A";
  press("d");
  EXPECT_EQ(cursor(), kB) << "DN from the last row skips it too";
  // Moves the cursor away from B, so that finding it there at the next show proves it was set
  // again.
  press("dd");
  controller->back();
  controller->goToPage(PageId::kContatoriPage);
  EXPECT_EQ(cursor(), kB) << "every show starts on B";
}

TEST_F(ContatoriPageTest, WithTheDravokDisplayCounterAIsNotWritten) {
  conversionSettings.setDravok(true);
  page();
  // The value of A is left blank, while B is still converted and shown.
  EXPECT_EQ(value(kA), " ");
  EXPECT_EQ(value(kB), "37.04 km");
}

TEST_F(ContatoriPageTest, TheLapTotalOfEveryCircuit) {
  TrackManager& library = *cockpit->libreria;
  const struct {
    const char* name;
    int laps;
  } circuits[] = {{"Mugello", 3}, {"Misano", 2}};
  for (const auto& c : circuits) {
    Track track(c.name);
    library.addTrack(track);
    Session session(1, Date(), Time());
    for (int i = 0; i < c.laps; ++i) session.addLap(Lap());
    // The laps are in the session before it is handed to the library under its circuit.
    library.setSessions(track, {session});
  }
  page();
  // Sums the laps of both circuits, 3 + 2 = 5, padded to five places.
  EXPECT_EQ(value(kLaps), "    5 lap");
}

}  // namespace
