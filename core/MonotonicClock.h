#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

// Milliseconds of a clock that only moves forward, whatever the GPS or the
// rider does to the system date: what every interval, time-out and watchdog
// counts on. Parts that keep time take one of these, so that tests can
// drive it.
using MonotonicMs = std::function<std::int64_t()>;

inline std::int64_t monotonicMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
