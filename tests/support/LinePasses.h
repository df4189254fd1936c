#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/GPS_RMC.h"
#include "gps/Track.h"
#include "gps/TrackLine.h"

// Fixes of one straight ridden east, for tests of lap timing: every line on
// it is crossed heading east, lines far enough apart that no fix is near two
// of them.
namespace linePasses {

constexpr std::int32_t kLat = 27372816;
constexpr std::int32_t kLon = 5515872;
constexpr std::int32_t kLineX[4] = {0, 10000, 20000, 30000};  // finish, splits 1 to 3
constexpr std::int32_t kAway = -5000;                         // near no line
constexpr std::int64_t kDayMs = 86400000;

inline Position at(std::int32_t x) { return Position(Latitude(kLat), Longitude(kLon + x)); }
inline TrackLine lineAt(std::int32_t x) { return TrackLine(at(x), 0); }

// The finish line and the first `splits` split lines.
inline Track circuit(int splits, const std::string& name = "Prova") {
  Track track(name);
  track.setFinishLine(lineAt(kLineX[0]));
  if (splits >= 1) track.setSplit1Line(lineAt(kLineX[1]));
  if (splits >= 2) track.setSplit2Line(lineAt(kLineX[2]));
  if (splits >= 3) track.setSplit3Line(lineAt(kLineX[3]));
  return track;
}

// The time of day of ms, any day.
inline Time timeOfDay(std::int64_t ms) {
  ms = (ms % kDayMs + kDayMs) % kDayMs;
  return Time(static_cast<unsigned>(ms / 3600000), static_cast<unsigned>(ms / 60000 % 60),
              static_cast<unsigned>(ms / 1000 % 60), static_cast<unsigned>(ms % 1000));
}

// A valid fix at x at ms.
inline std::unique_ptr<GPS_RMC> fixAt(std::int64_t ms, std::int32_t x, float knots = 60.0f) {
  return std::make_unique<GPS_RMC>(timeOfDay(ms), 'A', at(x), knots, 0.0f, Date(7, 3, 2024), 0.0f);
}

// A pass over the line at x crossing it at time (hundredths of the day): a
// fix away from every line a second before, one 50 units before the line,
// one 50 units after it, and one more 100 units on. The two fixes about the
// line are beforeMs and afterMs from the crossing, so that the crossing
// falls halfway between them unless they say otherwise.
struct Pass {
  std::int32_t x;
  std::int32_t time;
  int beforeMs = -50;
  int afterMs = 50;
};

inline Pass over(int line, std::int32_t time) { return {kLineX[line], time}; }

// Calls add with each fix of the pass, in order.
template <typename Add>
void ride(const Pass& p, Add add) {
  const std::int64_t ms = std::int64_t{p.time} * 10;
  add(ms - 1000, kAway);
  add(ms + p.beforeMs, p.x - 50);
  add(ms + p.afterMs, p.x + 50);
  add(ms + 150, p.x + 150);
}

}  // namespace linePasses
