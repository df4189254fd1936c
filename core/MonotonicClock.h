#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

// A clock nobody sets, in milliseconds from an arbitrary start: what every
// interval, time-out and watchdog counts on. The system clock is for times of
// day only; the GPS sets it, so it may jump either way by hours.
inline std::int64_t monotonicClockMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// A monotonic clock as the parts that keep time take it: monotonicClockMs in
// the program, a test's own clock in tests.
using MonotonicMs = std::function<std::int64_t()>;
