// Any bytes as a circuits file from the USB key, against the recorded
// library of the tests as the one in use, and as the library in use against
// that recorded file: the merge never crashes and leaves a library that
// writes a file reading back into the same file. Every circuit's trace is
// then projected into the lap pages' three frames, with its lines placed on
// it: no raw number of a broken file may overflow the projection.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "gps/TrackManager.h"
#include "pages/laps/KeyCircuitMerge.h"
#include "pages/laps/LapPages.h"
#include "pages/laps/TraceProjection.h"
#include "tests/fuzz/CircuitsText.h"

using namespace circuitsText;

namespace {

std::string registrato;

void proietta(const TrackManager& library) {
  for (const Track& t : library.getTracks()) {
    for (const TraceFrame* frame : {&TraceFrame::kSmall, &TraceFrame::kFull, &TraceFrame::kPredictive}) {
      const TraceProjection p(t, *frame);
      for (std::size_t i = 0; i < p.count(); ++i) p.at(i, 465);
      for (int k = 0; k < 4; ++k) p.project(LapPages::linea(t, k).position(), 465);
    }
  }
}

void unisci(const std::string& dalFile, const std::string& inUso) {
  TrackManager file = read(dalFile);
  unisciDallaChiavetta(file, read(inUso));
  const std::string once = written(file);
  if (written(read(once)) != once) std::abort();
  proietta(file);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qInstallMessageHandler(silent);
  std::ifstream in(KELVRA_FUZZ_RECORDED_CIRCUITS, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  registrato = text.str();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  unisci(text, registrato);
  unisci(registrato, text);
  return 0;
}
