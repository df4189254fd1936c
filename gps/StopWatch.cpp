#include "gps/StopWatch.h"

#include <utility>

#include "gps/DayClock.h"

namespace {

constexpr int kDayMs = 24 * 60 * 60 * 1000;
constexpr int kLimitMs = 9 * 60 * 1000;

}  // namespace

StopWatch::StopWatch(std::function<QTime()> clock) : clock_(std::move(clock)), start_(clock_()) {}

Time StopWatch::elapsed() {
  if (!running_) return Time();
  now_ = clock_();
  // A lap that runs past midnight goes on counting; a clock set back a little
  // reads no time rather than a day.
  const int ms =
      static_cast<int>(forwardOnDayClock(start_.msecsSinceStartOfDay(), now_.msecsSinceStartOfDay(), kDayMs));
  if (ms >= kLimitMs) return Time(0, 9, 0, 0);
  elapsed_ = Time(static_cast<unsigned>(ms / 3600000), static_cast<unsigned>(ms / 60000 % 60),
                  static_cast<unsigned>(ms / 1000 % 60), static_cast<unsigned>(ms % 1000));
  return elapsed_;
}
