// Any bytes as a circuits file: the reader always gives a library, never a
// crash, and the library it gives writes a file that reads back into the
// same file. The first line, as a circuit record received whole, fills a
// circuit without a crash either.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "gps/TrackManager.h"
#include "tests/fuzz/CircuitsText.h"

using namespace circuitsText;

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
