#pragma once

#include <cstdint>

#include "core/GPS_RMC.h"
#include "core/Position.h"
#include "core/Time.h"
#include "gps/TrackLine.h"

// Line crossing on raw coordinates: a line is a point and the heading in
// which it is crossed; the path between two fixes crosses it when it passes
// near the point in a direction near the heading, at the time of the point
// of the path nearest the line's point. Times out are hundredths of a second
// of the UTC day, -1 for no crossing.

// Heading 0..359 from (x1, y1) to (x2, y2), longitude first: degrees
// counter-clockwise from east on raw differences. The one heading of the
// system: lines, stored circuits and the course between fixes use it.
int headingBetween(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);

// Less than 45 degrees apart around the circle.
bool headingWithinWindow(int a, int b);

// P is the earlier fix. Q's time smaller than P's by more than 12 hours is
// of the next day (the fixes straddle midnight UTC), and the result is
// brought back into the day; smaller by less is receiver jitter, and the
// crossing takes P's time (see forwardOnDayClock).
std::int32_t findLineCrossing(const Position& p, const Time& tP, const Position& q, const Time& tQ,
                              const TrackLine& line);

// Over previous -> current, or older -> current when that finds nothing. A
// fix is usable with status 'A' and more than 3.0 knots.
std::int32_t crossingTimeFromRmc(const GPS_RMC* older, const GPS_RMC* previous, const GPS_RMC* current,
                                 const TrackLine& line);
// The same on the second status, which the lap timing leaves untouched.
std::int32_t crossingTimeFromRmcAlt(const GPS_RMC* older, const GPS_RMC* previous, const GPS_RMC* current,
                                    const TrackLine& line);

// The hundredths from one crossing time to a later one: across midnight UTC
// when the later one is smaller by more than 12 hours, 0 when it is smaller
// by less (see forwardOnDayClock).
std::int32_t crossingInterval(std::int32_t from, std::int32_t to);
