#pragma once

#include <cstdint>

// Time elapsed from one time of day to a later reading of the same clock, in
// the clock's own unit, with day the length of a day in that unit. A later
// reading smaller than the earlier one by up to half a day is jitter (a GPS
// receiver's fix times step back by a few milliseconds now and then): no time
// has passed. Only a step back of more than half a day is midnight, and adds
// a day.
std::int64_t forwardOnDayClock(std::int64_t from, std::int64_t to, std::int64_t day);
