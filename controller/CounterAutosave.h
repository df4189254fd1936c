#pragma once

#include <cstdint>

#include "controller/ClockMs.h"
#include "core/Contatori.h"

// Keeps what a crash or a power cut can take of the counters to a minute:
// while they change, they are saved (each save replaces the file as a whole)
// once a minute, timed on the monotonic clock so that a clock set by the GPS
// or by hand neither holds nor hurries it. GUI thread only.
class CounterAutosave {
 public:
  static constexpr std::int64_t kPeriodoMs = 60000;

  // monotonoMs: ms on a clock that only moves forward.
  explicit CounterAutosave(Contatori& contatori, MonotonicMs monotonoMs = &monotonicClockMs);

  // After each packet: saves when the counters differ from what was last
  // saved and a minute has passed since then.
  void controlla();

 private:
  Contatori& contatori_;
  MonotonicMs monotono_;
  Contatori salvati_;
  std::int64_t ultimoSalvataggio_;
};
