#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "controller/ClockMs.h"
#include "core/Date.h"
#include "gps/LapTimer.h"
#include "gps/TrackLine.h"

class Track;

// The predictive lap: a checkpoint line at each point of the circuit's map,
// the running lap's time into the lap at each one the rider crosses, set
// against the time of a reference lap at the same checkpoint, and the text
// the race screen shows of it: the gap so far, or the lap time the running
// lap heads for. Two references are kept in the circuit, so that they go
// into the library with it: the best lap's and the best lap of the day's.
// The lap timer keeps the checkpoints and their times in hundredths; the
// circuit keeps the references in milliseconds, as its file has them. The
// track visual settings choose the reference and the text. The text changes
// at most twice a second. GUI thread only.
class PredictiveLap {
 public:
  static constexpr std::int64_t kCambioTestoMs = 500;
  static constexpr std::int32_t kNessunTempo = LapTimer::kNoTime;

  struct Azioni {
    MonotonicMs trascorsoMs;
    // The current circuit, null when none.
    std::function<Track*()> circuito = [] { return nullptr; };
    // The date of the last valid fix.
    std::function<Date()> dataUltimoFix = [] { return Date(); };
  };

  PredictiveLap(LapTimer& timer, Azioni azioni);

  // At each finish crossing found on the fixes, before the lap it ends is
  // closed: giroInCorso false when the crossing starts a session, else the
  // lap it ends (hundredths). Updates the references and builds the
  // checkpoints of the lap that begins.
  void preparaPredictive(bool giroInCorso, std::int32_t giro);
  // The checkpoints of the map, none crossed, and the text back to its start.
  void creaCheckpointPredictive();
  // The checkpoint line of map point i; a default line, not valid, without
  // a circuit or past its map.
  TrackLine calcolaLineaCheckpoint(std::size_t i) const;
  // The running lap's checkpoint times become the best lap's reference.
  void impostaRiferimentoPredictive();
  // The checkpoints crossed by the last fixes, then the text.
  void calcolaPuntoPredictive();
  void calcolaDeltaPredictive();

  QString getTestoDisplay() const { return testoMostrato_; }

 private:
  // The time of checkpoint k of a reference, in hundredths.
  static std::int32_t centesimiRiferimento(std::int32_t ms);
  QString testoNuovo(std::size_t prossimo);

  LapTimer& timer_;
  Azioni azioni_;
  std::size_t checkpointMostrato_ = 0;
  QString testoLavoro_;
  QString testoMostrato_;
  std::int64_t ultimoCambio_ = 0;
};
