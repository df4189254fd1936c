// How close the lap times found from simulated fixes come to the exact
// ones: rides of 20 laps through the GPS line handling and the lap timing,
// at each fix rate, with and without position error.
#include <QCoreApplication>
#include <cstdio>

#include "sim/CrossingReplay.h"
#include "sim/GpsSimulator.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  std::printf("%-6s %-10s %-14s %-18s %-20s\n", "rate", "noise", "laps found", "max lap error",
              "max crossing error");
  for (int rate : {10, 5, 1}) {
    for (double noise : {0.0, 0.5, 1.0}) {
      GpsScenario scenario;
      scenario.rateHz = rate;
      scenario.laps = 20;
      scenario.noiseMetres = noise;
      scenario.startUtcMs = 1709805600000;
      const GpsSimulator gps(scenario);
      const TruthComparison c = compareWithTruth(CrossingReplay::ofRide(gps), gps.truth());
      std::printf("%2d Hz  %4.1f m     %2d of %2d       %6.1f ms          %6.1f ms\n", rate, noise, c.laps,
                  scenario.laps, c.maxLapErrorMs, c.maxCrossingErrorMs);
    }
  }
  return 0;
}
