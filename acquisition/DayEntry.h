#pragma once

#include <cstdint>
#include <string>

#include "core/Date.h"

// Everything recorded on one circuit on one date.
struct DayEntry {
  Date date;
  std::string circuit;
  std::uint32_t sizeKb = 0;
};
