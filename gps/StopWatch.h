#pragma once

#include <QObject>
#include <cstdint>
#include <functional>

#include "core/Time.h"

// The running-lap clock of the race screen: the time since the last finish
// crossing, capped at nine minutes. It runs on a monotonic clock, so that a
// set of the system clock (the GPS sets it) neither freezes nor jumps the
// running lap. Lap and sector times come from the GPS crossings, not from here.
class StopWatch : public QObject {
  Q_OBJECT

 public:
  // clock: a monotonic clock in ms (monotonicClockMs on the board).
  explicit StopWatch(std::function<std::int64_t()> clock = &monotonicClockMs);

  void start() { running_ = true; }
  void stop() { running_ = false; }
  // The start instant becomes now; running or not stays as it was.
  void restart() { start_ = clock_(); }
  // 0 when not running; 9:00.000 from nine minutes on; 0 for a reading
  // before the start.
  Time elapsed();

 private:
  std::function<std::int64_t()> clock_;
  bool running_ = false;
  Time elapsed_;
  std::int64_t start_ = 0;
};
