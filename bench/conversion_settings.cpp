// The vehicle configuration: building it from its file (done before main and
// by the settings import) and refreshing its cache, which every setter that
// a settings page calls performs.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <cstdlib>
#include <fstream>
#include <string>

#include "vehicle/ConversionSettings.h"

namespace {

// A folder of its own holding a complete vehicle file.
struct VehicleFile {
  VehicleFile() {
    char pattern[] = "/tmp/kelvra-bench-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) std::abort();
    folder = pattern;
    path = folder + "/conversionSettings.cfg";
    ConversionSettings settings(path);
    settings.setTipoMoto(61);
    settings.salva();
  }
  ~VehicleFile() {
    ::unlink(path.c_str());
    ::rmdir(folder.c_str());
  }
  std::string folder;
  std::string path;
};

const VehicleFile& vehicleFile() {
  static const VehicleFile file;
  return file;
}

void BM_ConversionSettingsBuild(benchmark::State& state) {
  const std::string& path = vehicleFile().path;
  for (auto _ : state) {
    ConversionSettings settings(path);
    benchmark::DoNotOptimize(settings.getTipoMoto());
  }
}
BENCHMARK(BM_ConversionSettingsBuild);

void BM_ConversionSettingsRefresh(benchmark::State& state) {
  ConversionSettings settings(vehicleFile().path);
  for (auto _ : state) {
    settings.aggiorna();
    benchmark::DoNotOptimize(settings.getDecimali(139));
  }
}
BENCHMARK(BM_ConversionSettingsRefresh);

void BM_ConversionSettingsModelCode(benchmark::State& state) {
  const ConversionSettings settings(vehicleFile().path);
  for (auto _ : state) benchmark::DoNotOptimize(settings.getTipoMoto());
}
BENCHMARK(BM_ConversionSettingsModelCode);

}  // namespace
