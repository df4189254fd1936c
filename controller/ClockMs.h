#pragma once

#include <cstdint>
#include <functional>

#include "core/MonotonicClock.h"

// The system clock as the controller's parts read it, in ms since 1970 taken
// as UTC: systemClockMs on the board, a test's own clock in tests. For times
// of day and time stamps only: the GPS sets it.
using ClockMs = std::function<std::int64_t()>;

// Every interval, time-out and time window of the parts is a deadline on a
// monotonic clock (core/MonotonicClock.h), tested when a packet or a fix
// arrives, so that a set of the system clock neither freezes nor fires them.

// The local time of day in ms (0 to 86399999) at a reading of the system
// clock: the time zone option added, the GPS offset not.
int msDelGiornoDi(std::int64_t systemMs);
