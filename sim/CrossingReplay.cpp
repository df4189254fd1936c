/*
 * Replays a simulated ride through the real sentence parsing and lap timing, then measures the
 * crossings found against the simulator's exact ones. ofRide feeds each epoch's sentences byte by
 * byte into a GpsThread, whose RMC fixes reach add and its LapTimer. compareWithTruth then pairs
 * found with exact crossings and derives lap errors from consecutive finish crossings.
 */
#include "sim/CrossingReplay.h"

#include <cmath>
#include <map>

#include "gps/GpsThread.h"
#include "sim/SimulatedCircuit.h"

namespace {

constexpr double kDayMs = 86400000.0;

// found minus exact, on the clock of the day.
double differenceMs(std::int32_t hundredths, double exactMs) {
  // The wrap keeps a crossing near midnight from looking a day off: 1 hundredth found against
  // 86399990 ms exact gives -86399980, which becomes 20 ms.
  double d = std::fmod(hundredths * 10.0 - exactMs, kDayMs);
  if (d > kDayMs / 2) d -= kDayMs;
  if (d < -kDayMs / 2) d += kDayMs;
  return d;
}

}  // namespace

CrossingReplay::CrossingReplay(const Track& circuit) { timer_.setCircuit(circuit); }

std::vector<CrossingReplay::Crossing> CrossingReplay::ofRide(const GpsSimulator& gps) {
  CrossingReplay replay(simulatedCircuit(gps));
  GpsThread line("/nonexistent");
  // Each handler takes ownership of the sentence object it receives, so the unused GSA and GGA
  // ones must be deleted.
  QObject::connect(&line, &GpsThread::RmcArrived,
                   [&replay](GPS_RMC* rmc) { replay.add(std::unique_ptr<GPS_RMC>(rmc)); });
  QObject::connect(&line, &GpsThread::GsaArrived, [](GPS_GSA* gsa) { delete gsa; });
  QObject::connect(&line, &GpsThread::GgaArrived, [](GPS_GGA* gga) { delete gga; });
  for (const GpsSimulator::Epoch& epoch : gps.epochs())
    for (char c : epoch.sentences) line.processByte(c);
  return replay.crossings();
}

void CrossingReplay::add(std::unique_ptr<GPS_RMC> fix) {
  // A fix that the timer does not accept ends here, before timeLines is asked about it.
  if (!timer_.addFix(std::move(fix))) return;
  const LapTimer::Event event = timer_.timeLines();
  switch (event.outcome) {
    case LapTimer::Outcome::SessionStarted:
    case LapTimer::Outcome::LapCompleted:
    case LapTimer::Outcome::SplitCrossed:
      crossings_.push_back({event.line, event.time, event.interval});
      break;
    default:
      break;
  }
}

TruthComparison compareWithTruth(const std::vector<CrossingReplay::Crossing>& found,
                                 const std::vector<GpsSimulator::Crossing>& truth) {
  TruthComparison result;
  result.truthCrossings = static_cast<int>(truth.size());
  // The lap time given at each finish crossing found, and the exact
  // crossing time, by crossing number.
  std::map<int, std::pair<std::int32_t, double>> finishes;
  for (const CrossingReplay::Crossing& c : found) {
    const GpsSimulator::Crossing* match = nullptr;
    for (const GpsSimulator::Crossing& t : truth)
      if (t.line == c.line && std::fabs(differenceMs(c.hundredths, t.ms)) < 1000.0) match = &t;
    if (match == nullptr) {
      ++result.unmatched;
      continue;
    }
    ++result.matched;
    result.maxCrossingErrorMs =
        std::max(result.maxCrossingErrorMs, std::fabs(differenceMs(c.hundredths, match->ms)));
    // Keyed by the exact crossing's number, so a missed crossing leaves a gap here.
    if (c.line == 0) finishes[match->crossing] = {c.interval, match->ms};
  }
  for (const auto& entry : finishes) {
    const auto previous = finishes.find(entry.first - 1);
    // Without the finish crossing just before, there is no exact lap to compare, so the first one
    // found is skipped too.
    if (previous == finishes.end()) continue;
    ++result.laps;
    const double foundMs = entry.second.first * 10.0;
    const double exactMs = entry.second.second - previous->second.second;
    result.lapErrorsMs.push_back(std::fabs(foundMs - exactMs));
    result.maxLapErrorMs = std::max(result.maxLapErrorMs, result.lapErrorsMs.back());
  }
  return result;
}
