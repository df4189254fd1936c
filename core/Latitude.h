#pragma once

#include "core/Coordinate.h"

struct LatitudeAxis {
  static constexpr unsigned kMaxDegrees = 90;
  static constexpr char kPositive = 'N';
  static constexpr char kNegative = 'S';
  static constexpr const char* kRangeMessage = "are not valid latitude values";
};

extern template class Coordinate<LatitudeAxis>;

// North positive, degrees 0 to 90.
class Latitude : public Coordinate<LatitudeAxis> {
 public:
  Latitude() = default;
  explicit Latitude(std::int32_t raw) : Coordinate(raw) {}
  // Negative degrees for south; throws std::out_of_range like set.
  Latitude(int degrees, unsigned minutes, unsigned fraction) : Coordinate(degrees, minutes, fraction) {}
};
