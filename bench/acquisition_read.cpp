// The decoding of one sensor packet's buffer alone; packet_path measures the
// whole path of a packet.
#include <benchmark/benchmark.h>

#include "acquisition/BusI2c.h"
#include "bench/support/RideBuffer.h"

namespace {

void BM_DecodificaBuffer(benchmark::State& state) {
  std::uint8_t buffer[BufferScheda::DIMENSIONE];
  rideBuffer(buffer);
  BloccoDecodificato blocco = {};
  for (auto _ : state) {
    decodificaBufferScheda(buffer, true, 0, blocco);
    benchmark::DoNotOptimize(blocco);
  }
}
BENCHMARK(BM_DecodificaBuffer);

}  // namespace
