/*
 * Builds, clears and compares crossing lines by raw coordinates.
 */
#include "gps/TrackLine.h"

// A heading of 725 is stored as 5. One nonzero coordinate is enough for validity.
TrackLine::TrackLine(const Position& position, unsigned heading)
    : position_(position),
      heading_(static_cast<std::int32_t>(heading % 360u)),
      valid_(position.latitude().value() != 0 || position.longitude().value() != 0) {}

void TrackLine::reset() {
  position_ = Position();
  valid_ = false;
}

bool TrackLine::operator==(const TrackLine& other) const {
  const std::int32_t lat = position_.latitude().value();
  const std::int32_t lon = position_.longitude().value();
  if (lat != other.position_.latitude().value() || lon != other.position_.longitude().value()) return false;
  // Ignoring the heading at (0, 0) makes a reset line, which keeps its heading, equal to a new
  // one.
  return (lat == 0 && lon == 0) || heading_ == other.heading_;
}
