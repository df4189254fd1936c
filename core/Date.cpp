/*
 * Stores a date as one count of days since 1 January 1970 and derives day, month and year from it
 * on demand. set and parse check the calendar and convert through daysFromCivil; civil is the
 * inverse that the getters and toString use. Stepping is therefore plain integer arithmetic, and
 * month ends and leap days need no special case. Clock time enters through fromClock, which keeps
 * the local day and drops the time of day.
 */
#include "core/Date.h"

#include <climits>
#include <cstdio>
#include <stdexcept>

#include "core/FixedColumns.h"
#include "core/Time.h"

namespace {

constexpr std::int64_t kMsPerDay = 86400000;

// Days since 1 January 1970 of a day of the proleptic Gregorian calendar.
std::int64_t daysFromCivil(std::int64_t year, int month, int day) {
  year -= month <= 2 ? 1 : 0;
  // Subtracting 399 makes the truncating division round down for negative years: -1 gives era -1,
  // not 0.
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const std::int64_t yearOfEra = year - era * 400;
  // Years are counted from March, which puts the leap day last. April is month 1 here: (153 + 2) /
  // 5 = 31, the days of March before it.
  const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

// Rounds towards minus infinity, so one millisecond before 1970 falls on day -1 and not on day 0.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

std::int64_t floorMod(std::int64_t a, std::int64_t b) { return a - floorDiv(a, b) * b; }

std::invalid_argument notADate(const std::string& text) {
  return std::invalid_argument("'" + text + "' non sembra essere una data valida");
}

}  // namespace

Date::Date() : Date(fromClock(systemClockMs())) {}

Date::Date(int day, int month, int year) { set(day, month, year); }

Date Date::fromClock(std::int64_t systemMs) { return Date(floorDiv(localClockMs(systemMs), kMsPerDay)); }

bool Date::isLeapYear(int year) {
  if (year % 400 == 0) return true;
  if (year % 100 == 0) return false;
  return year % 4 == 0;
}

int Date::daysInMonth(int month, int year) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

bool Date::isValid(int day, int month, int year) {
  return month >= 1 && month <= 12 && day >= 1 && day <= daysInMonth(month, year);
}

void Date::set(int day, int month, int year) {
  // The check comes before the assignment, so a refused date leaves the object unchanged.
  if (!isValid(day, month, year)) throw std::invalid_argument("invalid date");
  days_ = daysFromCivil(year, month, day);
}

std::optional<Date> Date::parse(const std::string& text, int code) {
  struct Layout {
    Column day, month, year;
    unsigned century;  // added to the year
  };
  // The index is the code, and codes 0 to 5 match those of toString. Two-digit years land in 2000
  // to 2099, so 1999 written with code 0 reads back as 2099.
  static const Layout kLayouts[] = {
      {{0, 2}, {2, 2}, {4, 2}, 2000}, {{0, 2}, {2, 2}, {4, 4}, 0}, {{2, 2}, {0, 2}, {4, 2}, 2000},
      {{2, 2}, {0, 2}, {4, 4}, 0},    {{0, 2}, {3, 2}, {6, 4}, 0}, {{3, 2}, {0, 2}, {6, 4}, 0},
  };
  if (code < 0 || code > 5) throw notADate(text);
  const Layout& layout = kLayouts[code];
  std::optional<std::vector<unsigned>> fields;
  try {
    fields = readColumns(text, {layout.day, layout.month, layout.year});
  } catch (const std::out_of_range&) {
    throw notADate(text);
  }
  if (!fields) return std::nullopt;
  const unsigned day = (*fields)[0], month = (*fields)[1];
  // In 64 bits: a field such as "-1" reads as a huge number, never as a wrapped year.
  const std::uint64_t year = std::uint64_t{(*fields)[2]} + layout.century;
  // These limits make the casts to int below safe; isValid then refuses days such as 31 April.
  if (day > 31 || month > 12 || year > INT_MAX) throw notADate(text);
  if (!isValid(static_cast<int>(day), static_cast<int>(month), static_cast<int>(year))) throw notADate(text);
  return Date(static_cast<int>(day), static_cast<int>(month), static_cast<int>(year));
}

Date::Civil Date::civil() const {
  const std::int64_t z = days_ + 719468;
  const std::int64_t era = floorDiv(z, 146097);
  const std::int64_t dayOfEra = z - era * 146097;
  // Removes the leap days so that dividing by 365 gives the year. On the era's last day, 146096 -
  // 100 + 4 - 1 = 145999, which gives 399 and not 400.
  const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const std::int64_t shifted = (5 * dayOfYear + 2) / 153;
  const int day = static_cast<int>(dayOfYear - (153 * shifted + 2) / 5 + 1);
  // Months 10 and 11 of the March-based year are January and February, which belong to the next
  // calendar year. Day 11016 gives month 11, hence 29 February 2000.
  const int month = static_cast<int>(shifted < 10 ? shifted + 3 : shifted - 9);
  return {yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

int Date::day() const { return civil().day; }
int Date::month() const { return civil().month; }
int Date::year() const { return static_cast<int>(civil().year); }

Date& Date::operator++() {
  ++days_;
  return *this;
}

Date& Date::operator--() {
  --days_;
  return *this;
}

Date Date::operator++(int) {
  const Date previous = *this;
  ++days_;
  return previous;
}

Date Date::operator--(int) {
  const Date previous = *this;
  --days_;
  return previous;
}

void Date::addDays(int days) { days_ += days; }

std::string Date::toString(int code) const {
  enum Field { kDay, kMonth, kYear, kShortYear, kYearFrom2000 };
  struct Format {
    const char* pattern;
    Field first, second, third;
  };
  static const Format kFormats[] = {
      {"%02lld%02lld%02lld", kDay, kMonth, kShortYear}, {"%02lld%02lld%04lld", kDay, kMonth, kYear},
      {"%02lld%02lld%02lld", kMonth, kDay, kShortYear}, {"%02lld%02lld%04lld", kMonth, kDay, kYear},
      {"%02lld/%02lld/%04lld", kDay, kMonth, kYear},    {"%02lld/%02lld/%04lld", kMonth, kDay, kYear},
      {"%04lld/%02lld/%02lld", kYear, kMonth, kDay},    {"%02lld/%02lld/%02lld", kDay, kMonth, kYearFrom2000},
      {"%04lld%02lld%02lld", kYear, kMonth, kDay},
  };
  if (code < 0 || code > 8) return "010103";
  const Civil c = civil();
  // The order must follow the Field enum, which indexes this array. The two short years differ
  // outside 2000 to 2099: 2105 gives 5 by remainder and 105 by subtraction.
  const long long values[] = {c.day, c.month, c.year, floorMod(c.year, 100), c.year - 2000};
  const Format& format = kFormats[code];
  char text[80];
  std::snprintf(text, sizeof text, format.pattern, values[format.first], values[format.second],
                values[format.third]);
  return text;
}
