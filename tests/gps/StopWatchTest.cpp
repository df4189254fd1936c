#include <gtest/gtest.h>

#include <QTime>

#include "gps/StopWatch.h"

namespace {

class StopWatchTest : public ::testing::Test {
 protected:
  StopWatch watch{[this] { return now; }};
  QTime now{10, 0, 0, 0};
};

TEST_F(StopWatchTest, ReadsZeroUntilStarted) {
  now = now.addSecs(3600);
  EXPECT_EQ(watch.elapsed(), Time());
}

TEST_F(StopWatchTest, TimeSinceTheLastRestartCappedAtNineMinutes) {
  watch.restart();
  watch.start();
  now = now.addMSecs(2500);
  EXPECT_EQ(watch.elapsed(), Time(0, 0, 2, 500));
  now = now.addMSecs(537499);
  EXPECT_EQ(watch.elapsed(), Time(0, 8, 59, 999));
  now = now.addMSecs(1);
  EXPECT_EQ(watch.elapsed(), Time(0, 9, 0, 0));
  now = now.addSecs(3600);
  EXPECT_EQ(watch.elapsed(), Time(0, 9, 0, 0));
}

TEST_F(StopWatchTest, StopFreezesNothing) {
  watch.restart();
  watch.start();
  now = now.addSecs(5);
  watch.stop();
  EXPECT_EQ(watch.elapsed(), Time());
  now = now.addSecs(5);
  watch.start();
  EXPECT_EQ(watch.elapsed(), Time(0, 0, 10, 0));
}

TEST_F(StopWatchTest, ALapAcrossMidnightGoesOnCounting) {
  now = QTime(23, 58, 0, 0);
  watch.restart();
  watch.start();
  now = QTime(0, 1, 30, 250);
  EXPECT_EQ(watch.elapsed(), Time(0, 3, 30, 250));
  now = QTime(0, 7, 0, 0);
  EXPECT_EQ(watch.elapsed(), Time(0, 9, 0, 0));
}

TEST_F(StopWatchTest, AClockSetBackALittleReadsNoTimeNotNineMinutes) {
  watch.restart();
  watch.start();
  struct Case {
    const char* what;
    QTime now;
    Time expected;
  } cases[] = {
      {"10 ms back", QTime(9, 59, 59, 990), Time()},
      {"an hour back", QTime(9, 0, 0, 0), Time()},
      {"past the start again", QTime(10, 0, 1, 500), Time(0, 0, 1, 500)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    now = c.now;
    EXPECT_EQ(watch.elapsed(), c.expected);
  }
}

}  // namespace
