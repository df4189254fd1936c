#include "gps/LineCrossing.h"

#include <cmath>
#include <cstdlib>
#include <optional>

#include "gps/DayClock.h"
#include "gps/GroundSpeed.h"

namespace {

constexpr std::int64_t kDayMs = 86400000;
constexpr std::int32_t kDayHundredths = 8640000;

std::int64_t distance(std::int64_t a, std::int64_t b) { return std::llabs(a - b); }

bool between(std::int32_t value, std::int32_t a, std::int32_t b) {
  return a <= b ? a <= value && value <= b : b <= value && value <= a;
}

template <typename Status>
std::int32_t crossingOverUsableFixes(const GPS_RMC* older, const GPS_RMC* previous, const GPS_RMC* current,
                                     const TrackLine& line, Status status) {
  const auto usable = [status](const GPS_RMC* fix) {
    const std::optional<float> knots = groundSpeedKnots(*fix);
    return status(fix) == 'A' && knots && *knots > 3.0f;
  };
  if (!usable(current)) return -1;
  if (usable(previous)) {
    const std::int32_t r = findLineCrossing(previous->getPosition(), previous->getTime(),
                                            current->getPosition(), current->getTime(), line);
    if (r != -1) return r;
  }
  if (usable(older))
    return findLineCrossing(older->getPosition(), older->getTime(), current->getPosition(),
                            current->getTime(), line);
  return -1;
}

}  // namespace

int headingBetween(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  const float dx = static_cast<float>(static_cast<std::int32_t>(static_cast<std::uint32_t>(x2) - x1));
  const float dy = static_cast<float>(static_cast<std::int32_t>(static_cast<std::uint32_t>(y2) - y1));
  const float a = std::atan2(dy, dx);
  // 180/3.14 in single precision, as every stored heading was made with it.
  const int d = static_cast<int>(a * 57.32484f);
  return (d + 360) % 360;
}

bool headingWithinWindow(int a, int b) {
  const int d = std::abs(a - b);
  return static_cast<std::uint32_t>(d - 45) > 270u;
}

std::int32_t findLineCrossing(const Position& p, const Time& tP, const Position& q, const Time& tQ,
                              const TrackLine& line) {
  const std::int64_t latL = line.position().latitude().value();
  const std::int64_t lonL = line.position().longitude().value();
  const std::int64_t latP = p.latitude().value(), lonP = p.longitude().value();
  const std::int64_t latQ = q.latitude().value(), lonQ = q.longitude().value();
  // Four integer comparisons reject every line far from the rider.
  if (distance(latP, latL) > 2000 || distance(lonP, lonL) > 3000 || distance(latQ, latL) > 2000 ||
      distance(lonQ, lonL) > 3000)
    return -1;
  const std::int32_t x1 = static_cast<std::int32_t>(lonP - lonL), y1 = static_cast<std::int32_t>(latP - latL);
  const std::int32_t x2 = static_cast<std::int32_t>(lonQ - lonL), y2 = static_cast<std::int32_t>(latQ - latL);
  if (x1 == x2 && y1 == y2) return -1;

  // Foot of the perpendicular from the line's point onto the path.
  const std::int32_t c = x1 * y2 - x2 * y1;
  const std::int32_t n = (x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2);
  const std::int32_t fx =
      static_cast<std::int32_t>(static_cast<float>(y2 - y1) * static_cast<float>(c) / static_cast<float>(n));
  const std::int32_t fy =
      static_cast<std::int32_t>(static_cast<float>(x1 - x2) * static_cast<float>(c) / static_cast<float>(n));
  if (!between(fx, x1, x2) || !between(fy, y1, y2)) return -1;
  // A fix right at the foot counts for the segment that ends there only.
  if (fx == x1 && fy == y1) return -1;
  if (std::abs(fx) > 300 || std::abs(fy) > 200) return -1;
  if (!headingWithinWindow(headingBetween(x1, y1, x2, y2), line.heading())) return -1;

  const std::uint32_t lonSpan = static_cast<std::uint32_t>(std::abs(x2 - x1));
  const std::uint32_t latSpan = static_cast<std::uint32_t>(std::abs(y2 - y1));
  std::uint32_t part, span;
  if (latSpan <= lonSpan) {
    part = static_cast<std::uint32_t>(std::abs(fx - x1));
    span = lonSpan;
  } else {
    part = static_cast<std::uint32_t>(std::abs(fy - y1));
    span = latSpan;
  }
  const std::int64_t msP = tP.value();
  // A later fix of the next day counts on from midnight; one a little earlier
  // than P is receiver jitter and takes P's time.
  const std::int64_t msQ = msP + forwardOnDayClock(msP, tQ.value(), kDayMs);
  const std::uint64_t hP = static_cast<std::uint64_t>(msP / 10), hQ = static_cast<std::uint64_t>(msQ / 10);
  // In 64 bits: fixes far apart in time must not overflow the product.
  const std::uint64_t crossing = hP + static_cast<std::uint64_t>(part) * (hQ - hP) / span;
  return static_cast<std::int32_t>(crossing % kDayHundredths);
}

std::int32_t crossingTimeFromRmc(const GPS_RMC* older, const GPS_RMC* previous, const GPS_RMC* current,
                                 const TrackLine& line) {
  return crossingOverUsableFixes(older, previous, current, line,
                                 [](const GPS_RMC* fix) { return fix->getStatus(); });
}

std::int32_t crossingTimeFromRmcAlt(const GPS_RMC* older, const GPS_RMC* previous, const GPS_RMC* current,
                                    const TrackLine& line) {
  return crossingOverUsableFixes(older, previous, current, line,
                                 [](const GPS_RMC* fix) { return fix->getStatusB(); });
}

std::int32_t crossingInterval(std::int32_t from, std::int32_t to) {
  return static_cast<std::int32_t>(forwardOnDayClock(from, to, kDayHundredths));
}
