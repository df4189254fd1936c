#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "core/GPS_RMC.h"
#include "gps/Track.h"
#include "sim/GpsSimulator.h"

// Lap timing over a stream of fixes as the dashboard's controller runs it:
// on each fix the finish line, then the split line expected next (and the
// later ones, so that a missed split is passed over), on the last three
// fixes; a crossing found makes those three fixes unusable.
class CrossingReplay {
 public:
  struct Crossing {
    int line;  // 0 the finish line, 1 to 3 the split lines
    std::int32_t hundredths;
  };

  explicit CrossingReplay(const Track& circuit);

  // The simulator's sentences through the GPS thread's line handling (no
  // serial line) and the lap timing on its circuit: the crossings found.
  static std::vector<Crossing> ofRide(const GpsSimulator& gps);

  void add(std::unique_ptr<GPS_RMC> fix);
  const std::vector<Crossing>& crossings() const { return crossings_; }

 private:
  void found(int line, std::int32_t hundredths);

  TrackLine lines_[4];
  // The split line expected next; 0 before the first finish crossing.
  int expected_ = 0;
  std::deque<std::unique_ptr<GPS_RMC>> fixes_;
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
};
TruthComparison compareWithTruth(const std::vector<CrossingReplay::Crossing>& found,
                                 const std::vector<GpsSimulator::Crossing>& truth);
