// The CAN channel settings sit on the frame-decoding path (several getters
// per matching frame, from the GUI and the logger thread) and are loaded
// whole at start-up and after every import.
#include <benchmark/benchmark.h>
#include <fstream>
#include <string>

#include "can/CanSettings.h"
#include "platform/RootFolder.h"

namespace {

// A file with every channel configured, in the process's root folder.
struct FullFile {
  FullFile() : path(RootFolder::resolve("/bench-canSettings.cfg")) {
    std::ofstream out(path);
    for (int c = 0; c < CanSettings::kNumeroCanali; ++c)
      out << "canale" << c << "=9,Channel " << c << ",2,0.012207,-60.000000,0," << 256 + c
          << ",1,0,0000001111111111,0,2,0," << c % 256 << ",2\n";
  }
  std::string path;
};

const std::string& file() {
  static const FullFile full;
  return full.path;
}

void BM_CanSettingsLoad(benchmark::State& state) {
  for (auto _ : state) {
    CanSettings settings(file());
    benchmark::DoNotOptimize(settings);
  }
}
BENCHMARK(BM_CanSettingsLoad);

// What the decoder reads for one channel of a matching frame.
void BM_CanSettingsDecodeGetters(benchmark::State& state) {
  static CanSettings settings(file());
  int c = 8;
  for (auto _ : state) {
    benchmark::DoNotOptimize(settings.getTipoCanale(c));
    benchmark::DoNotOptimize(settings.getLineaCan(c));
    benchmark::DoNotOptimize(settings.getByteMultiplex(c));
    benchmark::DoNotOptimize(settings.getByteLsb(c));
    benchmark::DoNotOptimize(settings.getByteMsb(c));
    benchmark::DoNotOptimize(settings.getFormato(c));
    benchmark::DoNotOptimize(settings.getDivisione(c));
    c = c == 135 ? 8 : c + 1;
  }
}
BENCHMARK(BM_CanSettingsDecodeGetters)->Threads(1)->Threads(2);

void BM_CanSettingsMaskCopy(benchmark::State& state) {
  static CanSettings settings(file());
  for (auto _ : state) benchmark::DoNotOptimize(settings.getMaschera(20));
}
BENCHMARK(BM_CanSettingsMaskCopy);

}  // namespace
