/*
 * Replays whole simulated rides through the crossing detection and compares the crossings found
 * with the exact ones the simulator knows. Each test shapes a GpsScenario, generates the ride from
 * it and checks counts and the largest lap time error. Where a scenario is meant to produce a
 * special situation, the test first asserts that the situation really arises, so that a change in
 * the simulator cannot leave it passing for nothing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "gps/CircuitsFile.h"
#include "gps/LineCrossing.h"
#include "gps/TrackManager.h"
#include "sim/CrossingReplay.h"
#include "sim/GpsSimulator.h"
#include "sim/SimulatedCircuit.h"

namespace {

struct Ride {
  TruthComparison comparison;
  std::vector<CrossingReplay::Crossing> found;
};

// Builds its own simulator from the scenario. Tests that also inspect epochs or truth build a
// second one and rely on the same scenario giving the same ride.
Ride ride(const GpsScenario& scenario) {
  const GpsSimulator gps(scenario);
  const std::vector<CrossingReplay::Crossing> found = CrossingReplay::ofRide(gps);
  return {compareWithTruth(found, gps.truth()), found};
}

constexpr std::int64_t kMorning = 1709805600000;  // 7 March 2024 10:00 UTC

GpsScenario laps(int n) {
  GpsScenario scenario;
  scenario.laps = n;
  scenario.startUtcMs = kMorning;
  return scenario;
}

int finishesFound(const Ride& r) {
  int n = 0;
  for (const CrossingReplay::Crossing& c : r.found) n += c.line == 0;
  return n;
}

TEST(SimulatedRide, EveryCrossingFoundAtEachRate) {
  struct Case {
    int rate;
    double lapErrorMs;
  } cases[] = {{10, 25}, {5, 25}, {1, 60}};
  for (const Case& c : cases) {
    GpsScenario scenario = laps(3);
    scenario.rateHz = c.rate;
    const TruthComparison r = ride(scenario).comparison;
    // Four passes of the finish line for three laps, plus three crossings of the other lines in
    // each lap: 13.
    EXPECT_EQ(r.truthCrossings, 4 + 3 * 3) << c.rate;
    EXPECT_EQ(r.matched, r.truthCrossings) << c.rate;
    EXPECT_EQ(r.unmatched, 0) << c.rate;
    EXPECT_EQ(r.laps, 3) << c.rate;
    EXPECT_LT(r.maxLapErrorMs, c.lapErrorMs) << c.rate;
  }
}

TEST(SimulatedRide, LapsAcrossMidnightUtc) {
  // Place the first full lap's end between the fixes of 23:59:59.900 and
  // 00:00:00.000.
  const GpsSimulator probe(laps(3));
  double end = 0;
  for (const GpsSimulator::Crossing& c : probe.truth())
    if (c.line == 0 && c.crossing == 1) end = c.ms;
  const std::int64_t endOfDayMs = 86400000;
  // Rounds the crossing down to the 100 ms grid of the fixes, which gives the time of the last fix
  // before it.
  const double fixBefore = end - std::fmod(end, 100.0);
  GpsScenario scenario = laps(3);
  // Moves the start so that this fix falls on 23:59:59.900. The shift is a whole number of 100 ms
  // steps, so the fixes keep their places along the track and the crossing keeps its offset: one
  // 37 ms after its fix lands at 86399937.
  scenario.startUtcMs = kMorning + (endOfDayMs - 100) - static_cast<std::int64_t>(fixBefore);
  const GpsSimulator gps(scenario);
  double midnightCrossing = 0;
  for (const GpsSimulator::Crossing& c : gps.truth())
    if (c.line == 0 && c.crossing == 1) midnightCrossing = c.ms;
  // Confirms that the lap ends in the last 100 ms of the day, so the segment that holds the
  // crossing spans midnight.
  ASSERT_GT(midnightCrossing, endOfDayMs - 100);
  ASSERT_LT(midnightCrossing, endOfDayMs);

  const Ride r = ride(scenario);
  EXPECT_EQ(r.comparison.matched, r.comparison.truthCrossings);
  EXPECT_EQ(r.comparison.laps, 3);
  EXPECT_LT(r.comparison.maxLapErrorMs, 25);
}

TEST(SimulatedRide, AGapWithoutAFixBeforeTheLine) {
  // The receiver's sentences without a fix carry no position: the lap timer
  // drops them, and the fixes on either side still span the line while they
  // lie near it.
  struct Case {
    const char* what;
    int gapFixes;
    int finishes;
    int laps;
  } cases[] = {
      {"one fix lost: bridged", 1, 4, 3},
      {"three fixes lost: bridged", 3, 4, 3},
      {"twenty seconds lost: the crossing is missed, and its two laps with it", 200, 3, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GpsScenario scenario = laps(3);
    scenario.gapLap = 2;
    scenario.gapFixes = c.gapFixes;
    const Ride r = ride(scenario);
    EXPECT_EQ(finishesFound(r), c.finishes);
    // A crossing lost in the gap does not count here: this stays 0 even in the last case, where
    // one finish is missing. It counts crossings found that the truth does not have.
    EXPECT_EQ(r.comparison.unmatched, 0);
    EXPECT_EQ(r.comparison.laps, c.laps);
    EXPECT_LT(r.comparison.maxLapErrorMs, 30);
  }
}

TEST(SimulatedRide, AFixOnTheLineGivesItsOwnTimeOnce) {
  GpsScenario scenario = laps(3);
  scenario.lineFixLap = 2;
  const GpsSimulator gps(scenario);
  bool onTheLine = false;
  for (const GpsSimulator::Epoch& epoch : gps.epochs())
    onTheLine |= epoch.sentences.find(",A,4604.2100,N,01314.6200,E,") != std::string::npos;
  // The sentence must carry the line's own coordinates, otherwise the ride would test an ordinary
  // crossing between two fixes.
  ASSERT_TRUE(onTheLine);
  double exact = 0;
  for (const GpsSimulator::Crossing& c : gps.truth())
    if (c.line == 0 && c.crossing == 2) exact = c.ms;
  // A crossing on a fix falls on the 100 ms grid, so it can be compared below for exact equality
  // in whole hundredths.
  ASSERT_EQ(std::fmod(exact, 100.0), 0.0);

  const Ride r = ride(scenario);
  EXPECT_EQ(r.comparison.matched, r.comparison.truthCrossings);
  EXPECT_EQ(r.comparison.unmatched, 0);
  int hits = 0;
  for (const CrossingReplay::Crossing& c : r.found) hits += c.line == 0 && c.hundredths * 10.0 == exact;
  // The fix ends one segment and starts the next; two hits would mean that both had reported it.
  EXPECT_EQ(hits, 1);
}

TEST(SimulatedRide, APassNearTheLineTheOtherWayIsNoCrossing) {
  GpsScenario scenario = laps(3);
  scenario.nearPass = true;
  const GpsSimulator gps(scenario);
  // The return straight does pass within the distance tested around the
  // line's point, the other way.
  const TrackLine finish = simulatedCircuit(gps).getFinishLine();
  const std::int32_t lat0 = finish.position().latitude().value();
  const std::int32_t lon0 = finish.position().longitude().value();
  bool near = false;
  std::unique_ptr<GPS_RMC> previous;
  for (const GpsSimulator::Epoch& epoch : gps.epochs()) {
    // An epoch may hold other sentences before the RMC one, so the text is cut from there. If it
    // were absent, find would give npos and substr would throw.
    auto fix = std::make_unique<GPS_RMC>(epoch.sentences.substr(epoch.sentences.find("$GPRMC")));
    const std::int32_t lat = fix->getPosition().latitude().value(),
                       lon = fix->getPosition().longitude().value();
    // These are the limits findLineCrossing sets on the distance of the foot from the line's
    // point: 200 units of latitude and 300 of longitude.
    if (previous && std::abs(lat - lat0) <= 200 && std::abs(lon - lon0) <= 300) {
      const int heading = headingBetween(previous->getPosition().longitude().value(),
                                         previous->getPosition().latitude().value(), lon, lat);
      // Near the opposite heading, within 30 degrees: with the finish at 200 and travel at 10 the
      // difference is 190, which is 10 away from 180.
      near |= std::abs(std::abs(heading - finish.heading()) - 180) < 30;
    }
    previous = std::move(fix);
  }
  ASSERT_TRUE(near);
  const Ride r = ride(scenario);
  EXPECT_EQ(r.comparison.matched, r.comparison.truthCrossings);
  EXPECT_EQ(r.comparison.unmatched, 0);
  EXPECT_EQ(finishesFound(r), 4);
}

TEST(SimulatedRide, PositionNoise) {
  GpsScenario scenario = laps(5);
  scenario.noiseMetres = 0.5;
  const TruthComparison r = ride(scenario).comparison;
  EXPECT_EQ(r.unmatched, 0);
  EXPECT_EQ(r.laps, 5);
  // An error of exactly zero would mean that the noise had not reached the fixes.
  EXPECT_GT(r.maxLapErrorMs, 0);
  EXPECT_LT(r.maxLapErrorMs, 80);
}

TEST(SimulatedRide, TheSimulatorsCircuitsFileIsTheDashboardsOwn) {
  const GpsSimulator gps(laps(1));
  std::vector<Track> tracks{simulatedCircuit(gps)};
  // Fills the list up to 20 circuits with numbered empty ones, padded to two digits: "Vuoto 01" to
  // "Vuoto 19". The comparison below is on the exact text, so names and count both matter.
  for (int i = 1; i <= 19; ++i) tracks.emplace_back((i < 10 ? "Vuoto 0" : "Vuoto ") + std::to_string(i));
  std::ostringstream written;
  scriviFileCircuiti(TrackManager(tracks), written);
  EXPECT_EQ(gps.circuitsFileText(), written.str());
}

}  // namespace
