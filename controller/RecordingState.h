#pragma once

#include <cstdint>

#include "controller/TimeWindow.h"

// The state that decides when a recording may start or must stop, shared by
// recording control (which owns it) and the two automatic criteria, by the
// sensors on every packet and by GPS speed on every fix.
struct RecordingState {
  bool attiva = false;
  // The GPS criterion started this recording and has not yet agreed to stop it.
  bool partenzaGps = false;
  // Set when the logger could not be coupled, closed or written: no
  // automatic start for the rest of the run.
  bool erroreLogger = false;
  bool chiusuraFileInCorso = false;
  // The USB key's file failed at some time of this run (the data logger).
  bool erroreChiavetta = false;
  // Shutdown has begun: no recording starts any more.
  bool spegnimento = false;
  // Estimate of the bytes still free for session data.
  std::int64_t byteLiberi = 0;
  // The store ran out, or a data file could not be written, at some time of this run.
  bool memoriaPiena = false;
  // The 3 s (or 30 s) that a criterion's value must hold before a start or a stop.
  TimeWindow finestraSensori;
  TimeWindow finestraGps;
};
