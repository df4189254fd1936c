/*
 * Supplies the east-west limit, letters and error text that the Coordinate template takes as its
 * parameter.
 */
#pragma once

#include "core/Coordinate.h"

struct LongitudeAxis {
  static constexpr unsigned kMaxDegrees = 180;
  static constexpr char kPositive = 'E';
  static constexpr char kNegative = 'W';
  static constexpr const char* kRangeMessage = "are not valid Longitude values";
};

// Keeps including sources from instantiating the template themselves; one source must hold the
// explicit instantiation, or linking fails.
extern template class Coordinate<LongitudeAxis>;

// East positive, degrees 0 to 180.
class Longitude : public Coordinate<LongitudeAxis> {
 public:
  Longitude() = default;
  explicit Longitude(std::int32_t raw) : Coordinate(raw) {}
  // Negative degrees for west; throws std::out_of_range like set.
  Longitude(int degrees, unsigned minutes, unsigned fraction) : Coordinate(degrees, minutes, fraction) {}
};
