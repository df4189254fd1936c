#pragma once

#include <cstdint>
#include <string>

#include "core/Date.h"
#include "core/Time.h"

// One recorded session: its first file and the parts split from it.
struct EventEntry {
  Date date;
  std::string circuit;
  std::uint32_t sizeKb = 0;
  Time startTime;
  std::int32_t session = 0;
};
