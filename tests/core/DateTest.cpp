/*
 * Covers calendar days: which are valid, how they are written and read by numeric layout code, how
 * they step across months and years, and which day a clock reading falls on. Layout codes 0 to 5
 * work in both directions, while 6 to 8 are checked for writing, and parsing with 6 is refused.
 * The clock tests depend on two globals, the fuso in opzioniSettings and gpsClockOffsetMs, which
 * must be set before Date::fromClock() is called.
 */
#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>
#include <string>

#include "core/Date.h"
#include "core/OpzioniSettings.h"
#include "core/Time.h"
#include "tests/core/LocalClockTest.h"
#include "tests/core/ParseOutcome.h"

namespace {

class DateTest : public LocalClockTest {};

void expectDay(const Date& date, int day, int month, int year) {
  EXPECT_EQ(date.day(), day);
  EXPECT_EQ(date.month(), month);
  EXPECT_EQ(date.year(), year);
}

TEST_F(DateTest, ValidDays) {
  // The century years show the full leap rule: 2000 divides by 400 and has a 29 February, 1900
  // divides only by 100 and has none.
  const struct {
    int day, month, year;
    bool valid;
  } cases[] = {
      {29, 2, 2024, true},  {29, 2, 2000, true},  {29, 2, 2023, false}, {29, 2, 1900, false},
      {28, 2, 2023, true},  {31, 4, 2024, false}, {30, 4, 2024, true},  {0, 1, 2024, false},
      {1, 13, 2024, false}, {1, 0, 2024, false},  {32, 1, 2024, false}, {31, 12, 2099, true},
      {-1, 1, 2024, false}, {1, -1, 2024, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.day) + "/" + std::to_string(c.month) + "/" + std::to_string(c.year));
    EXPECT_EQ(Date::isValid(c.day, c.month, c.year), c.valid);
    if (c.valid) {
      expectDay(Date(c.day, c.month, c.year), c.day, c.month, c.year);
    } else {
      // Starts from a known day because a refused set() must throw and leave the date as it was,
      // which the comparison after the catch checks.
      Date date(1, 1, 2020);
      try {
        date.set(c.day, c.month, c.year);
        ADD_FAILURE() << "accepted";
      } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "invalid date");
      }
      EXPECT_EQ(date, Date(1, 1, 2020));
    }
  }
  EXPECT_EQ(Date::daysInMonth(2, 2024), 29);
  // A month outside 1 to 12 has 0 days instead of raising an error.
  EXPECT_EQ(Date::daysInMonth(13, 2024), 0);
  EXPECT_EQ(Date::daysInMonth(0, 2024), 0);
}

TEST_F(DateTest, EveryFormatCode) {
  const Date date(7, 3, 2024);
  // The position in the array is the layout code. Day 7 and month 3 differ, so swapped fields
  // would show.
  const char* const expected[] = {"070324",     "07032024",   "030724",   "03072024", "07/03/2024",
                                  "03/07/2024", "2024/03/07", "07/03/24", "20240307"};
  for (int code = 0; code <= 8; ++code) {
    SCOPED_TRACE(code);
    EXPECT_EQ(date.toString(code), expected[code]);
  }
  // An unknown code yields this fixed text whatever the date is.
  for (int code : {9, -1, 100}) EXPECT_EQ(date.toString(code), "010103");
}

struct ParseCase {
  const char* text;
  int code;
  // Day, month and year count only when the outcome is Parsed::Value.
  Parsed outcome;
  int day, month, year;
};

TEST_F(DateTest, ParseByLayout) {
  // Two-digit years are taken as 2000 plus the number, so 99 is 2099. Characters after the layout
  // are ignored and the separators may differ from the slash. A text that ends just where the year
  // would start, as 0703 does, counts as no number, while the shorter 070 throws.
  const ParseCase cases[] = {
      {"070324", 0, Parsed::Value, 7, 3, 2024},
      {"070324*6A", 0, Parsed::Value, 7, 3, 2024},
      {"010199", 0, Parsed::Value, 1, 1, 2099},
      {"07032024", 1, Parsed::Value, 7, 3, 2024},
      {"030724", 2, Parsed::Value, 7, 3, 2024},
      {"03072024", 3, Parsed::Value, 7, 3, 2024},
      {"07/03/2024", 4, Parsed::Value, 7, 3, 2024},
      {"07-03-2024", 4, Parsed::Value, 7, 3, 2024},
      {"03/07/2024", 5, Parsed::Value, 7, 3, 2024},
      {"01072045", 1, Parsed::Value, 1, 7, 2045},
      {"290223", 0, Parsed::Throws, 0, 0, 0},
      {"290224", 0, Parsed::Value, 29, 2, 2024},
      {"310424", 0, Parsed::Throws, 0, 0, 0},
      {"001324", 0, Parsed::Throws, 0, 0, 0},
      {"070", 0, Parsed::Throws, 0, 0, 0},
      {"", 1, Parsed::Throws, 0, 0, 0},
      {"07/03", 4, Parsed::Throws, 0, 0, 0},
      // "-1" reads as a huge number, never as the year 1999.
      {"0703-1", 0, Parsed::Throws, 0, 0, 0},
      {"07-124", 0, Parsed::Throws, 0, 0, 0},
      {"070324", 6, Parsed::Throws, 0, 0, 0},
      {"0703", 0, Parsed::NoNumber, 0, 0, 0},
      {"07ab24", 0, Parsed::NoNumber, 0, 0, 0},
      {"ab0324", 1, Parsed::NoNumber, 0, 0, 0},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " code " + std::to_string(c.code));
    expectParsed(&Date::parse, c.text, c.code, c.outcome, " non sembra essere una data valida",
                 [&](const Date& date) { expectDay(date, c.day, c.month, c.year); });
  }
}

TEST_F(DateTest, TextsReadBack) {
  // The days stay within 2000 to 2099 because code 0 keeps only two digits of the year. 19 January
  // 2038 is the day a signed 32-bit count of seconds runs out.
  for (const Date& date : {Date(7, 3, 2024), Date(1, 7, 2024), Date(31, 12, 2037), Date(19, 1, 2038),
                           Date(29, 2, 2096), Date(1, 1, 2000)}) {
    SCOPED_TRACE(date.toString(4));
    EXPECT_EQ(Date::parse(date.toString(0), 0), date);
    EXPECT_EQ(Date::parse(date.toString(1), 1), date);
    EXPECT_EQ(Date::parse(date.toString(4), 4), date);
    EXPECT_EQ(Date::parse(date.toString(5), 5), date);
  }
}

TEST_F(DateTest, DayArithmeticCrossesMonthsAndYears) {
  Date date(31, 12, 2023);
  ++date;
  expectDay(date, 1, 1, 2024);
  // The postfix forms return the day before the step, so the result and the variable are checked
  // separately.
  expectDay(date--, 1, 1, 2024);
  expectDay(date, 31, 12, 2023);
  expectDay(date++, 31, 12, 2023);
  expectDay(date, 1, 1, 2024);
  --date;
  expectDay(date, 31, 12, 2023);

  Date march(1, 3, 2024);
  march.addDays(-1);
  expectDay(march, 29, 2, 2024);
  // From 29 February 2024, 365 days lead to 28 February 2025 and one more to 1 March.
  march.addDays(366);
  expectDay(march, 1, 3, 2025);
  Date late(18, 1, 2038);
  late.addDays(30);
  expectDay(late, 17, 2, 2038);
}

TEST_F(DateTest, Comparison) {
  EXPECT_LT(Date(7, 3, 2024), Date(8, 3, 2024));
  EXPECT_LE(Date(7, 3, 2024), Date(7, 3, 2024));
  // The year outranks month and day: 1 January 2025 is later although both its other numbers are
  // smaller.
  EXPECT_GT(Date(1, 1, 2025), Date(31, 12, 2024));
  EXPECT_GE(Date(1, 1, 2025), Date(1, 1, 2025));
  EXPECT_EQ(Date(7, 3, 2024), Date(7, 3, 2024));
  EXPECT_NE(Date(7, 3, 2024), Date(7, 3, 2023));
}

TEST_F(DateTest, TodayFollowsTheShiftedClockAroundMidnight) {
  // The local day comes from the clock plus fuso hours plus the offset in milliseconds: 23:30 UTC
  // on 7 March with fuso 1 is 00:30 on the 8th. A clock of -1 must round down to the last day of
  // 1969, not toward zero.
  const struct {
    int fuso;
    std::int64_t offset;
    std::int64_t clock;
    int day, month, year;
  } cases[] = {
      {1, 0, utcMs(2024, 3, 7, 23, 30, 0), 8, 3, 2024},
      {0, 0, utcMs(2024, 3, 7, 23, 30, 0), 7, 3, 2024},
      {1, 0, utcMs(2024, 3, 7, 22, 59, 59, 999), 7, 3, 2024},
      {1, 0, utcMs(2024, 3, 7, 23, 0, 0), 8, 3, 2024},
      {-1, 0, utcMs(2024, 3, 8, 0, 30, 0), 7, 3, 2024},
      {1, 0, utcMs(2024, 2, 28, 23, 30, 0), 29, 2, 2024},
      {2, 0, utcMs(2024, 12, 31, 22, 0, 0), 1, 1, 2025},
      {0, -3600000, utcMs(2024, 3, 8, 0, 30, 0), 7, 3, 2024},
      {0, 0, -1, 31, 12, 1969},
      {0, 0, utcMs(2040, 6, 15, 12, 0, 0), 15, 6, 2040},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.day) + "/" + std::to_string(c.month));
    opzioniSettings.setFuso(c.fuso);
    gpsClockOffsetMs = c.offset;
    expectDay(Date::fromClock(c.clock), c.day, c.month, c.year);
    // The date and the time of day follow one clock: just before the local
    // midnight of that day it is the day before.
    Date previous = Date::fromClock(c.clock);
    --previous;
    // Taking off the time of day lands on local midnight, and 1000 ms more on 23:59:59 of the day
    // before. At 00:30 local that is 1800000 + 1000 ms back.
    EXPECT_EQ(Date::fromClock(c.clock - Time::fromClock(c.clock).value() - 1000), previous);
  }
}

TEST_F(DateTest, TodayIsTheSystemClocksDay) {
  // Midnight may pass while the test runs, so today may match the day read before or the one read
  // after.
  const Date before = Date::fromClock(systemClockMs());
  const Date today;
  const Date after = Date::fromClock(systemClockMs());
  EXPECT_TRUE(today == before || today == after);
}

}  // namespace
