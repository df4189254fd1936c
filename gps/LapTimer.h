#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/GPS_RMC.h"
#include "gps/Track.h"
#include "gps/TrackLine.h"

// Lap timing over GPS fixes on one circuit: the last three fixes, the finish
// and split lines tested on them, the lap start and split crossings of the
// running lap, and the predictive checkpoints of the lap. It says what each
// fix or reported crossing did; what is made of it (lap records, best times,
// screens, sentences) is the caller's. Crossing times are hundredths of the
// UTC day, laps and sectors crossingIntervals of them. GUI thread only.
class LapTimer {
 public:
  // A finish crossing closer than this to the lap start is ignored.
  static constexpr std::int32_t kMinimumLap = 300;
  // A split crossing closer than this to the crossing before is ignored.
  static constexpr std::int32_t kMinimumSector = 500;
  // The time of a sector or checkpoint not run (59:59.00).
  static constexpr std::int32_t kNoTime = 359900;

  enum class Outcome {
    None,
    SessionStarted,  // a finish crossing with no lap running: the first lap begins
    LapCompleted,    // a finish crossing ends the lap and begins the next one
    LapTooShort,     // a finish crossing under kMinimumLap after the lap start: the lap goes on
    SplitCrossed,
    SplitTooSoon,  // under kMinimumSector after the crossing before: ignored
  };

  struct Event {
    Outcome outcome = Outcome::None;
    int line = 0;            // 0 the finish line, 1 to 3 a split line
    std::int32_t time = -1;  // the crossing
    // LapCompleted: the lap time. SplitCrossed: the sector that ends there,
    // kNoTime when the line before it was missed in this lap. LapTooShort and
    // SplitTooSoon: the time since the crossing it was measured from.
    std::int32_t interval = 0;
    // LapCompleted: the lap's sectors 1 to 4, kNoTime for those not run.
    std::array<std::int32_t, 4> sectors{kNoTime, kNoTime, kNoTime, kNoTime};
  };

  // The circuit's finish and split lines are timed from now on; call it
  // again whenever the circuit or one of its lines changes.
  void setCircuit(const Track& circuit);
  // While on, a transponder reports the finish and split crossings (finish,
  // split): the fixes are not tested against those lines, and three splits
  // are counted whatever the circuit holds.
  void setTransponder(bool on) { transponder_ = on; }

  // A valid record becomes the last fix, the last one the previous fix and
  // the previous one the oldest; the oldest is freed. A record that is not
  // valid is dropped (false).
  bool addFix(std::unique_ptr<GPS_RMC> fix);
  // nullptr until that many fixes have come.
  const GPS_RMC* lastFix() const { return fixes_[2].get(); }
  const GPS_RMC* previousFix() const { return fixes_[1].get(); }
  const GPS_RMC* oldestFix() const { return fixes_[0].get(); }

  // The finish line, then the split expected next and the later ones (a
  // split line the GPS missed is passed over), on the three fixes. A crossing
  // found, kept or ignored, marks the three fixes used (first status 'V'),
  // so that the next fix cannot find it again. Nothing before three fixes or
  // while a transponder times the lines.
  Event timeLines();
  // The checkpoints from the next one not crossed, on the second status of
  // the three fixes (timeLines leaves it alone): each one crossed takes its
  // time into the lap, and the next checkpoint moves past it, by at most
  // three places beyond the first one crossed on this fix. False, the next
  // checkpoint unchanged, when there is nothing to work a gap out from: no
  // checkpoints, fewer than three fixes, or a crossing at or before the lap
  // start.
  bool timeCheckpoints();

  // A finish crossing at time, found on the fixes or reported (a transponder,
  // the receiver's own finish time). Any finish crossing makes split 1 the
  // one expected next, when that line is set.
  Event finish(std::int32_t time);
  // A split crossing at time of line 1..3: that line becomes the split
  // expected, and once the crossing is kept the next set line after it.
  // Nothing while no lap runs.
  Event split(int line, std::int32_t time);
  // No lap runs and no split is expected until the next finish crossing.
  void endSession();

  // The checkpoint lines of the lap now beginning, none crossed yet.
  void setCheckpoints(std::vector<TrackLine> lines);
  // Time into the lap at each checkpoint, kNoTime until crossed.
  const std::vector<std::int32_t>& checkpointTimes() const { return checkpointTimes_; }
  // The first checkpoint not crossed yet.
  std::size_t nextCheckpoint() const { return nextCheckpoint_; }

  bool lapRunning() const { return running_; }
  // The last finish crossing kept; 0 while no lap runs.
  std::int32_t lapStart() const { return lapStart_; }
  // 1 to 3; 0 when only the finish line is looked for.
  int expectedSplit() const { return expected_; }
  // Of line 1..3 in the running lap; -1 when not crossed.
  std::int32_t splitCrossing(int line) const { return splitCrossings_[static_cast<std::size_t>(line - 1)]; }
  // 0 to 3: the split lines set in order from split 1 (a set line after an
  // unset one does not count), or 3 with a transponder.
  int splitCount() const;

 private:
  bool windowFull() const { return fixes_[0] != nullptr; }
  void markFixesUsed();
  void beginLap(std::int32_t time);
  void closeLastSector(std::int32_t time);
  // The split after line (0 the finish line) when it is set, else 0.
  int splitAfter(int line) const;

  std::array<std::unique_ptr<GPS_RMC>, 3> fixes_;  // oldest, previous, last
  TrackLine finish_;
  std::array<TrackLine, 3> splits_;
  bool transponder_ = false;

  bool running_ = false;
  std::int32_t lapStart_ = 0;
  int expected_ = 0;
  std::array<std::int32_t, 3> splitCrossings_{-1, -1, -1};
  std::array<std::int32_t, 4> sectors_{kNoTime, kNoTime, kNoTime, kNoTime};

  std::vector<TrackLine> checkpoints_;
  std::vector<std::int32_t> checkpointTimes_;
  std::size_t nextCheckpoint_ = 0;
};
