/*
 * Turns the gap between a clock reading and the kept start instant into hours, minutes, seconds
 * and milliseconds.
 */
#include "gps/StopWatch.h"

#include <utility>

namespace {

constexpr std::int64_t kLimitMs = 9 * 60 * 1000;

}  // namespace

// clock_ is declared before start_, so it is ready for this first reading.
StopWatch::StopWatch(std::function<std::int64_t()> clock) : clock_(std::move(clock)), start_(clock_()) {}

Time StopWatch::elapsed() {
  if (!running_) return Time();
  const std::int64_t ms = clock_() - start_;
  if (ms < 0) return Time();
  if (ms >= kLimitMs) return Time(0, 9, 0, 0);
  const auto t = static_cast<unsigned>(ms);
  // 83456 ms becomes 0, 1, 23, 456.
  elapsed_ = Time(t / 3600000, t / 60000 % 60, t / 1000 % 60, t % 1000);
  return elapsed_;
}
