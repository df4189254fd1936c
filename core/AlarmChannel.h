#pragma once

#include <cstdint>

// One alarm channel: the watched value, the direction of the comparison, the
// threshold in the watched value's unit, and whether the LED flashes.
struct AlarmChannel {
  std::uint32_t canaleAssociato = 0;
  std::uint32_t dirSoglia = 0;
  float soglia = 0.0f;
  bool ledEffect = false;
};
