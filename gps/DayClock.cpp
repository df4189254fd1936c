#include "gps/DayClock.h"

std::int64_t forwardOnDayClock(std::int64_t from, std::int64_t to, std::int64_t day) {
  const std::int64_t d = to - from;
  if (d >= 0) return d;
  return -d > day / 2 ? d + day : 0;
}
