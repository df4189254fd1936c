#pragma once

#include <cstdint>

#include "core/Position.h"

// A finish, split, predictive-reference or checkpoint line: a point and the
// heading (0..359, in the convention of headingBetween) in which it is
// crossed. A line built at raw position (0, 0) is never valid.
class TrackLine {
 public:
  TrackLine() = default;
  TrackLine(const Position& position, unsigned heading);

  bool isValid() const { return valid_; }
  // Does not check the position.
  void setValid(bool valid) { valid_ = valid; }
  // Position (0, 0), not valid; the heading stays.
  void reset();

  const Position& position() const { return position_; }
  std::int32_t heading() const { return heading_; }

  // Same raw position and, unless that position is (0, 0), same heading.
  // The valid flag is not compared: two unset lines are always equal.
  bool operator==(const TrackLine& other) const;
  bool operator!=(const TrackLine& other) const { return !(*this == other); }

 private:
  Position position_;
  std::int32_t heading_ = 0;
  bool valid_ = false;
};
