// Any bytes as a circuits file: the reader always gives a library, never a
// crash, and the library it gives writes a file that reads back into the
// same file. The first line, as a circuit record received whole, fills a
// circuit without a crash either.
#include <QtGlobal>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "gps/CircuitsFile.h"
#include "gps/TrackManager.h"

namespace {

// The reader logs what it skips: millions of lines would only slow the search.
void silent(QtMsgType, const QMessageLogContext&, const QString&) {}

std::string written(const TrackManager& library) {
  std::ostringstream out;
  scriviFileCircuiti(library, out);
  return out.str();
}

TrackManager read(const std::string& text) {
  TrackManager library;
  std::istringstream in(text);
  parseFileCircuiti(library, in);
  return library;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qInstallMessageHandler(silent);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string once = written(read(text));
  if (written(read(once)) != once) std::abort();

  Track track;
  track.fromRecord(text.substr(0, text.find('\n')));
  TrackManager({track}).getTrackLines();
  return 0;
}
