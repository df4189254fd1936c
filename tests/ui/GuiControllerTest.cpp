#include <gtest/gtest.h>
#include <QApplication>
#include <QStringList>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <map>
#include <numeric>
#include <stdexcept>

#include "acquisition/InputKeyReadingThread.h"
#include "core/CurrentModel.h"
#include "core/Edition.h"
#include "tests/support/LogCapture.h"
#include "tests/support/PageFixture.h"
#include "ui/PageId.h"
#include "ui/TimeoutMessageDialog.h"

namespace {

// The navigation table as the rider's documentation lists it: per page the
// allowed targets, "(a)" refused during start-up, "(c)" refused until the
// circuits are loaded.
const std::map<int, const char*> kAllowedMoves = {
    {0, "1, 5, 16, 23, 25, 26, 27, 30, 31, 33, 34, 39, 47, 52, 56, 59, 60, 69, 71, 76, 77, 80"},
    {1, "2, 6, 7, 10 (a), 11, 14, 15, 47, 67, 72, 81"},
    {2, "3 (c), 4, 5, 12, 19, 20, 28, 47, 50 (a), 82 (a)"},
    {4, "17, 47"},
    {6, "32, 47"},
    {10, "9, 37, 45, 47"},
    {11, "86"},
    {13, "74"},
    {14, "21, 29, 47, 51"},
    {15, "16, 22, 25, 26, 27, 30, 31, 33, 34, 41, 42, 43, 44, 47, 54, 56, 58, 59, 71, 76, 77, 80, 83"},
    {16, "24, 47"},
    {18, "0, 60"},
    {22, "23, 47"},
    {24, "47, 68, 69"},
    {27, "33, 47"},
    {31, "0"},
    {32, "55"},
    {34, "35, 36, 47"},
    {37, "38, 39, 47"},
    {38, "40, 47"},
    {41, "42, 47"},
    {43, "8, 13, 25, 26, 27, 30, 31, 34, 41, 47, 48, 52, 53, 56, 57, 59, 76, 80"},
    {45, "46, 47, 66"},
    {47, "0"},
    {48, "49"},
    {53, "73"},
    {56, "0, 75"},
    {60, "61, 65, 70"},
    {61, "60, 62, 65"},
    {62, "60, 63, 65"},
    {63, "60, 64, 65"},
    {64, "60, 61, 65"},
    {65, "21, 29"},
    {67, "45 (a), 48 (a), 72 (a), 81 (a)"},
    {69, "0"},
    {77, "78"},
    {78, "79"},
    {79, "68"},
    {80, "0"},
    {83, "84"},
    {84, "85"},
};

// One destination of a row. The mark names the condition that can refuse this move; a blank means
// the move has no condition of its own, though the connections menu still refuses it during
// start-up.
struct Target {
  int id;
  char mark;  // ' ', 'a' or 'c'
};

// Parses one row: for page 2 the text "3 (c), 4" becomes {3, 'c'} and {4, ' '}. Items must be
// separated by exactly a comma and a space, as "4,5" would stay one item and convert to 0. A page
// without a row gives an empty list, which the tests read as no allowed move.
std::vector<Target> targetsOf(int from) {
  std::vector<Target> targets;
  const auto row = kAllowedMoves.find(from);
  if (row == kAllowedMoves.end()) return targets;
  for (const QString& item : QString(row->second).split(", ")) {
    const QStringList parts = item.split(' ');
    // Splitting "3 (c)" on the space leaves "3" and "(c)", so character 1 of the second part is
    // the letter between the brackets.
    targets.push_back({parts[0].toInt(), parts.size() > 1 ? parts[1].at(1).toLatin1() : ' '});
  }
  return targets;
}

// The result points into the caller's vector and is valid only as long as that vector. With a
// temporary, as in NoPageMovesToItself, it may be compared within the same expression but not
// kept.
const Target* findTarget(const std::vector<Target>& targets, int id) {
  for (const Target& t : targets) {
    if (t.id == id) return &t;
  }
  return nullptr;
}

class GuiControllerTest : public PageFixture {
 protected:
  void SetUp() override {
    PageFixture::SetUp();
    // Comes after the base SetUp, which prepares the cockpit. A test that restarts the fixture by
    // hand and leaves this call out has to register the pages it opens.
    standIns();
  }
};

// Every pair of screens: the move opens the target exactly when the table
// lists it, once start-up is over.
TEST_F(GuiControllerTest, EveryMoveOfTheNavigationTableAndNoOther) {
  for (int from = 0; from < PageId::kCount; ++from) {
    const std::vector<Target> targets = targetsOf(from);
    for (int to = 0; to < PageId::kCount; ++to) {
      if (to == from) continue;
      // The source page is opened again for each target, because an allowed move in the previous
      // round has left the controller on another page.
      open(from);
      ASSERT_EQ(current(), from);
      controller->goToPage(to);
      // Nothing opens by navigation in the data logger.
      const bool allowed = !Edition::dataLogger && findTarget(targets, to) != nullptr;
      EXPECT_EQ(current(), allowed ? to : from) << "from " << from << " to " << to;
    }
  }
  // Moves the table does not list are refused without a notice. This also relies on the fixture
  // starting with start-up over and the circuits loaded, otherwise marked moves such as 2 to 3
  // would be refused.
  EXPECT_EQ(cockpit->avvioInCorsoNotices, 0);
}

// Checks the table alone, without the controller. The loop over all pairs skips equal ids, so a
// page listed among its own targets would go unnoticed there.
TEST_F(GuiControllerTest, NoPageMovesToItself) {
  for (int id = 0; id < PageId::kCount; ++id) EXPECT_EQ(findTarget(targetsOf(id), id), nullptr) << id;
}

// During start-up and before the circuits are loaded: the marked moves are
// refused with the start-up notice, the others go through.
TEST_F(GuiControllerTest, GuardedMovesDuringStartUp) {
  if (Edition::dataLogger) GTEST_SKIP() << "no navigation in the data logger";
  struct Case {
    bool avvioInCorso;
    bool circuitiCaricati;
  };
  const Case states[] = {{true, false}, {true, true}, {false, false}, {false, true}};
  for (const Case& state : states) {
    for (const auto& row : kAllowedMoves) {
      for (const Target& target : targetsOf(row.first)) {
        SCOPED_TRACE(testing::Message()
                     << "start-up " << state.avvioInCorso << " circuits " << state.circuitiCaricati << ": "
                     << row.first << " to " << target.id);
        // Start-up is switched off while the source page is opened and set to the case's value
        // afterwards, so that only the goToPage under test meets the guarded state.
        cockpit->avvioInCorso = false;
        open(row.first);
        cockpit->avvioInCorso = state.avvioInCorso;
        cockpit->flagGui = state.circuitiCaricati;
        // The counter runs on through all the cases, so each move is judged by the difference it
        // makes.
        const int notices = cockpit->avvioInCorsoNotices;
        controller->goToPage(target.id);
        // For example 2 to 3, marked 'c', is refused in the two states without circuits, and 2 to
        // 50, marked 'a', in the two states with start-up running. The connections menu refuses
        // its targets during start-up whatever their mark.
        const bool refused = (target.mark == 'a' && state.avvioInCorso) ||
                             (target.mark == 'c' && !state.circuitiCaricati) ||
                             (row.first == PageId::kMenuConnessioni && state.avvioInCorso);
        EXPECT_EQ(current(), refused ? row.first : target.id);
        EXPECT_EQ(cockpit->avvioInCorsoNotices - notices, refused ? 1 : 0);
      }
    }
  }
}

TEST_F(GuiControllerTest, FromTheConnectionsMenuDuringStartUpEveryRequestGetsTheNotice) {
  if (Edition::dataLogger) GTEST_SKIP() << "no navigation in the data logger";
  open(PageId::kMenuConnessioni);
  cockpit->avvioInCorso = true;
  // Page 1 is no target of this menu, as the end of the test shows, yet asking for it counts a
  // notice here: during start-up the refusal does not depend on the table. Five requests give five
  // notices.
  for (int id : {1, 0, 2, 45, 86}) controller->goToPage(id);
  EXPECT_EQ(current(), PageId::kMenuConnessioni);
  EXPECT_EQ(cockpit->avvioInCorsoNotices, 5);
  // Out of range ids are ignored even then.
  controller->goToPage(87);
  controller->goToPage(-1);
  EXPECT_EQ(cockpit->avvioInCorsoNotices, 5);

  // With start-up over, the same request for page 1 is an ordinary unlisted move: the page stays
  // and the counter remains at 5.
  cockpit->avvioInCorso = false;
  controller->goToPage(1);
  EXPECT_EQ(current(), PageId::kMenuConnessioni);
  EXPECT_EQ(cockpit->avvioInCorsoNotices, 5);
}

// Both entry points check the range themselves. 86 is the last page, so 87 is the first id past
// the end. The empty list of built pages shows that the factory was not even asked.
TEST_F(GuiControllerTest, OutOfRangeIdsAreIgnored) {
  for (int id : {-1, 87, 1000}) {
    controller->showPage(id);
    controller->goToPage(id);
  }
  EXPECT_EQ(current(), 0);
  EXPECT_TRUE(cockpit->built.empty());
}

// The back table, with the race-screen flag clear and a model other than
// 65 and 89: pages, and where back goes from them (-1: no move).
const std::pair<const char*, int> kBackTable[] = {
    {"0, 18, 47, 60", -1},
    {"1", 0},
    {"2, 6, 7, 10, 11, 15, 67", 1},
    {"3, 4, 12, 19, 20, 28, 50, 82", 2},
    {"5", 2},
    {"8, 13, 53, 57", 43},
    {"9, 37", 10},
    {"14, 65", 1},
    {"16, 25, 26, 27, 30, 31, 33, 34, 41, 56, 59, 71, 76, 77, 80", 15},
    {"17", 4},
    {"21, 29", 14},
    {"22, 42, 43, 44, 54, 58, 83", 15},
    {"23", 22},
    {"24", 16},
    {"32", 6},
    {"35, 36", 34},
    {"38", 37},
    {"39", 37},
    {"40", 38},
    {"45, 48, 72, 81", 67},
    {"46, 66", 45},
    {"49", 48},
    {"51", 14},
    {"52", 43},
    {"55", 32},
    {"61, 62, 63, 64, 70", 60},
    {"68", 24},
    {"69", 0},
    {"73", 53},
    {"74", 13},
    {"75", 56},
    {"78", 77},
    {"79", 78},
    {"84", 83},
    {"85", 84},
    {"86", 11},
};

// Walks the back table and also proves that it is complete. The flag is checked after each step
// because a set flag would send some pages to the race screen and make later rows fail for the
// wrong reason.
TEST_F(GuiControllerTest, BackFromEveryPage) {
  std::vector<int> seen;
  for (const auto& row : kBackTable) {
    for (const QString& from : QString(row.first).split(", ")) {
      SCOPED_TRACE(testing::Message() << "back from " << from.toStdString());
      open(from.toInt());
      controller->back();
      EXPECT_EQ(current(), row.second == -1 ? from.toInt() : row.second);
      EXPECT_FALSE(controller->isEnteredFromRaceScreen());
      seen.push_back(from.toInt());
    }
  }
  // Sorted, the pages visited must equal 0, 1, 2 and so on up to the last id. A page missing from
  // the table or listed twice makes the two vectors differ.
  std::sort(seen.begin(), seen.end());
  std::vector<int> every(PageId::kCount);
  std::iota(every.begin(), every.end(), 0);
  EXPECT_EQ(seen, every);
}

// The lambda installed below captures nothing and reads this variable at each call, so assigning
// it is enough to change the model seen by the next back().
unsigned modelCode = 0;

// The model code as the page controller reads it (the cached code of the
// vehicle settings, which itself never holds 65: see the vehicle tests).
TEST_F(GuiControllerTest, BackDependsOnTheModel) {
  // Replaces the source of the model code until the last line of the test installs the usual one
  // again. Only EXPECT checks may stand in between: a failing ASSERT would return early and skip
  // the restoring.
  CurrentModel::install([] { return modelCode; });
  struct Case {
    unsigned model;
    int from;
    int to;
  };
  // With 65, page 14 goes back to 60 instead of 1, and pages 21 and 29 to 65 instead of 14. With
  // 89, page 68 goes back to 79 instead of 24. The remaining cases show that a special model
  // changes nothing else here, and that 8 follows the plain table.
  const Case cases[] = {
      {65, 14, 60}, {65, 65, 60}, {65, 21, 65}, {65, 29, 65}, {65, 68, 24},
      {89, 68, 79}, {89, 14, 1},  {89, 21, 14}, {8, 68, 24},  {8, 29, 14},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "model " << c.model << ", back from " << c.from);
    modelCode = c.model;
    open(c.from);
    controller->back();
    EXPECT_EQ(current(), c.to);
  }
  CurrentModel::install([] { return conversionSettings.getTipoMoto(); });
}

TEST_F(GuiControllerTest, BackReadsTheModelOfTheVehicleSettings) {
  impostaTipoMotoSenzaSeguito(89);
  // Page 68 tells the models apart: 79 is reached only if the 89 set above arrives through the
  // vehicle settings, since the plain table gives 24.
  open(68);
  controller->back();
  EXPECT_EQ(current(), 79);
}

// Pages opened from the race screen: some go straight back to it.
TEST_F(GuiControllerTest, RaceScreenEntry) {
  if (Edition::dataLogger) GTEST_SKIP() << "no navigation in the data logger";
  struct Case {
    const char* what;
    std::vector<int> path;  // goToPage from the race screen, one after the other
    bool flag;              // after the path
    int afterBack;
    bool flagAfterBack;
  };
  // The flag overrides the back table: 31 normally goes back to 15, but entered from the race
  // screen it returns to 0 and the flag is cleared. 71 leaves the flag clear, so its back still
  // gives 15. On the path 16, 24, 69 the first step sets the flag, and back from 69 reaches 0 with
  // the flag still set.
  const Case cases[] = {
      {"31 from the race screen goes back to it", {31}, true, 0, false},
      {"71 does not set the flag", {71}, false, 15, false},
      {"lap times from the race screen", {5}, true, 0, false},
      {"camera view from the race screen", {39}, true, 0, false},
      {"air/fuel table from the race screen", {23}, true, 0, false},
      {"tyre pressures from the race screen", {52}, true, 0, false},
      {"60 does not set it", {60}, false, 60, false},
      {"the pit page goes back to the race screen keeping the flag", {16, 24, 69}, true, 0, true},
      {"a refused move from the race screen sets nothing", {2}, false, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The fixture is restarted by hand so that each case begins on the race screen with the flag
    // clear. Otherwise the pit page case would hand its set flag to the next one.
    PageFixture::TearDown();
    PageFixture::SetUp();
    standIns();
    for (int id : c.path) controller->goToPage(id);
    // Page 2 is the refused target, so that path ends where it began. The shortcut works because
    // no other path ends in 2.
    ASSERT_EQ(current(), c.path.back() == 2 ? 0 : c.path.back());
    EXPECT_EQ(controller->isEnteredFromRaceScreen(), c.flag);
    controller->back();
    EXPECT_EQ(current(), c.afterBack);
    EXPECT_EQ(controller->isEnteredFromRaceScreen(), c.flagAfterBack);
  }
}

TEST_F(GuiControllerTest, TheFlagIsClearedOnlyByBack) {
  if (Edition::dataLogger) GTEST_SKIP() << "no navigation in the data logger";
  controller->goToPage(16);
  ASSERT_TRUE(controller->isEnteredFromRaceScreen());
  controller->goToPage(47);
  controller->goToPage(0);  // 47 to the race screen keeps it
  EXPECT_EQ(current(), 0);
  EXPECT_TRUE(controller->isEnteredFromRaceScreen());
  // showPage leaves the flag as it is. Back from 25 gives 15 when the flag is clear, so arriving
  // at 0 proves that the flag survived both the visit to 47 and this jump.
  controller->showPage(15);
  controller->goToPage(25);
  controller->back();  // straight to the race screen, as the flag says
  EXPECT_EQ(current(), 0);
  EXPECT_FALSE(controller->isEnteredFromRaceScreen());

  controller->goToPage(16);
  // Back from page 1 leads to 0 with or without the flag, so the check that matters here is the
  // one on the flag itself.
  controller->showPage(1);  // the main menu's back clears it too
  controller->back();
  EXPECT_EQ(current(), 0);
  EXPECT_FALSE(controller->isEnteredFromRaceScreen());
}

TEST_F(GuiControllerTest, CameraViewFromTheRaceScreenStandsForIt) {
  if (Edition::dataLogger) GTEST_SKIP() << "no navigation in the data logger";
  EXPECT_FALSE(controller->isVideoViewFromRace());
  controller->goToPage(39);
  EXPECT_TRUE(controller->isVideoViewFromRace());
  controller->back();
  EXPECT_FALSE(controller->isVideoViewFromRace());

  // The same page 39 reached by way of 10 and 37 is an ordinary page: it does not count as opened
  // from the race screen, and back returns to 37 instead of 0.
  open(10);
  controller->goToPage(37);
  controller->goToPage(39);
  EXPECT_EQ(current(), 39);
  EXPECT_FALSE(controller->isVideoViewFromRace());
  controller->back();
  EXPECT_EQ(current(), 37);
}

// What showPage does to the page it makes current.
TEST_F(GuiControllerTest, ShowPagePreparesThePage) {
  struct Case {
    int id;
    ScreenCalls calls;
    std::vector<bool> paginaCorrenteGui;
  };
  const Case cases[] = {
      {1, {"load"}, {}}, {5, {"loading on"}, {true}}, {12, {}, {}}, {67, {}, {}}, {86, {"load"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "page " << c.id);
    cockpit->paginaCorrenteGui.clear();
    for (int time = 1; time <= 2; ++time) {
      open(c.id);
      ASSERT_NE(standIn(), nullptr);
      EXPECT_EQ(standIn()->id, c.id);
      EXPECT_EQ(standIn()->calls.size(), c.calls.size() * time);
    }
    EXPECT_EQ(standIn()->calls, [&c] {
      ScreenCalls twice = c.calls;
      twice.insert(twice.end(), c.calls.begin(), c.calls.end());
      return twice;
    }());
    // The cockpit's record is compared in the same doubled form: page 5 adds one true per show,
    // the other pages add nothing. It is cleared for each case because the cockpit is shared by
    // them all.
    std::vector<bool> twice = c.paginaCorrenteGui;
    twice.insert(twice.end(), c.paginaCorrenteGui.begin(), c.paginaCorrenteGui.end());
    EXPECT_EQ(cockpit->paginaCorrenteGui, twice);
    EXPECT_EQ(std::count(cockpit->built.begin(), cockpit->built.end(), c.id), 1);
  }
  // The race screen is never requested from the factory, and showing it calls loadSettings instead
  // of a page load.
  open(0);
  EXPECT_EQ(race->calls, ScreenCalls{"loadSettings"});
  EXPECT_EQ(top(), race);
  EXPECT_EQ(std::count(cockpit->built.begin(), cockpit->built.end(), 0), 0);
}

TEST_F(GuiControllerTest, AnExceptionWhilePreparingEndsShowPageQuietly) {
  open(2);
  standIn()->onLoad = [] { throw std::runtime_error("broken settings"); };
  open(0);
  open(2);
  EXPECT_EQ(current(), 2);
  EXPECT_EQ(standIn()->calls, (ScreenCalls{"load", "load"}));
}

// No key ends the program: a handler that throws is logged, and the page
// that failed is left for the race screen.
TEST_F(GuiControllerTest, AKeyHandlerThatThrowsLeavesThePageForTheRaceScreen) {
  struct Case {
    const char* what;
    std::function<void(PageStandIn&)> arm;
    std::function<void()> press;
    const char* logged;
  };
  // Each case arms and presses a different key, so a hook left by an earlier case cannot fire. The
  // last one throws an int, which carries no message, so its expected text ends at the page
  // number.
  const Case cases[] = {
      {"an index past the end on DN long",
       [](PageStandIn& p) { p.onDownLong = [] { throw std::out_of_range("vector::_M_range_check"); }; },
       [this] { downLong(); }, "GuiController: eccezione nel tasto della pagina 17: vector::_M_range_check"},
      {"a runtime error on UP short",
       [](PageStandIn& p) { p.onUpShort = [] { throw std::runtime_error("rotto"); }; }, [this] { upShort(); },
       "GuiController: eccezione nel tasto della pagina 17: rotto"},
      {"something that is no standard exception on UP long",
       [](PageStandIn& p) { p.onUpLong = [] { throw 42; }; }, [this] { upLong(); },
       "GuiController: eccezione nel tasto della pagina 17"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    open(17);
    c.arm(*standIn());
    // Cleared before the key is pressed, so that the single loadSettings found afterwards can only
    // come from the return to the race screen.
    race->calls.clear();
    LogCapture log;
    c.press();
    EXPECT_TRUE(log.contains(c.logged));
    EXPECT_EQ(current(), 0);
    EXPECT_EQ(top(), race);
    EXPECT_EQ(race->calls, ScreenCalls{"loadSettings"}) << "the race screen is prepared as on any show";
    EXPECT_FALSE(controller->isEnteredFromRaceScreen());
  }
  // The keys go on working.
  downShort();
  EXPECT_EQ(race->calls, (ScreenCalls{"loadSettings", "downShort"}));
}

// A factory that builds nothing for an id leaves the page stack as it was,
// rather than taking the last page in the stack for the new one.
TEST_F(GuiControllerTest, APageTheFactoryDoesNotBuildIsNotShown) {
  if (Edition::dataLogger) GTEST_SKIP() << "no navigation in the data logger";
  PageFixture::TearDown();
  PageFixture::SetUp();
  cockpit->registerPage(
      1, [this](QStackedWidget* p) -> QWidget* { return new PageStandIn(1, controller.get(), p); });
  controller->goToPage(1);
  ASSERT_EQ(current(), 1);
  controller->goToPage(2);
  EXPECT_EQ(current(), 1);
  EXPECT_EQ(standIn()->id, 1);
  EXPECT_EQ(stack->count(), 2);

  // Once the page exists, the next request builds it.
  cockpit->registerPage(
      2, [this](QStackedWidget* p) -> QWidget* { return new PageStandIn(2, controller.get(), p); });
  controller->goToPage(2);
  EXPECT_EQ(current(), 2);
  EXPECT_EQ(standIn()->id, 2);
  // The record counts requests, not successes: the one that gave nothing and the one that built
  // the page make two.
  EXPECT_EQ(std::count(cockpit->built.begin(), cockpit->built.end(), 2), 2);
}

TEST_F(GuiControllerTest, KeysReachTheScreenOnTop) {
  upShort();
  downLong();
  EXPECT_EQ(race->calls, (ScreenCalls{"upShort", "downLong"}));
  // The data logger opens no page by navigation: only the controller shows one.
  if (Edition::dataLogger)
    open(1);
  else
    controller->goToPage(1);
  upShort();
  upLong();
  downShort();
  downLong();
  EXPECT_EQ(standIn()->calls, (ScreenCalls{"load", "upShort", "upLong", "downShort", "downLong"}));
  EXPECT_EQ(race->calls.size(), 2u);
}

TEST_F(GuiControllerTest, KeysAndLoadsFindingNoScreenAreDropped) {
  // Page 1 is registered again before its first show, this time as a plain widget that has no key
  // handlers and no load. The keys and the load request below must pass over it without a crash.
  cockpit->registerPage(1, [](QStackedWidget* p) -> QWidget* { return new QWidget(p); });
  open(1);
  ASSERT_EQ(current(), 1);
  upShort();
  upLong();
  downShort();
  downLong();
  controller->loadCurrentPage();
  open(0);
  controller->loadCurrentPage();  // the race screen is not a page
  EXPECT_EQ(race->calls, ScreenCalls{"loadSettings"});
}

// The key threads' presses, through queued connections as the controller
// wires them: UP to the two UP slots, DN to the two DN slots.
TEST_F(GuiControllerTest, PressesOfTheKeyThreadsReachThePageOnTop) {
  // The two threads are never started. The test calls elabora itself, so the signals are emitted
  // from the test's own thread and wait in the queue until events are processed.
  InputKeyReadingThread up(nullptr);
  InputKeyReadingThread dn(nullptr);
  QObject::connect(&up, &InputKeyReadingThread::keyShort, controller.get(), &GuiController::keyUpShort,
                   Qt::QueuedConnection);
  QObject::connect(&up, &InputKeyReadingThread::keyLong, controller.get(), &GuiController::keyUpLong,
                   Qt::QueuedConnection);
  QObject::connect(&dn, &InputKeyReadingThread::keyShort, controller.get(), &GuiController::keyDownShort,
                   Qt::QueuedConnection);
  QObject::connect(&dn, &InputKeyReadingThread::keyLong, controller.get(), &GuiController::keyDownLong,
                   Qt::QueuedConnection);
  open(14);
  // A press is a run of false readings ended by one true. Runs of 2 and 3 count as short and runs
  // of 12 as long.
  const auto press = [](InputKeyReadingThread& key, int readings) {
    for (int i = 0; i < readings; ++i) key.elabora(false);
    key.elabora(true);
  };
  press(dn, 2);
  press(up, 12);
  press(dn, 12);
  press(up, 3);
  // Only the load of the page's own show is recorded so far. A direct connection would already
  // have run the handlers. After processEvents the four presses arrive in the order in which they
  // were made.
  EXPECT_EQ(standIn()->calls, ScreenCalls{"load"});
  QApplication::processEvents();
  EXPECT_EQ(standIn()->calls, (ScreenCalls{"load", "downShort", "upLong", "downLong", "upShort"}));
}

// A handler or a page load that shows a notice runs the notice's event
// loop; keys pressed meanwhile must not run a handler inside it.
TEST_F(GuiControllerTest, KeysPressedWhileANoticeIsUpAreDropped) {
  enum class From { kKey, kShowPage, kLoadCurrentPage };
  struct Case {
    const char* what;
    From from;
    ScreenCalls calls;
  };
  const Case cases[] = {
      {"a notice from a key handler", From::kKey, {"downLong"}},
      {"a notice from the page's load on its show", From::kShowPage, {"load"}},
      {"a notice from the page's load on request", From::kLoadCurrentPage, {"load"}},
  };
  // At this scale the 2000 ms notice lasts about 20 ms. The scale is static, so the last line of
  // the test sets it back to 1.0.
  TimeoutMessageDialog::setTimeScale(0.01);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    open(1);
    PageStandIn* page = standIn();
    page->calls.clear();
    int depth = 0;
    int deepest = 0;
    // Stands for a handler that shows a notice. The two zero timers fire inside the notice's own
    // event loop, as real keys would. If the DN long got through while the handler shows its
    // notice, it would enter this lambda again and raise deepest to 2; an UP short would appear in
    // the page's calls.
    const auto notice = [this, &depth, &deepest] {
      deepest = std::max(deepest, ++depth);
      QTimer::singleShot(0, controller.get(), &GuiController::keyDownLong);
      QTimer::singleShot(0, controller.get(), &GuiController::keyUpShort);
      // Constructing the dialog runs its event loop and returns only when the notice has closed,
      // so depth stays raised for as long as the notice is up.
      TimeoutMessageDialog("Attendere", stack.get(), 2000, false);
      --depth;
    };
    switch (c.from) {
      case From::kKey:
        page->onDownLong = notice;
        downLong();
        break;
      case From::kShowPage:
        // The page is left before its hook is set, so that showing it again runs exactly one load
        // with the notice in it.
        open(0);
        page->onLoad = notice;
        open(1);
        break;
      case From::kLoadCurrentPage:
        page->onLoad = notice;
        controller->loadCurrentPage();
        break;
    }
    // The hooks refer to depth and deepest, which end with this round of the loop, so they must
    // not stay on the page. Processing events afterwards would reveal a key that was merely
    // postponed instead of dropped, and the final UP short shows that keys are accepted again.
    page->onDownLong = nullptr;
    page->onLoad = nullptr;
    QApplication::processEvents();
    EXPECT_EQ(deepest, 1);
    EXPECT_EQ(page->calls, c.calls);
    upShort();
    EXPECT_EQ(page->calls.back(), "upShort");
  }
  TimeoutMessageDialog::setTimeScale(1.0);
}

}  // namespace
