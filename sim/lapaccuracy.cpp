// How close the lap times found from simulated fixes come to the exact
// ones: rides through the GPS line handling and the dashboard's lap timer,
// at each fix rate, with and without position error, over several noise
// seeds; the spread of the lap errors over all their laps.
#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "sim/CrossingReplay.h"
#include "sim/GpsSimulator.h"

namespace {

constexpr int kLapsPerRide = 20;
constexpr unsigned kSeeds = 10;
constexpr std::int64_t kStartUtcMs = 1709805600000;  // 7 March 2024 10:00 UTC

// The value at fraction q of the sorted errors, nearest rank.
double quantile(const std::vector<double>& sorted, double q) {
  if (sorted.empty()) return 0;
  const std::size_t rank = static_cast<std::size_t>(std::ceil(q * static_cast<double>(sorted.size())));
  return sorted[std::min(sorted.size(), std::max<std::size_t>(rank, 1)) - 1];
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  std::printf(
      "Lap error: |lap time given by the lap timer - exact lap time of the simulated ride|, over the laps\n"
      "whose two finish crossings were both found. Each row: %u rides (noise seeds 1..%u) of %d laps\n"
      "each, started %s UTC; noise is the standard deviation of the position error per axis and fix\n"
      "(without noise the seeds give the same ride). Median and p95 by nearest rank; worst crossing:\n"
      "the largest error of one finish or split crossing time.\n\n",
      kSeeds, kSeeds, kLapsPerRide, "2024-03-07 10:00:00");
  std::printf("%-6s %-7s %-12s %-12s %-12s %-12s %-18s\n", "rate", "noise", "laps timed", "median", "p95",
              "worst", "worst crossing");
  for (int rate : {10, 5, 1}) {
    for (double noise : {0.0, 0.5, 1.0}) {
      std::vector<double> errors;
      double worstCrossingMs = 0;
      for (unsigned seed = 1; seed <= kSeeds; ++seed) {
        GpsScenario scenario;
        scenario.rateHz = rate;
        scenario.laps = kLapsPerRide;
        scenario.noiseMetres = noise;
        scenario.seed = seed;
        scenario.startUtcMs = kStartUtcMs;
        const GpsSimulator gps(scenario);
        const TruthComparison c = compareWithTruth(CrossingReplay::ofRide(gps), gps.truth());
        errors.insert(errors.end(), c.lapErrorsMs.begin(), c.lapErrorsMs.end());
        worstCrossingMs = std::max(worstCrossingMs, c.maxCrossingErrorMs);
      }
      std::sort(errors.begin(), errors.end());
      char timed[16];
      std::snprintf(timed, sizeof timed, "%zu of %u", errors.size(), kSeeds * kLapsPerRide);
      std::printf("%2d Hz  %3.1f m   %-12s %6.1f ms    %6.1f ms    %6.1f ms    %6.1f ms\n", rate, noise,
                  timed, quantile(errors, 0.5), quantile(errors, 0.95), errors.empty() ? 0.0 : errors.back(),
                  worstCrossingMs);
    }
  }
  return 0;
}
