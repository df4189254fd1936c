#pragma once

#include <QMetaType>
#include <atomic>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "core/MonotonicClock.h"

// GPS time minus the system clock, in milliseconds. The controller writes it
// on the first valid fix; every reader of the local clock adds it, from any
// thread.
extern std::atomic<std::int64_t> gpsClockOffsetMs;

// The system clock, in milliseconds since 1 January 1970, taken as UTC.
std::int64_t systemClockMs();

// The local clock for a reading of the system clock: plus the options' time
// zone in whole hours plus the GPS clock offset. Saturates instead of
// overflowing on absurd offsets.
std::int64_t localClockMs(std::int64_t systemMs);

// A time of day or a duration, in unsigned 32-bit milliseconds. Hours are
// never reduced modulo 24: a duration of 26 hours reads as hour 26.
class Time {
 public:
  Time() = default;
  // Throws std::invalid_argument("invalid time") unless isValid.
  Time(unsigned hours, unsigned minutes, unsigned seconds, unsigned milliseconds = 0);

  static Time fromHundredths(unsigned hundredths);
  static bool isValid(unsigned hours, unsigned minutes, unsigned seconds, unsigned milliseconds);

  // The local time of day, whole seconds.
  static Time now();
  // What now() gives when the system clock reads systemMs.
  static Time fromClock(std::int64_t systemMs);

  // Reads a time laid out by format code: 8 and 1 hhmmss.sss (NMEA), 2
  // mm:ss.mmm, 4 hh:mm:ss, 3 a count of hundredths, any other hhmmss. A
  // fraction of one or two digits is tenths or hundredths of a second.
  // Separators are not checked. Throws std::invalid_argument
  // ("'<text>' non sembra essere un orario valido") when a field starts
  // beyond the end of the text or a value is out of range; gives nullopt when
  // a field holds no number.
  static std::optional<Time> parse(const std::string& text, int code);

  // Throws std::invalid_argument("invalid time") and keeps the value unless isValid.
  void set(unsigned hours, unsigned minutes, unsigned seconds, unsigned milliseconds);

  unsigned hours() const { return value_ / 3600000u; }
  unsigned minutes() const { return (value_ % 3600000u) / 60000u; }
  unsigned seconds() const { return (value_ % 3600000u) / 1000u % 60u; }
  unsigned milliseconds() const { return value_ % 1000u; }
  // The whole value in hundredths of a second.
  unsigned hundredths() const { return value_ / 10u; }
  std::uint32_t value() const { return value_; }

  bool operator==(const Time& other) const { return value_ == other.value_; }
  bool operator!=(const Time& other) const { return value_ != other.value_; }
  bool operator<(const Time& other) const { return value_ < other.value_; }
  bool operator<=(const Time& other) const { return value_ <= other.value_; }
  bool operator>(const Time& other) const { return value_ > other.value_; }
  bool operator>=(const Time& other) const { return value_ >= other.value_; }
  // Modulo 2^32: an earlier time minus a later one wraps.
  Time operator-(const Time& other) const;

  // The text of a format code 0..16; "--------" for any other code. Codes
  // 10, 11, 12 and 14 print the hour shifted by the options' time zone, or
  // by `fuso` hours where it is given.
  std::string toString(int code) const;
  std::string toString(int code, int fuso) const;
  // hh:mm:ss.mmm, then flushes.
  void print(std::ostream& out) const;

 private:
  std::uint32_t value_ = 0;
};

Q_DECLARE_METATYPE(Time)
