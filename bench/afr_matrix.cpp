// The air/fuel matrix's sample of one sensor packet, the step the packet
// handling runs while the analysis is on: the two channel indexes from the
// vehicle settings, three channel values through the controller, one cell's
// running mean. Reported in nanoseconds (a share of the 100 ms packet period
// of 1e-6 % per 1 ns); bench_controller_packet measures the whole packet with it.
#include <benchmark/benchmark.h>

#include "pages/setup/AfrMatrix.h"
#include "tests/support/FakeCockpit.h"
#include "vehicle/ConversionSettings.h"

namespace {

// Throttle and engine speed sweep the grid, opening and closing, so that
// samples are taken and refused as on a ride.
void campione(benchmark::State& state, unsigned tps, unsigned lambda) {
  conversionSettings.setCanaleTps(tps);
  conversionSettings.setCanaleLambda(lambda);
  FakeCockpit cockpit(nullptr);
  AfrMatrix matrice;
  unsigned n = 0;
  for (auto _ : state) {
    ++n;
    cockpit.valoriCanale[1] = float((n * 7) % 110);
    cockpit.valoriCanale[8] = float((n * 997) % 17000);
    cockpit.valoriCanaleCan[10] = 13.0f + float(n % 20) * 0.1f;
    cockpit.valoriCanale[2] = 0.9f;
    matrice.addSample(cockpit);
    benchmark::DoNotOptimize(matrice.count[0][0]);
  }
}

// Throttle on analog input 2, mixture on analog input 3 (the defaults), or on CAN channel 10.
void analogici(benchmark::State& state) { campione(state, 1, 2); }
void suCan(benchmark::State& state) { campione(state, 1, 22); }

}  // namespace

BENCHMARK(analogici);
BENCHMARK(suCan);
