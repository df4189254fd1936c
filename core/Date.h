#pragma once

#include <cstdint>
#include <optional>
#include <string>

// One calendar day. It is kept as a count of days, so that neither the
// system's time zone nor the 32-bit clock limit of 2038 can shift or break it.
class Date {
 public:
  // Today by the local clock: the system clock plus the options' time zone
  // plus the GPS clock offset, like Time::now.
  Date();
  // Throws std::invalid_argument("invalid date") unless isValid.
  Date(int day, int month, int year);

  // The day that Date() gives when the system clock reads systemMs.
  static Date fromClock(std::int64_t systemMs);

  static bool isValid(int day, int month, int year);
  static bool isLeapYear(int year);
  // 0 for a month outside 1..12.
  static int daysInMonth(int month, int year);

  // Reads a date laid out by format code: 0 ddmmyy (NMEA, year 2000 + yy),
  // 1 ddmmyyyy, 2 mmddyy, 3 mmddyyyy, 4 dd/mm/yyyy, 5 mm/dd/yyyy. Separators
  // are not checked. Throws std::invalid_argument
  // ("'<text>' non sembra essere una data valida") when a field starts beyond
  // the end of the text, the day is not a valid date or the code is none of
  // these; gives nullopt when a field holds no number.
  static std::optional<Date> parse(const std::string& text, int code);

  // Throws std::invalid_argument("invalid date") and keeps the day unless isValid.
  void set(int day, int month, int year);

  int day() const;
  int month() const;
  int year() const;
  // The days since 1 January 1970: equal days, equal numbers.
  std::int64_t number() const { return days_; }

  bool operator==(const Date& other) const { return days_ == other.days_; }
  bool operator!=(const Date& other) const { return days_ != other.days_; }
  bool operator<(const Date& other) const { return days_ < other.days_; }
  bool operator<=(const Date& other) const { return days_ <= other.days_; }
  bool operator>(const Date& other) const { return days_ > other.days_; }
  bool operator>=(const Date& other) const { return days_ >= other.days_; }

  Date& operator++();
  Date& operator--();
  Date operator++(int);
  Date operator--(int);
  void addDays(int days);

  // The text of a format code 0..8; "010103" for any other code.
  std::string toString(int code) const;

 private:
  struct Civil {
    std::int64_t year;
    int month;
    int day;
  };
  explicit Date(std::int64_t days) : days_(days) {}
  Civil civil() const;

  // Days since 1 January 1970.
  std::int64_t days_ = 0;
};
