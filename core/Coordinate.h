#pragma once

#include <cstdint>
#include <string>

// What a latitude and a longitude share: a signed count of ten-thousandths of
// an arc-minute (degrees × 600,000 + minutes × 10,000 + fraction), negative
// for south or west, and the NMEA text it was read from. Axis gives the
// degree limit, the hemisphere letters and the range message.
template <typename Axis>
class Coordinate {
 public:
  std::int32_t value() const { return value_; }
  unsigned degrees() const { return magnitude() / 600000u; }
  unsigned minutes() const { return magnitude() / 10000u % 60u; }
  unsigned fraction() const { return magnitude() % 10000u; }
  // The absolute difference of the two values.
  std::uint32_t distance(const Coordinate& other) const;
  // The text it was parsed from; empty when built from numbers.
  std::string text() const { return text_; }
  // ddmm.ffff followed by a comma and the positive letter when the value is
  // above 0, else the negative one (a value of 0 reads as south or west).
  std::string toNmea() const;

  // Reads "ddmm.ffff,H" (dddmm for a longitude) and keeps the text. Never
  // throws: text that makes no coordinate, an unknown hemisphere letter or a
  // fraction of five digits give 0.
  void parse(const std::string& text);
  // The value of the parts, negated when not positive. Fraction 10000 and
  // minutes 60 carry over. Beyond that, or beyond the degree limit (after
  // the carries too), stores 0 and throws std::out_of_range("<d> <m> <f>are
  // not valid ... values").
  // Stores 0 while the last parse met an unknown hemisphere letter.
  void set(unsigned degrees, unsigned minutes, unsigned fraction, bool positive);

 protected:
  Coordinate() = default;
  explicit Coordinate(std::int32_t raw) : value_(raw) {}
  // Negative degrees for the negative hemisphere. Throws like set.
  Coordinate(int degrees, unsigned minutes, unsigned fraction);

 private:
  std::uint32_t magnitude() const;

  std::int32_t value_ = 0;
  bool invalidHemisphere_ = false;
  std::string text_;
};
