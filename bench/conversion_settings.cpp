// The vehicle configuration: building it from its file (done before main and
// by the settings import) and refreshing its cache, which every setter that
// a settings page calls performs.
#include <benchmark/benchmark.h>
#include <string>

#include "platform/RootFolder.h"
#include "vehicle/ConversionSettings.h"

namespace {

// A complete vehicle file in the process's root folder.
struct VehicleFile {
  VehicleFile() : path(RootFolder::resolve("/bench-conversionSettings.cfg")) {
    ConversionSettings settings(path);
    settings.setTipoMoto(61);
    settings.salva();
  }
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
