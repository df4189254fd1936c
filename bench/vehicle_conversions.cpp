// The conversions that run for every sample of every packet: twelve analog
// inputs, two wheel speeds and the engine speed, ten samples a packet, both
// in the displayed form and in the form the data logger records, plus the
// per-packet model values. One packet arrives every 100 ms on the board.
#include <benchmark/benchmark.h>

#include "bench/support/PacketConversions.h"

namespace {

template <typename F>
void convert(benchmark::State& state, F conversions) {
  PacketConversions::configureTrackDayVehicle();
  const SensorDataPacket p = PacketConversions::runningEngine();
  for (auto _ : state) benchmark::DoNotOptimize(conversions(p));
}

void BM_ConversioniPacchetto(benchmark::State& state) { convert(state, PacketConversions::displayed); }
void BM_ConversioniRegistrazione(benchmark::State& state) { convert(state, PacketConversions::recorded); }
void BM_ValoriModelloPacchetto(benchmark::State& state) { convert(state, PacketConversions::modelValues); }

BENCHMARK(BM_ConversioniPacchetto);
BENCHMARK(BM_ConversioniRegistrazione);
BENCHMARK(BM_ValoriModelloPacchetto);

}  // namespace
