#pragma once

// A circuit library as the text of its circuits file and back, for the fuzz
// targets of the circuits: writing a library read from a text must give a
// text that reads back into the same text.
#include <QtGlobal>
#include <sstream>
#include <string>

#include "gps/CircuitsFile.h"
#include "gps/TrackManager.h"

namespace circuitsText {

// The reader logs what it skips: millions of lines would only slow the search.
inline void silent(QtMsgType, const QMessageLogContext&, const QString&) {}

inline std::string written(const TrackManager& library) {
  std::ostringstream out;
  scriviFileCircuiti(library, out);
  return out.str();
}

inline TrackManager read(const std::string& text) {
  TrackManager library;
  std::istringstream in(text);
  parseFileCircuiti(library, in);
  return library;
}

}  // namespace circuitsText
