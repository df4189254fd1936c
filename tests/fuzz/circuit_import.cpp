// Any bytes as a circuit import: before the first blank line a circuits
// file (the library in use), after it one circuit record a line, as the PC
// application's list arrives. The merge never crashes, and the library it
// leaves writes a file that reads back into the same file.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "controller/CircuitImport.h"
#include "gps/TrackManager.h"
#include "tests/fuzz/CircuitsText.h"

using namespace circuitsText;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qInstallMessageHandler(silent);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::size_t blank = text.find("\n\n");
  TrackManager library = read(text.substr(0, blank));
  std::vector<Track> sent;
  if (blank != std::string::npos) {
    std::istringstream lines(text.substr(blank + 2));
    for (std::string line; std::getline(lines, line);) {
      Track track;
      track.fromRecord(line);
      sent.push_back(track);
    }
  }
  unisciCircuiti(library, sent);
  const std::string once = written(library);
  if (written(read(once)) != once) std::abort();
  return 0;
}
