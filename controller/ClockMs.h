#pragma once

#include <cstdint>
#include <functional>

// The system clock as the controller's parts read it, in ms since 1970 taken
// as UTC: systemClockMs on the board, a test's own clock in tests. Every time
// window of the parts is a deadline on this clock, tested when a packet or a
// fix arrives.
using ClockMs = std::function<std::int64_t()>;

// A clock that only moves forward, in ms from an arbitrary start: the pacing
// of what the controller sends, which the GPS setting the system clock must
// not stretch or cut.
std::int64_t monotonicClockMs();

// The local time of day in ms (0 to 86399999) at a reading of the system
// clock: the time zone option added, the GPS offset not.
int msDelGiornoDi(std::int64_t systemMs);

// The local time of day in hundredths, the GPS offset included: the time of
// day that lap timing shows.
std::int32_t centesimiDelGiornoDi(std::int64_t systemMs);
