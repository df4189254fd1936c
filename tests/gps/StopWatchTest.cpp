/*
 * Checks the lap stopwatch against a clock the test sets by hand. restart fixes the instant
 * counted from, while start and stop only decide whether elapsed shows the count or zero; readings
 * are held between zero and nine minutes.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "gps/StopWatch.h"

namespace {

constexpr std::int64_t kDayMs = 86400000;

class StopWatchTest : public ::testing::Test {
 protected:
  // The clock reads the fixture's now at each call, so a test moves time simply by changing that
  // field.
  StopWatch watch{[this] { return now; }};
  std::int64_t now = 36000000;
};

TEST_F(StopWatchTest, ReadsZeroUntilStarted) {
  now += 3600000;
  EXPECT_EQ(watch.elapsed(), Time());
}

TEST_F(StopWatchTest, TimeSinceTheLastRestartCappedAtNineMinutes) {
  watch.restart();
  watch.start();
  now += 2500;
  EXPECT_EQ(watch.elapsed(), Time(0, 0, 2, 500));
  // 2500 + 537499 = 539999 ms, one short of the nine minute cap at 540000.
  now += 537499;
  EXPECT_EQ(watch.elapsed(), Time(0, 8, 59, 999));
  now += 1;
  EXPECT_EQ(watch.elapsed(), Time(0, 9, 0, 0));
  now += 3600000;
  EXPECT_EQ(watch.elapsed(), Time(0, 9, 0, 0));
}

TEST_F(StopWatchTest, StopFreezesNothing) {
  watch.restart();
  watch.start();
  now += 5000;
  watch.stop();
  EXPECT_EQ(watch.elapsed(), Time());
  now += 5000;
  watch.start();
  // Counting goes on while stopped: 5000 ms before stop and 5000 after it give 10 seconds since
  // restart.
  EXPECT_EQ(watch.elapsed(), Time(0, 0, 10, 0));
}

// The clock counts on from its start, past any day: nothing wraps at 24 h.
TEST_F(StopWatchTest, ALapAcrossADayOfTheClockGoesOnCounting) {
  now = kDayMs - 120000;
  watch.restart();
  watch.start();
  now = kDayMs + 90250;
  EXPECT_EQ(watch.elapsed(), Time(0, 3, 30, 250));
  // 120000 ms before the day's end plus 420000 after it is 540000, exactly the cap.
  now = kDayMs + 420000;
  EXPECT_EQ(watch.elapsed(), Time(0, 9, 0, 0));
}

// The negative difference must read as zero and not run into the cap, and it must leave the start
// untouched, so that the count is right again once the clock passes it.
TEST_F(StopWatchTest, AReadingBeforeTheStartReadsNoTimeNotNineMinutes) {
  watch.restart();
  watch.start();
  const std::int64_t start = now;
  struct Case {
    const char* what;
    std::int64_t now;
    Time expected;
  } cases[] = {
      {"10 ms before", start - 10, Time()},
      {"an hour before", start - 3600000, Time()},
      {"past the start again", start + 1500, Time(0, 0, 1, 500)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    now = c.now;
    EXPECT_EQ(watch.elapsed(), c.expected);
  }
}

}  // namespace
