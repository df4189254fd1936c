#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "gps/CircuitsFile.h"
#include "gps/Track.h"

// The circuits the PC application uploads, one record a line between its
// start and end lines; the buffer outlives a connection, as the upload may
// span several. An upload replaces the library only when it holds exactly
// 20 circuits with 20 different names, each one that can be a file name
// (no "/", "..", control characters) and that the circuits file can hold
// (no leading '#'): any other upload changes nothing. A name of Latin-1
// text is taken as UTF-8, as the circuits file takes it.
class CircuitUpload {
 public:
  static constexpr std::size_t kCircuiti = kCircuitiInUso;

  // "CircuitiInizio": the buffer is emptied.
  void inizio();
  // One "Circuito:" record, read as the circuits file reads it.
  void aggiungi(const std::string& record);
  // "CircuitiFine": the 20 circuits when the upload may replace the library
  // (they stay in the buffer, so the same end line imports them again);
  // otherwise none, the reason given back for the log and the buffer emptied.
  std::optional<std::vector<Track>> fine(std::string& motivo);
  // The records received since the buffer was last emptied.
  std::size_t ricevuti() const { return ricevuti_; }

 private:
  std::vector<Track> circuiti_;
  // Records beyond the 21st are counted, not kept: the upload is refused anyway.
  std::size_t ricevuti_ = 0;
};
