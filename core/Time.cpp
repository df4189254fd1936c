/*
 * Turns clock readings and format-coded text into a Time, and prints a Time back by format code. A
 * clock reading gets the time zone and the GPS offset in localClockMs, then fromClock folds it
 * into one day. Text is cut into fixed columns by parse, range-checked and converted to
 * milliseconds. Since now() already includes the time zone, the toString codes that shift the hour
 * suit a Time that is still in UTC.
 */
#include "core/Time.h"

#include <cctype>
#include <chrono>
#include <cstdio>
#include <limits>
#include <stdexcept>

#include "core/FixedColumns.h"
#include "core/OpzioniSettings.h"

// Zero until the first write, so earlier clock readings carry the time zone alone.
std::atomic<std::int64_t> gpsClockOffsetMs{0};

namespace {

constexpr std::int64_t kMsPerHour = 3600000;
constexpr std::int64_t kMsPerDay = 24 * kMsPerHour;
// The largest count of hundredths whose milliseconds fit the 32-bit value.
constexpr unsigned kMaxHundredths = std::numeric_limits<std::uint32_t>::max() / 10u;

// A sum can overflow only when both operands have the same sign, so the sign of b alone tells
// which limit to return.
std::int64_t saturatingAdd(std::int64_t a, std::int64_t b) {
  std::int64_t sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

std::invalid_argument notATime(const std::string& text) {
  return std::invalid_argument("'" + text + "' non sembra essere un orario valido");
}

// A fraction of one or two digits means tenths or hundredths of a second.
unsigned fractionToMs(unsigned number, const std::string& field) {
  // White space and a sign are skipped because the number was read past them too; only the digits
  // decide the scale. "5" gives 500 ms, "05" gives 50 and "050" also gives 50.
  std::size_t i = 0;
  while (i < field.size() && std::isspace(static_cast<unsigned char>(field[i]))) ++i;
  if (i < field.size() && (field[i] == '+' || field[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i + digits < field.size() && std::isdigit(static_cast<unsigned char>(field[i + digits]))) ++digits;
  if (number >= 1000u) return number;  // out of range either way
  if (digits == 1) return number * 100u;
  if (digits == 2) return number * 10u;
  return number;
}

// The hour shifted by the time zone, wrapped once into 0..23 for a time of day.
unsigned localHour(unsigned hours, int fuso) {
  long hour = static_cast<long>(hours);
  // Hour 2 with a shift of -5 becomes 26, then 21; hour 22 with a shift of 3 becomes 25, then 1.
  // One wrap is enough for an hour of 0..23 and a shift within -24..24.
  if (fuso < 0 && -fuso > hour) hour += 24;
  hour += fuso;
  if (hour > 23) hour -= 24;
  return static_cast<unsigned>(hour);
}

}  // namespace

std::int64_t systemClockMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// The steady clock has no fixed epoch, so only the difference between two readings means anything.
std::int64_t monotonicClockMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::int64_t localClockMs(std::int64_t systemMs) {
  // kMsPerHour is 64 bits wide, so the product is too. A zone of 2 and an offset of -500 give a
  // shift of 7199500.
  const std::int64_t shift = saturatingAdd(opzioniSettings.getFuso() * kMsPerHour, gpsClockOffsetMs.load());
  return saturatingAdd(systemMs, shift);
}

Time::Time(unsigned hours, unsigned minutes, unsigned seconds, unsigned milliseconds) {
  set(hours, minutes, seconds, milliseconds);
}

Time Time::fromHundredths(unsigned hundredths) {
  Time time;
  // Wraps modulo 2^32 above 429496729 hundredths, which is why parse compares with kMaxHundredths
  // before calling this.
  time.value_ = hundredths * 10u;
  return time;
}

bool Time::isValid(unsigned hours, unsigned minutes, unsigned seconds, unsigned milliseconds) {
  return hours <= 23 && minutes <= 59 && seconds <= 59 && milliseconds < 1000;
}

void Time::set(unsigned hours, unsigned minutes, unsigned seconds, unsigned milliseconds) {
  // The check comes before the assignment, so a refused time leaves the old value in place.
  if (!isValid(hours, minutes, seconds, milliseconds)) throw std::invalid_argument("invalid time");
  value_ = milliseconds + seconds * 1000u + minutes * 60000u + hours * 3600000u;
}

Time Time::now() { return fromClock(systemClockMs()); }

Time Time::fromClock(std::int64_t systemMs) {
  const std::int64_t local = localClockMs(systemMs);
  // The remainder of a negative number is negative, so a day is added and the remainder taken
  // again: -1 becomes 86399999, which the next step cuts to 23:59:59.
  const std::int64_t ofDay = (local % kMsPerDay + kMsPerDay) % kMsPerDay;
  Time time;
  time.value_ = static_cast<std::uint32_t>(ofDay - ofDay % 1000);
  return time;
}

std::optional<Time> Time::parse(const std::string& text, int code) {
  try {
    if (code == 3) {
      const std::optional<std::vector<unsigned>> count = readColumns(text, {{0, std::string::npos}});
      if (!count) return std::nullopt;
      // This exception is a std::invalid_argument, which the handler below does not catch, so it
      // reaches the caller unchanged.
      if ((*count)[0] > kMaxHundredths) throw notATime(text);
      return fromHundredths((*count)[0]);
    }
    // Hours, minutes, seconds and fraction; a layout without a field reads it as 0.
    Column hours{0, 2}, minutes{2, 2}, seconds{4, 2}, fraction{0, 0};
    switch (code) {
      case 8:
      case 1:
        // Position 6 holds the decimal point, so the fraction starts at 7.
        fraction = {7, 3};
        break;
      case 2:
        hours = {0, 0}, minutes = {0, 2}, seconds = {3, 2}, fraction = {6, 3};
        break;
      case 4:
        minutes = {3, 2}, seconds = {6, 2};
        break;
      default:
        break;
    }
    const std::optional<std::vector<unsigned>> fields =
        readColumns(text, {hours, minutes, seconds, fraction});
    if (!fields) return std::nullopt;
    // fractionToMs needs the field's text as well as its number, because "5" and "005" both read
    // as 5 but mean 500 ms and 5 ms.
    const unsigned ms = fraction.length == 0
                            ? 0
                            : fractionToMs((*fields)[3], text.substr(fraction.position, fraction.length));
    if (!isValid((*fields)[0], (*fields)[1], (*fields)[2], ms)) throw notATime(text);
    return Time((*fields)[0], (*fields)[1], (*fields)[2], ms);
  } catch (const std::out_of_range&) {
    throw notATime(text);
  }
}

Time Time::operator-(const Time& other) const {
  Time time;
  // 1000 minus 3000 gives 4294965296, which reads as hour 1193, so compare the two times first if
  // their order is not known.
  time.value_ = value_ - other.value_;
  return time;
}

std::string Time::toString(int code) const { return toString(code, opzioniSettings.getFuso()); }

std::string Time::toString(int code, int fuso) const {
  static const char kNoTime[] = "--------";
  const unsigned h = hours(), m = minutes(), s = seconds(), ms = milliseconds();
  char text[64];
  switch (code) {
    case 0:
      std::snprintf(text, sizeof text, "%02u%02u%02u", h, m, s);
      break;
    case 1:
      std::snprintf(text, sizeof text, "%02u%02u%02u.%03u", h, m, s, ms);
      break;
    case 2:
      std::snprintf(text, sizeof text, "%02u:%02u.%03u", m, s, ms);
      break;
    case 3:
      // Pads to seven digits and drops the last millisecond digit: 12345 ms prints as "0001234",
      // which parse reads back under code 3 as 12340 ms.
      std::snprintf(text, sizeof text, "%07u", hundredths());
      break;
    case 4:
      std::snprintf(text, sizeof text, "%02u:%02u:%02u", h, m, s);
      break;
    case 6:
      // The lap-time form: 59:59 within the first hour is the no-time value.
      if ((h == 0 && m == 59 && s == 59) || h >= 2) return kNoTime;
      // What remains is below two hours, and the hour is not printed: 1:05:07.129 gives
      // "05:07.12", with the hundredths cut, not rounded.
      [[fallthrough]];
    case 5:
      std::snprintf(text, sizeof text, "%02u:%02u.%02u", m, s, ms / 10);
      break;
    case 7:
      std::snprintf(text, sizeof text, "%02u.%02u", s, ms / 10);
      break;
    case 9:
      std::snprintf(text, sizeof text, "%02u:%02u", h, m);
      break;
    case 10:
      std::snprintf(text, sizeof text, "%02u%02u%02u.%03u", localHour(h, fuso), m, s, ms);
      break;
    case 11:
      std::snprintf(text, sizeof text, "%02u:%02u", localHour(h, fuso), m);
      break;
    case 12:
      std::snprintf(text, sizeof text, "%02u%02u%02u", localHour(h, fuso), m, s);
      break;
    case 13:
      std::snprintf(text, sizeof text, "00:%02u:%02u.%02u", m, s, ms / 10);
      break;
    case 14:
      std::snprintf(text, sizeof text, "%02u:%02u.%01u", localHour(h, fuso), m, s / 10);
      break;
    case 16:
      std::snprintf(text, sizeof text, "%02u:%02u.%02u", h, m, s);
      break;
    default:
      return kNoTime;
  }
  return text;
}

void Time::print(std::ostream& out) const {
  char text[32];
  // The largest value prints as 1193:02:47.295, 14 characters, so the buffer is never too short.
  std::snprintf(text, sizeof text, "%02u:%02u:%02u.%03u", hours(), minutes(), seconds(), milliseconds());
  out << text << std::flush;
}
