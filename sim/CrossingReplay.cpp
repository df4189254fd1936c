#include "sim/CrossingReplay.h"

#include <cmath>
#include <map>

#include "gps/GpsThread.h"
#include "gps/LineCrossing.h"
#include "sim/SimulatedCircuit.h"

namespace {

constexpr double kDayMs = 86400000.0;

// found minus exact, on the clock of the day.
double differenceMs(std::int32_t hundredths, double exactMs) {
  double d = std::fmod(hundredths * 10.0 - exactMs, kDayMs);
  if (d > kDayMs / 2) d -= kDayMs;
  if (d < -kDayMs / 2) d += kDayMs;
  return d;
}

}  // namespace

CrossingReplay::CrossingReplay(const Track& circuit)
    : lines_{circuit.getFinishLine(), circuit.getSplit1Line(), circuit.getSplit2Line(),
             circuit.getSplit3Line()} {}

std::vector<CrossingReplay::Crossing> CrossingReplay::ofRide(const GpsSimulator& gps) {
  CrossingReplay replay(simulatedCircuit(gps));
  GpsThread line("/nonexistent");
  QObject::connect(&line, &GpsThread::RmcArrived,
                   [&replay](GPS_RMC* rmc) { replay.add(std::unique_ptr<GPS_RMC>(rmc)); });
  QObject::connect(&line, &GpsThread::GsaArrived, [](GPS_GSA* gsa) { delete gsa; });
  QObject::connect(&line, &GpsThread::GgaArrived, [](GPS_GGA* gga) { delete gga; });
  for (const GpsSimulator::Epoch& epoch : gps.epochs())
    for (char c : epoch.sentences) line.processByte(c);
  return replay.crossings();
}

void CrossingReplay::add(std::unique_ptr<GPS_RMC> fix) {
  fixes_.push_back(std::move(fix));
  if (fixes_.size() > 3) fixes_.pop_front();
  if (fixes_.size() < 3) return;
  const GPS_RMC* older = fixes_[0].get();
  const GPS_RMC* previous = fixes_[1].get();
  const GPS_RMC* current = fixes_[2].get();
  const std::int32_t finish = crossingTimeFromRmc(older, previous, current, lines_[0]);
  if (finish != -1) {
    found(0, finish);
    expected_ = 1;
    return;
  }
  for (int split = expected_; split >= 1 && split <= 3; ++split) {
    if (!lines_[split].isValid()) continue;
    const std::int32_t time = crossingTimeFromRmc(older, previous, current, lines_[split]);
    if (time != -1) {
      found(split, time);
      expected_ = split + 1;
      return;
    }
  }
}

void CrossingReplay::found(int line, std::int32_t hundredths) {
  crossings_.push_back({line, hundredths});
  for (auto& fix : fixes_) fix->invalidateStatus();
}

TruthComparison compareWithTruth(const std::vector<CrossingReplay::Crossing>& found,
                                 const std::vector<GpsSimulator::Crossing>& truth) {
  TruthComparison result;
  result.truthCrossings = static_cast<int>(truth.size());
  // The exact finish crossing each found one stands for, by crossing number.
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
    if (c.line == 0) finishes[match->crossing] = {c.hundredths, match->ms};
  }
  for (const auto& entry : finishes) {
    const auto previous = finishes.find(entry.first - 1);
    if (previous == finishes.end()) continue;
    ++result.laps;
    const double foundMs = crossingInterval(previous->second.first, entry.second.first) * 10.0;
    const double exactMs = entry.second.second - previous->second.second;
    result.maxLapErrorMs = std::max(result.maxLapErrorMs, std::fabs(foundMs - exactMs));
  }
  return result;
}
