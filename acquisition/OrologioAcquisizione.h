#pragma once

#include <cstdint>

// The time base of the acquisition thread: the low 32 bits of the wall-clock
// time in ms since the epoch, and a sleep. Tests give the thread a clock of
// their own to play schedules without waiting.
class OrologioAcquisizione {
 public:
  virtual ~OrologioAcquisizione() = default;
  virtual std::uint32_t adesso() = 0;
  virtual void dormi(std::uint32_t ms) = 0;
};
