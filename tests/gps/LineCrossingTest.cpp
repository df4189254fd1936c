/*
 * Pins down how line crossings are timed from pairs of GPS fixes. The cases build up from the
 * heading between two points and the heading window, through the crossing of one segment, to the
 * choice among three successive RMC fixes. Results are hundredths of a second of the UTC day, with
 * -1 for no crossing, because 0 is a real answer: midnight itself. Most cases place fixes a few
 * raw units around one fixed line, so an expected time follows from simple proportions along the
 * segment.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/GPS_RMC.h"
#include "gps/LineCrossing.h"

namespace {

// A line somewhere in northern Italy; the cases place fixes in raw units
// relative to it (x longitude, y latitude).
constexpr std::int32_t kLat = 27372816;
constexpr std::int32_t kLon = 5515872;

// Takes x before y, as on a plane, while Position takes latitude first. Swapping the two here
// would turn every heading in the cases.
Position at(std::int32_t x, std::int32_t y) { return Position(Latitude(kLat + y), Longitude(kLon + x)); }

TrackLine lineHeading(int heading) { return TrackLine(at(0, 0), static_cast<unsigned>(heading)); }

const Time kT0(10, 0, 0, 0);

// Works in whole hundredths, so ms should be a multiple of 10: 100 ms adds 10 hundredths, while
// 109 ms would add the same 10.
Time plusMs(const Time& t, unsigned ms) { return Time::fromHundredths(t.hundredths() + ms / 10); }

TEST(HeadingBetween, RawDifferencesCounterClockwiseFromEast) {
  struct Case {
    std::int32_t dx, dy;
    int heading;
  } cases[] = {
      {100, 0, 0},
      {0, 100, 90},
      {-100, 0, 180},
      {0, -100, 270},
      {100, 100, 45},
      {-100, -100, 225},
      {3, 4, 53},
      {-1, 1000, 90},
      // Toward south, just east of it: -89.9 degrees truncates toward zero, to 271.
      {1, -1000, 271},
      // 89.96 degrees: the 180/3.14 factor lifts it to 90, true degrees would truncate to 89.
      {1, 1432, 90},
      // Just below east: truncation toward zero gives 0, not 359.
      {1000, -5, 0},
  };
  // The start point is off the origin with one coordinate negative, so the result has to come from
  // the differences and not from the coordinates themselves.
  for (const Case& c : cases)
    EXPECT_EQ(headingBetween(500, -200, 500 + c.dx, -200 + c.dy), c.heading) << c.dx << "," << c.dy;
}

// The limit is exclusive and the difference is taken the short way round: 350 and 10 are 20
// degrees apart, 0 and 316 are 44, while 0 and 315 are exactly 45 and fail.
TEST(HeadingWithinWindow, LessThan45DegreesAroundTheCircle) {
  struct Case {
    int a, b;
    bool within;
  } cases[] = {{0, 44, true},   {0, 45, false}, {44, 0, true},    {350, 10, true}, {10, 350, true},
               {0, 315, false}, {0, 316, true}, {90, 270, false}, {180, 180, true}};
  for (const Case& c : cases) EXPECT_EQ(headingWithinWindow(c.a, c.b), c.within) << c.a << " " << c.b;
}

// The crossing time is that of the foot of the perpendicular from the line's point onto the
// segment P to Q. For P (-100, 40) and Q (100, 140) the step is (200, 100), so the foot lies at
// (100*200 - 40*100) / 50000 = 0.32 of the way, 32 hundredths into a 1000 ms segment. A foot on Q
// counts and a foot on P does not, so a fix lying on the line, shared by two successive segments,
// is reported once.
TEST(FindLineCrossing, CasesInRawUnits) {
  struct Case {
    const char* what;
    std::int32_t x1, y1, x2, y2;
    unsigned ms;  // from P to Q
    int lineHeading;
    std::int32_t expected;  // hundredths after P, or -1
  } cases[] = {
      {"perpendicular, through the point", -50, 0, 50, 0, 100, 0, 5},
      {"perpendicular, 150 units to one side", -50, 150, 50, 150, 100, 0, 5},
      {"oblique, through the point", -87, -50, 87, 50, 100, 0, 5},
      // Crossing x = 0 halfway, but nearest the point at 32 % of the way.
      {"oblique, passing by: the time of the nearest point", -100, 40, 100, 140, 1000, 30, 32},
      {"foot at a quarter of the segment, longitude the longer span", -25, 3, 75, -1, 1000, 0, 25},
      {"foot at a quarter, latitude the longer span", 1, -25, -3, 75, 1000, 90, 25},
      {"heading 44 degrees off", -50, 0, 50, 0, 100, 44, 5},
      {"heading 45 degrees off", -50, 0, 50, 0, 100, 45, -1},
      {"heading 45 degrees off the other way", -50, 0, 50, 0, 100, 315, -1},
      {"heading 44 degrees off the other way", -50, 0, 50, 0, 100, 316, 5},
      {"line heading 350, travel heading 10", -100, -17, 100, 17, 100, 350, 5},
      {"the other way round", 50, 0, -50, 0, 100, 0, -1},
      {"both fixes at one place", 10, 10, 10, 10, 100, 0, -1},
      {"the foot beyond Q", -100, 0, -10, 0, 100, 0, -1},
      {"the foot before P", 10, 0, 100, 0, 100, 0, -1},
      {"a fix on the line ends the segment: Q's time", -50, 0, 0, 0, 100, 0, 10},
      {"a fix on the line starts the segment: nothing", 0, 0, 50, 0, 100, 0, -1},
      {"foot 300 units of longitude away", 300, -50, 300, 50, 100, 90, 5},
      {"foot 301 units of longitude away", 301, -50, 301, 50, 100, 90, -1},
      {"foot 200 units of latitude away", -50, 200, 50, 200, 100, 0, 5},
      {"foot 201 units of latitude away", -50, 201, 50, 201, 100, 0, -1},
      {"P 2001 units of latitude away", -10, 2001, 10, -100, 100, 270, -1},
      {"Q 3001 units of longitude away", -50, 0, 3001, 0, 100, 0, -1},
      {"P 3000 units of longitude away", -3000, 0, 50, 0, 1000, 0, 98},
  };
  for (const Case& c : cases) {
    const std::int32_t r =
        findLineCrossing(at(c.x1, c.y1), kT0, at(c.x2, c.y2), plusMs(kT0, c.ms), lineHeading(c.lineHeading));
    // The -1 for no crossing must not be shifted by the start time; the other expectations are
    // offsets from P, whose time is kT0.
    const std::int32_t expected =
        c.expected < 0 ? -1 : static_cast<std::int32_t>(kT0.hundredths()) + c.expected;
    EXPECT_EQ(r, expected) << c.what;
  }
}

TEST(FindLineCrossing, FixesOnBothSidesOfMidnightUtc) {
  const Time before(23, 59, 59, 950);
  const Time after(0, 0, 0, 50);
  // Halfway: midnight itself; a quarter of the way: 23:59:59.97.
  EXPECT_EQ(findLineCrossing(at(-50, 0), before, at(50, 0), after, lineHeading(0)), 0);
  // P is at 8639995 hundredths and Q is 10 later across midnight. A quarter of 10 is 2.5, and
  // 8639997.5 is cut down to 8639997.
  EXPECT_EQ(findLineCrossing(at(-25, 0), before, at(75, 0), after, lineHeading(0)), 8639997);
  // The lap that ends just after midnight is 29.93 s long, not a day less.
  const std::int32_t start =
      findLineCrossing(at(-50, 0), Time(23, 59, 30, 0), at(50, 0), Time(23, 59, 30, 100), lineHeading(0));
  const std::int32_t end = findLineCrossing(at(-30, 0), before, at(70, 0), after, lineHeading(0));
  // The start is 8637000 + 5 = 8637005 and the end is 8639995 + 3 = 8639998, which leaves 2993.
  EXPECT_EQ(crossingInterval(start, end), 2993);
}

// A Q time smaller than P's is read in one of two ways, with 12 hours as the divide. Up to and
// including 12 hours back it is jitter and the segment has no duration, so P's time stands.
// Further back, Q belongs to the next day: from 20:00:00 to 07:59:59.900 is 11:59:59.900 forward,
// and half of that after 20:00:00 is 01:59:59.950.
TEST(FindLineCrossing, ALaterFixTimeSmallerThanTheEarlierOne) {
  // Halfway between the fixes in space: the mean of their times when Q is
  // later, P's own time when Q steps back a little.
  struct Case {
    const char* what;
    Time tP, tQ;
    Time expected;
  } cases[] = {
      {"receiver jitter: 7 ms back takes P's time", Time(23, 7, 6, 824), Time(23, 7, 6, 817),
       Time(23, 7, 6, 820)},
      {"equal times", Time(10, 0, 0, 0), Time(10, 0, 0, 0), Time(10, 0, 0, 0)},
      {"midnight: Q of the next day", Time(23, 59, 59, 950), Time(0, 0, 0, 50), Time(0, 0, 0, 0)},
      {"12 hours back is still jitter", Time(20, 0, 0, 0), Time(8, 0, 0, 0), Time(20, 0, 0, 0)},
      {"more than 12 hours back is the next day", Time(20, 0, 0, 0), Time(7, 59, 59, 900),
       Time(1, 59, 59, 950)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(findLineCrossing(at(-50, 0), c.tP, at(50, 0), c.tQ, lineHeading(0)),
              static_cast<std::int32_t>(c.expected.hundredths()));
  }
}

// Uses the same 12 hour divide as the fix times, so an interval does not come out negative. From
// 4320101 to 100 is 4320001 back, one more than half a day; adding the day's 8640000 gives
// 4319999.
TEST(CrossingInterval, ForwardAcrossMidnightOrNoneForAStepBack) {
  constexpr std::int32_t kDay = 8640000, kHalfDay = 4320000;
  struct Case {
    const char* what;
    std::int32_t from, to, expected;
  } cases[] = {
      {"forward", 360000, 370530, 10530},
      {"equal", 500, 500, 0},
      {"a hundredth back: jitter, no time", 1000, 999, 0},
      {"12 hours back: jitter", kHalfDay + 100, 100, 0},
      {"just over 12 hours back: the next day", kHalfDay + 101, 100, kHalfDay - 1},
      {"across midnight", kDay - 100, 200, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(crossingInterval(c.from, c.to), c.expected);
  }
}

// Status 'A' marks a usable fix and 'V' one without a position. The speed is in knots and decides,
// together with the status, whether the fix may be used.
GPS_RMC fix(std::int32_t x, std::int32_t y, unsigned msAfter, float knots, char status = 'A') {
  return GPS_RMC(plusMs(kT0, msAfter), status, at(x, y), knots, 0, Date(7, 3, 2024), 0);
}

// Both routes across the line give the same time for evenly spaced fixes: previous to current is
// 10 + 5 hundredths, older to current is 150/200 of 20, also 15. Moving previous to x = -10
// separates them: the direct route gives 10 + 1 = 11 and the bridge still 15. An unusable current
// fix ends the search at once, since both routes end there. Usable speeds lie above 3.0 knots and
// go up to 400 inclusive.
TEST(CrossingTimeFromRmc, UsesThePreviousFixThenBridgesToTheOlderOne) {
  const TrackLine line = lineHeading(0);
  const GPS_RMC older = fix(-150, 0, 0, 60);
  const GPS_RMC previous = fix(-50, 0, 100, 60);
  const GPS_RMC current = fix(50, 0, 200, 60);
  const std::int32_t t0 = static_cast<std::int32_t>(kT0.hundredths());
  EXPECT_EQ(crossingTimeFromRmc(&older, &previous, &current, line), t0 + 15);

  struct Case {
    const char* what;
    GPS_RMC older, previous, current;
    std::int32_t expected;
  } cases[] = {
      {"previous without a fix: older to current", fix(-150, 0, 0, 60), fix(-50, 0, 100, 60, 'V'), current,
       t0 + 15},
      {"previous at exactly 3.0 knots: older to current", older, fix(-50, 0, 100, 3.0f), current, t0 + 15},
      {"previous and current before the line: older gives nothing either", older, fix(-50, 0, 100, 60),
       fix(-20, 0, 200, 60), -1},
      {"current at exactly 3.0 knots", older, previous, fix(50, 0, 200, 3.0f), -1},
      {"current just above 3.0 knots", older, previous, fix(50, 0, 200, 3.01f), t0 + 15},
      {"current without a fix", older, previous, fix(50, 0, 200, 60, 'V'), -1},
      {"older and previous unusable", fix(-150, 0, 0, 2), fix(-50, 0, 100, 2), current, -1},
      // A speed below zero or beyond any motorcycle's is none: it says nothing of moving.
      {"previous at a speed no motorcycle reaches: older to current", older, fix(-10, 0, 100, 5000), current,
       t0 + 15},
      {"previous at the highest speed there is", older, fix(-10, 0, 100, 400), current, t0 + 11},
      {"current at a speed below zero", older, previous, fix(50, 0, 200, -60), -1},
      {"current at a speed no motorcycle reaches", older, previous, fix(50, 0, 200, 400.5f), -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(crossingTimeFromRmc(&c.older, &c.previous, &c.current, line), c.expected) << c.what;
}

// Each fix carries two separate validity marks. Clearing the first stops crossingTimeFromRmc but
// leaves crossingTimeFromRmcAlt working on the same three fixes, until the second mark is cleared
// too.
TEST(CrossingTimeFromRmc, TheSecondStatusStillFindsCheckpointsOnUsedFixes) {
  const TrackLine line = lineHeading(0);
  GPS_RMC fixes[3] = {fix(-150, 0, 0, 60), fix(-50, 0, 100, 60), fix(50, 0, 200, 60)};
  for (GPS_RMC& f : fixes) f.invalidateStatus();
  EXPECT_EQ(crossingTimeFromRmc(&fixes[0], &fixes[1], &fixes[2], line), -1);
  EXPECT_EQ(crossingTimeFromRmcAlt(&fixes[0], &fixes[1], &fixes[2], line),
            static_cast<std::int32_t>(kT0.hundredths()) + 15);
  for (GPS_RMC& f : fixes) f.invalidateStatusB();
  EXPECT_EQ(crossingTimeFromRmcAlt(&fixes[0], &fixes[1], &fixes[2], line), -1);
}

}  // namespace
