// One sensor packet: the decoding of the board's buffer alone, and the whole
// read (twelve block transfers to the simulated board over its socket,
// decoding, smoothing and the packet built).
#include <benchmark/benchmark.h>
#include <QTemporaryDir>
#include <cstdlib>

#include "acquisition/BusI2c.h"
#include "acquisition/I2C.h"
#include "sim/BufferScheda.h"
#include "sim/Ride.h"
#include "sim/SimulatedBoard.h"

namespace {

void rideBuffer(std::uint8_t (&buffer)[BufferScheda::DIMENSIONE]) {
  Ride ride;
  std::uint16_t campi[10][BufferScheda::CAMPI];
  for (int i = 0; i < 10; ++i) ride.campi(20000 + 10 * i, i, campi[i]);
  BufferScheda::codifica(campi, BufferScheda::Stato(), buffer);
}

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

void BM_LeggiDatiSimulata(benchmark::State& state) {
  QTemporaryDir root;
  ::setenv("KELVRA_ROOT", root.path().toLocal8Bit().constData(), 1);
  SimulatedBoard scheda(root.path().toStdString(), "");
  if (!scheda.avvia()) {
    state.SkipWithError("the simulated board did not start");
    return;
  }
  std::uint8_t buffer[BufferScheda::DIMENSIONE];
  rideBuffer(buffer);
  I2C link;
  const bool completa = state.range(0) != 0;
  for (auto _ : state) {
    scheda.pubblica(buffer);
    const SensorDataPacket pacchetto = link.leggiDati(1000, true, completa);
    if (!pacchetto.isValido()) state.SkipWithError("no packet");
    benchmark::DoNotOptimize(pacchetto);
  }
}
BENCHMARK(BM_LeggiDatiSimulata)->Arg(1)->Arg(0)->ArgName("completa");

}  // namespace
