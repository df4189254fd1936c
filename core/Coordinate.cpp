/*
 * Converts between NMEA text, degree parts and one signed integer. parse splits the text and
 * passes the parts to set, which checks the limits and stores the value; toNmea takes the value
 * apart again through the header's accessors. set reports bad parts by throwing, and parse turns
 * that into 0.
 */
#include "core/Coordinate.h"

#include <cctype>
#include <cstdio>
#include <stdexcept>

#include "core/FieldReader.h"
#include "core/Latitude.h"
#include "core/Longitude.h"
#include "core/StringConversions.h"

// The sign comes from the degrees alone: -45 and 30 minutes give -27,300,000, but 0 degrees always
// lands in the positive hemisphere. For less than one degree south or west, use set with positive
// false.
template <typename Axis>
Coordinate<Axis>::Coordinate(int degrees, unsigned minutes, unsigned fraction) {
  // The magnitude in unsigned arithmetic: no overflow for the most negative int.
  const unsigned magnitude =
      degrees < 0 ? 0u - static_cast<unsigned>(degrees) : static_cast<unsigned>(degrees);
  set(magnitude, minutes, fraction, degrees >= 0);
}

template <typename Axis>
std::uint32_t Coordinate<Axis>::magnitude() const {
  const std::uint32_t raw = static_cast<std::uint32_t>(value_);
  return value_ < 0 ? 0u - raw : raw;
}

template <typename Axis>
std::uint32_t Coordinate<Axis>::distance(const Coordinate& other) const {
  // Unsigned subtraction of the smaller from the larger gives the right gap even where a signed
  // difference would overflow.
  const std::uint32_t a = static_cast<std::uint32_t>(value_), b = static_cast<std::uint32_t>(other.value_);
  return value_ >= other.value_ ? a - b : b - a;
}

template <typename Axis>
std::string Coordinate<Axis>::toNmea() const {
  char text[32];
  // 27,301,234 splits into 45 degrees, 30 minutes and 1234, written as 4530.1234.
  std::snprintf(text, sizeof text, "%02u%02u.%04u,%c", degrees(), minutes(), fraction(),
                value_ > 0 ? Axis::kPositive : Axis::kNegative);
  return text;
}

template <typename Axis>
void Coordinate<Axis>::set(unsigned degrees, unsigned minutes, unsigned fraction, bool positive) {
  // The limit holds for the value after the carries too: 90 deg 00.0001' is
  // no latitude, nor is 90 deg 60' (it would be written as 91 deg).
  if (fraction > 10000 || minutes > 60 || degrees > Axis::kMaxDegrees ||
      degrees * 600000u + minutes * 10000u + fraction > Axis::kMaxDegrees * 600000u) {
    value_ = 0;
    throw std::out_of_range(std::to_string(degrees) + " " + std::to_string(minutes) + " " +
                            std::to_string(fraction) + Axis::kRangeMessage);
  }
  const std::int32_t value = static_cast<std::int32_t>(degrees * 600000u + minutes * 10000u + fraction);
  value_ = invalidHemisphere_ ? 0 : positive ? value : -value;
}

template <typename Axis>
void Coordinate<Axis>::parse(const std::string& text) {
  text_ = text;
  // Cleared before set runs, since set reads this flag and would otherwise store 0 because of an
  // earlier text.
  invalidHemisphere_ = false;
  value_ = 0;
  try {
    FieldReader reader(text);
    // ddmm or dddmm before the full stop.
    const std::string whole = reader.next('.');
    const unsigned number = whole.empty() ? 0 : stringToUInt(whole);
    const std::string fractionText = reader.next(',');
    const unsigned fraction = fractionText.empty() ? 0 : stringToUInt(fractionText);
    const std::string hemisphere = reader.next(',');
    bool positive = true;
    if (!hemisphere.empty()) {
      const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(hemisphere[0])));
      if (letter == Axis::kNegative)
        positive = false;
      else if (letter != Axis::kPositive)
        invalidHemisphere_ = true;
    }
    set(number / 100, number % 100, fraction, positive);
  } catch (const std::runtime_error&) {
    value_ = 0;
  } catch (const std::out_of_range&) {
    // out_of_range is a logic_error and not a runtime_error, so it needs its own handler.
    value_ = 0;
  }
}

// The member templates are defined in this source file, so both axes must be instantiated here for
// other files to link.
template class Coordinate<LatitudeAxis>;
template class Coordinate<LongitudeAxis>;
