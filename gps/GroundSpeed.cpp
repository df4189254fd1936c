#include "gps/GroundSpeed.h"

#include "core/GPS_RMC.h"

std::optional<float> groundSpeedKnots(const GPS_RMC& fix) {
  const float knots = fix.getSpeed();
  if (!(knots >= 0.0f && knots <= kMaxGroundSpeedKnots)) return std::nullopt;
  return knots;
}
