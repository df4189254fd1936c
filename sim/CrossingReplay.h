#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/GPS_RMC.h"
#include "gps/LapTimer.h"
#include "gps/Track.h"
#include "sim/GpsSimulator.h"

// The dashboard's lap timing over a stream of fixes: the crossings it keeps
// (session starts, laps and splits), in order.
class CrossingReplay {
 public:
  struct Crossing {
    int line;  // 0 the finish line, 1 to 3 the split lines
    std::int32_t hundredths;
    // The lap or sector time the timer gave; for the crossing that starts
    // the session, 0.
    std::int32_t interval;
  };

  explicit CrossingReplay(const Track& circuit);

  // The simulator's sentences through the GPS thread's line handling (no
  // serial line) and the lap timing on its circuit: the crossings kept.
  static std::vector<Crossing> ofRide(const GpsSimulator& gps);

  void add(std::unique_ptr<GPS_RMC> fix);
  const std::vector<Crossing>& crossings() const { return crossings_; }

 private:
  LapTimer timer_;
  std::vector<Crossing> crossings_;
};

// How the crossings found from the fixes compare with the exact ones.
struct TruthComparison {
  int truthCrossings = 0;
  int matched = 0;    // found within a second of an exact crossing of that line
  int unmatched = 0;  // found where the ride crossed no such line
  int laps = 0;       // laps whose two finish crossings were both found
  double maxCrossingErrorMs = 0;
  double maxLapErrorMs = 0;
  // Of each of those laps: the lap time given minus the exact one, absolute.
  std::vector<double> lapErrorsMs;
};
TruthComparison compareWithTruth(const std::vector<CrossingReplay::Crossing>& found,
                                 const std::vector<GpsSimulator::Crossing>& truth);
