#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>

#include "core/OpzioniSettings.h"
#include "core/Time.h"
#include "tests/core/LocalClockTest.h"
#include "tests/core/ParseOutcome.h"

namespace {

class TimeTest : public LocalClockTest {};

TEST_F(TimeTest, EveryFormatCode) {
  opzioniSettings.setFuso(2);
  const Time t(13, 47, 52, 689);
  ASSERT_EQ(t.value(), 49672689u);
  const char* const expected[] = {
      "134752",   "134752.689",  "47:52.689", "4967268",  "13:47:52",   "47:52.68",
      "--------", "52.68",       "--------",  "13:47",    "154752.689", "15:47",
      "154752",   "00:47:52.68", "15:47.5",   "--------", "13:47.52",
  };
  for (int code = 0; code <= 16; ++code) {
    SCOPED_TRACE(code);
    EXPECT_EQ(t.toString(code), expected[code]);
  }
  for (int code : {17, 255, -1, 1000}) EXPECT_EQ(t.toString(code), "--------");
}

TEST_F(TimeTest, LapTimeFormatHidesTheNoTimeValueAndTwoHours) {
  const struct {
    Time time;
    const char* text;
  } cases[] = {
      {Time(0, 59, 59, 990), "--------"}, {Time(0, 59, 59, 0), "--------"},
      {Time(0, 59, 58, 0), "59:58.00"},   {Time(1, 2, 3, 450), "02:03.45"},
      {Time(1, 59, 59, 990), "59:59.99"}, {Time(2, 0, 0, 0), "--------"},
      {Time(0, 0, 5, 120), "00:05.12"},   {Time::fromHundredths(359900), "--------"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.time.toString(6), c.text);
  }
}

TEST_F(TimeTest, DurationsBeyondADayKeepTheirHours) {
  const Time longRun = Time::fromHundredths(9453000);
  EXPECT_EQ(longRun.value(), 94530000u);
  EXPECT_EQ(longRun.hours(), 26u);
  EXPECT_EQ(longRun.toString(4), "26:15:30");
  EXPECT_EQ(longRun.toString(0), "261530");
  EXPECT_EQ(Time::fromHundredths(36000000).toString(9), "100:00");
  EXPECT_EQ((Time(23, 0, 0) - Time(1, 0, 0)).toString(4), "22:00:00");
}

TEST_F(TimeTest, ComponentsAndHundredths) {
  const Time t = Time::fromHundredths(12345);
  EXPECT_EQ(t.value(), 123450u);
  EXPECT_EQ(t.toString(5), "02:03.45");
  const Time u(13, 47, 52, 689);
  EXPECT_EQ(u.hours(), 13u);
  EXPECT_EQ(u.minutes(), 47u);
  EXPECT_EQ(u.seconds(), 52u);
  EXPECT_EQ(u.milliseconds(), 689u);
  EXPECT_EQ(u.hundredths(), 4967268u);
}

TEST_F(TimeTest, LocalHourWrapsAroundMidnight) {
  const struct {
    int fuso;
    Time time;
    int code;
    const char* text;
  } cases[] = {
      {2, Time(23, 45, 38), 14, "01:45.3"},         {-3, Time(1, 10, 20), 11, "22:10"},
      {0, Time(23, 45, 38), 12, "234538"},          {1, Time(23, 0, 0), 12, "000000"},
      {1, Time(22, 59, 59, 999), 10, "235959.999"}, {-12, Time(0, 0, 0), 11, "12:00"},
      {12, Time(23, 59, 0), 11, "11:59"},           {-1, Time(0, 30, 0), 11, "23:30"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    opzioniSettings.setFuso(c.fuso);
    EXPECT_EQ(c.time.toString(c.code), c.text);
    // A zone given, as a recording frozen at its start gives it, wins.
    opzioniSettings.setFuso(c.fuso == 5 ? 6 : 5);
    EXPECT_EQ(c.time.toString(c.code, c.fuso), c.text);
  }
}

TEST_F(TimeTest, DifferenceWrapsModulo32Bits) {
  const Time d = Time(0, 0, 1) - Time(0, 0, 2);
  EXPECT_EQ(d.value(), 4294966296u);
  EXPECT_GT(d, Time(23, 59, 59, 999));
  EXPECT_EQ((Time(10, 0, 0) - Time(9, 58, 30, 500)).value(), 89500u);
}

TEST_F(TimeTest, SetRejectsOutOfRangeComponentsAndKeepsTheValue) {
  Time t(12, 0, 0);
  const unsigned bad[][4] = {{24, 0, 0, 0}, {23, 60, 0, 0}, {23, 59, 60, 0}, {23, 59, 59, 1000}};
  for (const auto& b : bad) {
    try {
      t.set(b[0], b[1], b[2], b[3]);
      ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ(e.what(), "invalid time");
    }
    EXPECT_EQ(t, Time(12, 0, 0));
  }
  t.set(23, 59, 59, 999);
  EXPECT_EQ(t.value(), 86399999u);
  EXPECT_THROW(Time(24, 0, 0), std::invalid_argument);
}

struct ParseCase {
  const char* text;
  int code;
  Parsed outcome;
  unsigned ms;
};

TEST_F(TimeTest, ParseByLayout) {
  const ParseCase cases[] = {
      {"135219.123", 8, Parsed::Value, 49939123},
      {"135219.123", 1, Parsed::Value, 49939123},
      {"135219.123456", 8, Parsed::Value, 49939123},
      // A receiver sending tenths or hundredths of a second.
      {"135219.5", 8, Parsed::Value, 49939500},
      {"135219.25", 8, Parsed::Value, 49939250},
      {"135219.05", 8, Parsed::Value, 49939050},
      {"135219.00", 8, Parsed::Value, 49939000},
      {"000000.000", 8, Parsed::Value, 0},
      {"235959.999", 8, Parsed::Value, 86399999},
      {"135219", 8, Parsed::Throws, 0},
      {"135219.", 8, Parsed::NoNumber, 0},
      {"245219.123", 8, Parsed::Throws, 0},
      {"135219.-12", 8, Parsed::Throws, 0},
      {"01:23.456", 2, Parsed::Value, 83456},
      {"59:59.000", 2, Parsed::Value, 3599000},
      {"01-23x456", 2, Parsed::Value, 83456},
      {"01:60.000", 2, Parsed::Throws, 0},
      {"01:23", 2, Parsed::Throws, 0},
      {"13:47:52", 4, Parsed::Value, 49672000},
      {"13-47-52", 4, Parsed::Value, 49672000},
      {"13:47", 4, Parsed::Throws, 0},
      {"134752", 0, Parsed::Value, 49672000},
      {"134752", 99, Parsed::Value, 49672000},
      {"253015", 0, Parsed::Throws, 0},
      {"-10000", 0, Parsed::Throws, 0},
      {"123", 0, Parsed::Throws, 0},
      {"", 0, Parsed::Throws, 0},
      {"1234", 0, Parsed::NoNumber, 0},
      {"13ab52", 0, Parsed::NoNumber, 0},
      {"4967268", 3, Parsed::Value, 49672680},
      {"429496729", 3, Parsed::Value, 4294967290u},
      {"429496730", 3, Parsed::Throws, 0},
      {"518400000", 3, Parsed::Throws, 0},
      {"x", 3, Parsed::NoNumber, 0},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " code " + std::to_string(c.code));
    expectParsed(&Time::parse, c.text, c.code, c.outcome, " non sembra essere un orario valido",
                 [&](const Time& t) { EXPECT_EQ(t.value(), c.ms); });
  }
}

TEST_F(TimeTest, NowShiftsTheClockByZoneAndGpsOffset) {
  opzioniSettings.setFuso(1);
  gpsClockOffsetMs = -90000;
  EXPECT_EQ(Time::fromClock(utcMs(2024, 3, 7, 10, 0, 0)), Time(10, 58, 30));
  gpsClockOffsetMs = 0;
  // Whole seconds only.
  EXPECT_EQ(Time::fromClock(utcMs(2024, 3, 7, 10, 0, 0, 750)), Time(11, 0, 0));
}

TEST_F(TimeTest, NowRollsOverMidnight) {
  const struct {
    int fuso;
    std::int64_t offset;
    std::int64_t clock;
    Time expected;
  } cases[] = {
      {1, 0, utcMs(2024, 3, 7, 23, 30, 0), Time(0, 30, 0)},
      {1, 0, utcMs(2024, 3, 7, 22, 59, 59, 999), Time(23, 59, 59)},
      {-3, 0, utcMs(2024, 3, 8, 0, 30, 0), Time(21, 30, 0)},
      {0, 25 * 3600000LL, utcMs(2024, 3, 7, 12, 0, 0), Time(13, 0, 0)},
      {0, 0, -1, Time(23, 59, 59)},
      {12, 0, utcMs(2024, 7, 1, 12, 0, 0), Time(0, 0, 0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected.toString(4));
    opzioniSettings.setFuso(c.fuso);
    gpsClockOffsetMs = c.offset;
    EXPECT_EQ(Time::fromClock(c.clock), c.expected);
  }
}

TEST_F(TimeTest, AbsurdGpsOffsetsStayATimeOfDay) {
  for (std::int64_t offset :
       {std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::min()}) {
    gpsClockOffsetMs = offset;
    EXPECT_LT(Time::fromClock(utcMs(2024, 3, 7, 10, 0, 0)).value(), 86400000u);
    EXPECT_LT(Time::now().value(), 86400000u);
  }
}

TEST_F(TimeTest, NowIsTheSystemClockInWholeSeconds) {
  opzioniSettings.setFuso(0);
  const Time before = Time::fromClock(systemClockMs());
  const Time now = Time::now();
  const Time after = Time::fromClock(systemClockMs());
  EXPECT_EQ(now.milliseconds(), 0u);
  EXPECT_TRUE(now == before || now == after);
}

TEST_F(TimeTest, PrintWritesMilliseconds) {
  std::ostringstream out;
  Time(1, 2, 3, 4).print(out);
  EXPECT_EQ(out.str(), "01:02:03.004");
}

}  // namespace
