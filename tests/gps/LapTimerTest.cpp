/*
 * Drives the lap timer with made-up fixes that pass over lines at chosen times, and checks the
 * events, sectors and checkpoint times it reports. Each fix goes through addFix, timeLines and
 * timeCheckpoints in that order, because a finish found by the second call starts the lap that the
 * third one measures into. Fix times are in milliseconds, while crossing, lap and sector times are
 * in hundredths of a second. With a transponder the crossings are passed in directly instead of
 * being found from fixes.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/GPS_RMC.h"
#include "gps/LapTimer.h"
#include "tests/support/LinePasses.h"

namespace {

using Outcome = LapTimer::Outcome;
using namespace linePasses;
// Stands where no time could be measured: a sector with a missed end, an interval from a missed
// split, a checkpoint not taken.
constexpr std::int32_t kNo = LapTimer::kNoTime;

// The interval depends on the outcome: 0 at the session start, the time since the previous line
// for a split, the time since the lap start for a lap or an ignored crossing, and kNo when the
// previous split was missed.
struct Expected {
  Outcome outcome;
  int line;
  std::int32_t time;
  std::int32_t interval;
};

class LapTimerTest : public ::testing::Test {
 protected:
  // A refused fix ends only this helper, not the test, since ASSERT returns from the function it
  // stands in.
  void fix(std::int64_t ms, std::int32_t x) {
    ASSERT_TRUE(timer.addFix(fixAt(ms, x)));
    const LapTimer::Event event = timer.timeLines();
    if (event.outcome != Outcome::None) events.push_back(event);
    timer.timeCheckpoints();
  }

  void ride(const Pass& p) {
    // The qualifier is needed: inside the class the plain name finds the member functions, which
    // hide the one from the namespace.
    linePasses::ride(p, [this](std::int64_t ms, std::int32_t x) { fix(ms, x); });
  }

  void ride(const std::vector<Pass>& passes) {
    for (const Pass& p : passes) ride(p);
  }

  LapTimer timer;
  std::vector<LapTimer::Event> events;
};

// Counted in hundredths of a second since midnight: 10 x 3600 x 100. kT0 + 2000 is thus 20 s
// later, and a factor of 10 gives the milliseconds a fix takes.
constexpr std::int32_t kT0 = 3600000;  // 10:00:00.00

// A sector needs both of its end lines. With splits at 2000, 4500 and 7000 and the finish at 9000
// the sectors are 2000, 2500, 2500 and 2000; without split 2 the two middle ones stay kNo, yet the
// lap is still 9000. An ignored finish does not restart the lap. Across midnight the day's length
// counts in: from 8634000 to 0 is 8640000 - 8634000 = 6000.
TEST_F(LapTimerTest, LapsAndSplitsFromPassesOverTheLines) {
  struct Case {
    const char* what;
    int splits;  // split lines set, from split 1
    // A pass in braces gives the line's x, the crossing time and the offsets in milliseconds of
    // the fixes before and after the line: 8322682 with 4 and -3 puts them at 23:07:06.824 and
    // 23:07:06.817.
    std::vector<Pass> passes;
    std::vector<Expected> events;
    // Taken from the last completed lap; all kNo when the case completes none or sets no splits.
    std::array<std::int32_t, 4> lastLapSectors;
  } cases[] = {
      {"three splits",
       3,
       {over(0, kT0), over(1, kT0 + 2000), over(2, kT0 + 4500), over(3, kT0 + 7000), over(0, kT0 + 9000)},
       {{Outcome::SessionStarted, 0, kT0, 0},
        {Outcome::SplitCrossed, 1, kT0 + 2000, 2000},
        {Outcome::SplitCrossed, 2, kT0 + 4500, 2500},
        {Outcome::SplitCrossed, 3, kT0 + 7000, 2500},
        {Outcome::LapCompleted, 0, kT0 + 9000, 9000}},
       {2000, 2500, 2500, 2000}},
      {"no splits: each lap from the last finish crossing",
       0,
       {over(0, kT0), over(0, kT0 + 9000), over(0, kT0 + 17500)},
       {{Outcome::SessionStarted, 0, kT0, 0},
        {Outcome::LapCompleted, 0, kT0 + 9000, 9000},
        {Outcome::LapCompleted, 0, kT0 + 17500, 8500}},
       {kNo, kNo, kNo, kNo}},
      {"one split: the second sector ends at the finish",
       1,
       {over(0, kT0), over(1, kT0 + 3000), over(0, kT0 + 9000)},
       {{Outcome::SessionStarted, 0, kT0, 0},
        {Outcome::SplitCrossed, 1, kT0 + 3000, 3000},
        {Outcome::LapCompleted, 0, kT0 + 9000, 9000}},
       {3000, 6000, kNo, kNo}},
      {"split 2 missed: split 3 is still timed, the sectors that meet at split 2 have no time",
       3,
       {over(0, kT0), over(1, kT0 + 2000), over(3, kT0 + 7000), over(0, kT0 + 9000)},
       {{Outcome::SessionStarted, 0, kT0, 0},
        {Outcome::SplitCrossed, 1, kT0 + 2000, 2000},
        {Outcome::SplitCrossed, 3, kT0 + 7000, kNo},
        {Outcome::LapCompleted, 0, kT0 + 9000, 9000}},
       {2000, kNo, kNo, 2000}},
      {"split 1 missed",
       3,
       {over(0, kT0), over(2, kT0 + 4500), over(3, kT0 + 7000), over(0, kT0 + 9000)},
       {{Outcome::SessionStarted, 0, kT0, 0},
        {Outcome::SplitCrossed, 2, kT0 + 4500, kNo},
        {Outcome::SplitCrossed, 3, kT0 + 7000, 2500},
        {Outcome::LapCompleted, 0, kT0 + 9000, 9000}},
       {kNo, kNo, 2500, 2000}},
      {"the last split missed",
       3,
       {over(0, kT0), over(1, kT0 + 2000), over(2, kT0 + 4500), over(0, kT0 + 9000)},
       {{Outcome::SessionStarted, 0, kT0, 0},
        {Outcome::SplitCrossed, 1, kT0 + 2000, 2000},
        {Outcome::SplitCrossed, 2, kT0 + 4500, 2500},
        {Outcome::LapCompleted, 0, kT0 + 9000, 9000}},
       {2000, 2500, kNo, kNo}},
      {"a split before the first finish crossing counts for nothing",
       1,
       {over(1, kT0), over(0, kT0 + 2000), over(1, kT0 + 5000)},
       {{Outcome::SessionStarted, 0, kT0 + 2000, 0}, {Outcome::SplitCrossed, 1, kT0 + 5000, 3000}},
       {kNo, kNo, kNo, kNo}},
      {"a finish crossing 2.99 s after the start is ignored and the lap goes on",
       0,
       {over(0, kT0), over(0, kT0 + 299), over(0, kT0 + 9000)},
       {{Outcome::SessionStarted, 0, kT0, 0},
        {Outcome::LapTooShort, 0, kT0 + 299, 299},
        {Outcome::LapCompleted, 0, kT0 + 9000, 9000}},
       {kNo, kNo, kNo, kNo}},
      {"3.00 s after the start completes a lap of 300",
       0,
       {over(0, kT0), over(0, kT0 + 300)},
       {{Outcome::SessionStarted, 0, kT0, 0}, {Outcome::LapCompleted, 0, kT0 + 300, 300}},
       {kNo, kNo, kNo, kNo}},
      {"a split 4.99 s after the lap start is ignored",
       1,
       {over(0, kT0), over(1, kT0 + 499), over(0, kT0 + 9000)},
       {{Outcome::SessionStarted, 0, kT0, 0},
        {Outcome::SplitTooSoon, 1, kT0 + 499, 499},
        {Outcome::LapCompleted, 0, kT0 + 9000, 9000}},
       {kNo, kNo, kNo, kNo}},
      {"a split 5.00 s after the lap start is kept",
       1,
       {over(0, kT0), over(1, kT0 + 500)},
       {{Outcome::SessionStarted, 0, kT0, 0}, {Outcome::SplitCrossed, 1, kT0 + 500, 500}},
       {kNo, kNo, kNo, kNo}},
      {"a lap across midnight UTC, its finish fixes on both sides of it",
       1,
       {over(0, 8634000), over(1, 8638000), over(0, 0)},
       {{Outcome::SessionStarted, 0, 8634000, 0},
        {Outcome::SplitCrossed, 1, 8638000, 4000},
        {Outcome::LapCompleted, 0, 0, 6000}},
       {4000, 2000, kNo, kNo}},
      // 23:07:06.824 then 23:07:06.817, once made a crossing near 11:38 and a
      // lap of 12 hours.
      {"fix times stepping back by 7 ms on the crossing fixes",
       0,
       {{kLineX[0], 8322682, 4, -3}, {kLineX[0], 8322682 + 9000, 6, -2}},
       {{Outcome::SessionStarted, 0, 8322682, 0}, {Outcome::LapCompleted, 0, 8322682 + 9000, 9000}},
       {kNo, kNo, kNo, kNo}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one fixture, so a lap left running by one would be continued by the next.
    timer = LapTimer();
    events.clear();
    timer.setCircuit(circuit(c.splits));
    ride(c.passes);
    ASSERT_EQ(events.size(), c.events.size());
    std::array<std::int32_t, 4> sectors{kNo, kNo, kNo, kNo};
    for (std::size_t i = 0; i < events.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(events[i].outcome, c.events[i].outcome);
      EXPECT_EQ(events[i].line, c.events[i].line);
      EXPECT_EQ(events[i].time, c.events[i].time);
      EXPECT_EQ(events[i].interval, c.events[i].interval);
      if (events[i].outcome == Outcome::LapCompleted) sectors = events[i].sectors;
    }
    EXPECT_EQ(sectors, c.lastLapSectors);
  }
}

// The number is the split looked for next; 0 means none, as before the first finish crossing,
// after the last split set or without splits. A split under 500 is ignored, but one beyond the
// expected split still moves the expectation: split 2 at 120 leaves it at 2. A finish at 290,
// under the limit of 300, sets it back to 1.
TEST_F(LapTimerTest, TheSplitExpectedNextFollowsTheLinesSet) {
  struct Case {
    const char* what;
    int splits;
    std::vector<Pass> passes;
    int expected;
  } cases[] = {
      {"before any finish crossing", 3, {}, 0},
      {"after the start", 3, {over(0, kT0)}, 1},
      {"after split 1", 3, {over(0, kT0), over(1, kT0 + 2000)}, 2},
      {"after split 3", 3, {over(0, kT0), over(1, kT0 + 2000), over(2, kT0 + 4000), over(3, kT0 + 6000)}, 0},
      {"after split 2, the last line set", 2, {over(0, kT0), over(1, kT0 + 2000), over(2, kT0 + 4000)}, 0},
      {"without split lines", 0, {over(0, kT0)}, 0},
      {"a split ignored as too soon stays expected", 3, {over(0, kT0), over(1, kT0 + 400)}, 1},
      {"split 2 found past split 1 but too soon: split 2 is expected",
       3,
       {over(0, kT0), over(2, kT0 + 120)},
       2},
      {"a finish ignored as too short expects split 1 again",
       3,
       {over(0, kT0), over(2, kT0 + 120), over(0, kT0 + 290)},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    timer = LapTimer();
    timer.setCircuit(circuit(c.splits));
    ride(c.passes);
    EXPECT_EQ(timer.expectedSplit(), c.expected);
    EXPECT_EQ(timer.splitCount(), c.splits);
  }
}

TEST_F(LapTimerTest, ACrossingMarksTheThreeFixesUsedForTheLinesOnly) {
  timer.setCircuit(circuit(0));
  // The next two fixes lie at x -50 and 50, 50 ms either side of kT0, so the line at 0 is crossed
  // at kT0; this one fills the window from far away.
  fix(std::int64_t{kT0} * 10 - 1000, kAway);
  fix(std::int64_t{kT0} * 10 - 50, -50);
  fix(std::int64_t{kT0} * 10 + 50, 50);
  ASSERT_EQ(events.size(), 1u);
  for (const GPS_RMC* f : {timer.oldestFix(), timer.previousFix(), timer.lastFix()}) {
    // Status V keeps a fix out of the line test, while status B still offers it to the
    // checkpoints, which may lie just behind the finish.
    EXPECT_EQ(f->getStatus(), 'V');
    EXPECT_EQ(f->getStatusB(), 'A');
  }
  // The oldest fix and this one span the line too: without the marking they
  // would report the crossing again.
  fix(std::int64_t{kT0} * 10 + 150, 150);
  EXPECT_EQ(events.size(), 1u);
}

TEST_F(LapTimerTest, TheWindowKeepsTheLastThreeValidFixes) {
  timer.setCircuit(circuit(0));
  // A fix that is not valid is refused and does not shift the window: the RMC with status V
  // between 2000 and 3000 leaves no trace in the three times at the end.
  EXPECT_FALSE(timer.addFix(std::make_unique<GPS_RMC>()));
  EXPECT_EQ(timer.lastFix(), nullptr);
  fix(1000, kAway);
  fix(2000, kAway + 1);
  EXPECT_EQ(timer.oldestFix(), nullptr);
  EXPECT_EQ(timer.previousFix()->getTime(), timeOfDay(1000));
  EXPECT_FALSE(timer.addFix(std::make_unique<GPS_RMC>("$GPRMC,100003.000,V,,,,,,,070324,,,N*41")));
  fix(3000, kAway + 2);
  fix(4000, kAway + 3);
  EXPECT_EQ(timer.oldestFix()->getTime(), timeOfDay(2000));
  EXPECT_EQ(timer.previousFix()->getTime(), timeOfDay(3000));
  EXPECT_EQ(timer.lastFix()->getTime(), timeOfDay(4000));
}

TEST_F(LapTimerTest, CheckpointsTakeTheirTimeIntoTheLap) {
  constexpr std::int32_t kRun = 50000;  // a stretch of close checkpoints
  struct Case {
    const char* what;
    std::vector<std::int32_t> checkpointsX;
    std::vector<Pass> passes;  // after the pass that starts the lap
    bool workedAtStart;        // what the checkpoint test of the fix that starts the lap answers
    // Times from the lap start, one per checkpoint. Around a crossing the ride covers 1 unit per
    // millisecond, so a checkpoint at 20 gets 20 ms, that is 2, and those in the run, 10 apart,
    // get 996 to 1000.
    std::vector<std::int32_t> times;
    std::size_t next;
  } cases[] = {
      {"one missed is passed over",
       {40000, 60000, 70000},
       {{40000, kT0 + 1000}, {70000, kT0 + 3000}},
       true,
       {1000, kNo, 3000},
       3},
      {"on the fixes that started the lap", {20}, {}, true, {2}, 1},
      {"one crossed at the lap start is not taken", {0, 40000}, {}, false, {kNo, kNo}, 0},
      {"a run on one fix moves the next one three places past the first",
       {kRun - 40, kRun - 30, kRun - 20, kRun - 10, kRun, kRun + 10},
       {{kRun, kT0 + 1000}},
       true,
       {996, 997, 998, 999, 1000, kNo},
       4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    timer = LapTimer();
    events.clear();
    timer.setCircuit(circuit(0));
    const std::int64_t ms = std::int64_t{kT0} * 10;
    // The fix that starts the lap is fed by hand further down, not through fix(), because the
    // checkpoints have to be set between its timeLines and its timeCheckpoints.
    fix(ms - 1000, kAway);
    fix(ms - 50, -50);
    std::vector<TrackLine> lines;
    for (std::int32_t x : c.checkpointsX) lines.push_back(lineAt(x));
    // The lap's checkpoints are laid when its start is found, before the
    // checkpoint test of that fix.
    ASSERT_TRUE(timer.addFix(fixAt(ms + 50, 50)));
    ASSERT_EQ(timer.timeLines().outcome, Outcome::SessionStarted);
    timer.setCheckpoints(lines);
    EXPECT_EQ(timer.timeCheckpoints(), c.workedAtStart);
    for (const Pass& p : c.passes) {
      // The two fixes around the checkpoint are 100 ms and 100 units apart, so the crossing falls
      // on p.time.
      const std::int64_t at = std::int64_t{p.time} * 10;
      fix(at - 1000, kAway);
      fix(at - 50, p.x - 50);
      fix(at + 50, p.x + 50);
    }
    EXPECT_EQ(timer.checkpointTimes(), c.times);
    EXPECT_EQ(timer.nextCheckpoint(), c.next);
  }
}

TEST_F(LapTimerTest, WithATransponderTheLinesAreReportedAndThreeSplitsCount) {
  timer.setCircuit(circuit(0));
  timer.setTransponder(true);
  // Passes over the finish in the fixes no longer count; the session starts only with a call of
  // finish().
  ride(over(0, kT0 - 5000));
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(timer.splitCount(), 3);
  // A split reported before any finish has no lap to belong to.
  EXPECT_EQ(timer.split(1, kT0 - 1000).outcome, Outcome::None);

  struct Step {
    int line;
    std::int32_t time;
    Expected expected;
  } steps[] = {
      {0, kT0, {Outcome::SessionStarted, 0, kT0, 0}},
      {1, kT0 + 2000, {Outcome::SplitCrossed, 1, kT0 + 2000, 2000}},
      {2, kT0 + 4500, {Outcome::SplitCrossed, 2, kT0 + 4500, 2500}},
      {3, kT0 + 7000, {Outcome::SplitCrossed, 3, kT0 + 7000, 2500}},
      {0, kT0 + 9000, {Outcome::LapCompleted, 0, kT0 + 9000, 9000}},
  };
  LapTimer::Event last;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.time);
    last = s.line == 0 ? timer.finish(s.time) : timer.split(s.line, s.time);
    EXPECT_EQ(last.outcome, s.expected.outcome);
    EXPECT_EQ(last.line, s.expected.line);
    EXPECT_EQ(last.time, s.expected.time);
    EXPECT_EQ(last.interval, s.expected.interval);
  }
  EXPECT_EQ(last.sectors, (std::array<std::int32_t, 4>{2000, 2500, 2500, 2000}));
}

TEST_F(LapTimerTest, AfterTheSessionEndsTheNextFinishStartsOneAgain) {
  timer.setCircuit(circuit(1));
  ride({over(0, kT0), over(1, kT0 + 2000)});
  timer.endSession();
  // Ending the session clears the lap and its split crossings but not the circuit, so later passes
  // are still detected. Here -1 stands for a split not crossed.
  EXPECT_FALSE(timer.lapRunning());
  EXPECT_EQ(timer.lapStart(), 0);
  EXPECT_EQ(timer.expectedSplit(), 0);
  EXPECT_EQ(timer.splitCrossing(1), -1);
  events.clear();
  // The split comes before a finish and counts for nothing; the finish 9000 after the old start
  // opens a session instead of completing that lap.
  ride({over(1, kT0 + 6000), over(0, kT0 + 9000)});
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].outcome, Outcome::SessionStarted);
  EXPECT_EQ(timer.lapStart(), kT0 + 9000);
  EXPECT_EQ(timer.expectedSplit(), 1);
}

}  // namespace
