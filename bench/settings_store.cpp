// Loading and saving a settings file of the size of the largest one (the
// vehicle configuration has a few hundred keys).
#include <benchmark/benchmark.h>
#include <sstream>
#include <string>

#include "core/SettingsStore.h"

namespace {

SettingsStore largeStore() {
  SettingsStore store;
  for (int i = 0; i < 400; ++i) {
    const std::string key = "I,KEY_" + std::to_string(i);
    if (i % 3 == 0)
      store.addInt(key, i);
    else if (i % 3 == 1)
      store.addFloat(key, i * 0.37f);
    else
      store.addString(key, "value " + std::to_string(i));
  }
  return store;
}

void BM_LoadSettings(benchmark::State& state) {
  SettingsStore store = largeStore();
  const std::string text = store.toText();
  for (auto _ : state) {
    std::istringstream in(text);
    store.load(in);
  }
}
BENCHMARK(BM_LoadSettings);

void BM_SettingsText(benchmark::State& state) {
  const SettingsStore store = largeStore();
  for (auto _ : state) benchmark::DoNotOptimize(store.toText());
}
BENCHMARK(BM_SettingsText);

}  // namespace
