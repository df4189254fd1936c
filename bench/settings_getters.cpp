// The settings reads of one sensor packet: the alarm logic reads all 45
// channels, the controller and the race screen read cached acquisition and
// visual settings through the current-visual pointer. None may look a key up.
#include <benchmark/benchmark.h>

#include "core/AcquisitionSettings.h"
#include "core/AlarmSettings.h"
#include "core/VisualSettings.h"

namespace {

void BM_AlarmChannelsOfOnePacket(benchmark::State& state) {
  for (auto _ : state)
    for (int n = 0; n < AlarmSettings::kChannels; ++n)
      benchmark::DoNotOptimize(alarmSettings.getCanaleAllarme(n));
}
BENCHMARK(BM_AlarmChannelsOfOnePacket);

void BM_CachedGettersOfOnePacket(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(acquisitionSettings.getRecordingActive());
    benchmark::DoNotOptimize(acquisitionSettings.getAutoStartCriteria());
    benchmark::DoNotOptimize(acquisitionSettings.getMinSpeed());
    benchmark::DoNotOptimize(acquisitionSettings.getCalibrazione());
    benchmark::DoNotOptimize(acquisitionSettings.getAcquisitionFrequency());
    benchmark::DoNotOptimize(currentVisualSettings->getUnitaVel());
    benchmark::DoNotOptimize(currentVisualSettings->getColoreSfondo());
    benchmark::DoNotOptimize(currentVisualSettings->getVisualItemArea(3));
    benchmark::DoNotOptimize(currentVisualSettings->getRpmMax());
  }
}
BENCHMARK(BM_CachedGettersOfOnePacket);

// The settings import and the factory reset rebuild whole objects.
void BM_AlarmSettingsAssignment(benchmark::State& state) {
  const AlarmSettings imported = alarmSettings;
  AlarmSettings target = alarmSettings;
  for (auto _ : state) {
    target = imported;
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_AlarmSettingsAssignment);

}  // namespace
