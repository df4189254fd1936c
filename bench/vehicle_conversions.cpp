// The conversions that run for every sample of every packet: twelve analog
// inputs, two wheel speeds and the engine speed, ten samples a packet, both
// in the displayed form and in the form the data logger records, plus the
// per-packet model values. One packet arrives every 100 ms on the board.
#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/Paths.h"
#include "core/SensorDataPacket.h"
#include "vehicle/ConversionSettings.h"

namespace {

// A motorcycle set up as on a track day: inputs 1..4 through sensor tables,
// the others on linear scales, one of them reversed. No CAN presets are built,
// so wheel and engine speeds come from the board's pulse periods, the longer
// path.
void configura() {
  std::filesystem::create_directories(PATH_SETTINGS_DIR.str());
  const std::string file = PATH_SETTINGS_DIR + "conversionSettings.cfg";
  {
    std::ofstream out(file);
    out << "I,TIPO_SENSORE_ACQUA=61\nI,VELOC1_CIRC=1951\nI,VELOC2_CIRC=1980\n"
        << "P,SENSOR-0=1\nP,SENSOR-1=2\nP,SENSOR-2=3\nP,SENSOR-3=1\nNUMERO_SENSOR_B=6\n"
        << "I,ANALOG6_MIN=150\nI,ANALOG6_MAX=-20\nI,ANALOG4_MIN=120\nI,ANALOG4_MAX=0\n";
    for (int i = 0; i < 10; ++i) out << i << ",SENSOR_A=" << i * i * 11.3 << "\n";
  }
  conversionSettings = ConversionSettings(file);
}

// Ten samples of a running engine: the words change from sample to sample.
SensorDataPacket pacchetto() {
  SensorDataPacket p;
  for (int s = 0; s < 10; ++s) {
    for (int n = 0; n < 12; ++n)
      p.campioni[s].parole[n] = static_cast<std::uint32_t>((n * 97 + s * 31) % 1024);
    p.campioni[s].parole[SensorSample::MOTORE] = 1250 + 10 * s;
    p.campioni[s].parole[SensorSample::VELOCITA_1] = 1000 + s;
    p.campioni[s].parole[SensorSample::VELOCITA_2] = 990 + s;
    for (int w = 17; w <= 20; ++w) p.campioni[s].parole[w] = static_cast<std::uint32_t>(400 + 13 * s + w);
  }
  return p;
}

void BM_ConversioniPacchetto(benchmark::State& state) {
  configura();
  const SensorDataPacket p = pacchetto();
  for (auto _ : state) {
    float somma = 0;
    int interi = 0;
    for (const SensorSample& c : p.campioni) {
      for (int n = 0; n < 12; ++n)
        somma += conversionSettings.valoreAnalogico(static_cast<int>(c.parole[n]), n + 1);
      somma += conversionSettings.velocitaDaRaw(static_cast<int>(c.parole[SensorSample::VELOCITA_1]), 1);
      somma += conversionSettings.velocitaDaRaw(static_cast<int>(c.parole[SensorSample::VELOCITA_2]), 2);
      interi += conversionSettings.rpmDaRaw(static_cast<int>(c.parole[SensorSample::MOTORE]));
    }
    benchmark::DoNotOptimize(somma);
    benchmark::DoNotOptimize(interi);
  }
}
BENCHMARK(BM_ConversioniPacchetto);

void BM_ConversioniRegistrazione(benchmark::State& state) {
  configura();
  const SensorDataPacket p = pacchetto();
  for (auto _ : state) {
    int somma = 0;
    for (const SensorSample& c : p.campioni) {
      for (int i = 0; i < 10; ++i)
        somma += conversionSettings.rawDaTabellaSensore(i, static_cast<int>(c.parole[i]));
      somma += conversionSettings.rawDaVelocita(static_cast<int>(c.parole[SensorSample::VELOCITA_1]), 1);
      somma += conversionSettings.rawDaVelocita(static_cast<int>(c.parole[SensorSample::VELOCITA_2]), 2);
      somma += conversionSettings.rawDaRpm(static_cast<int>(c.parole[SensorSample::MOTORE]));
    }
    benchmark::DoNotOptimize(somma);
  }
}
BENCHMARK(BM_ConversioniRegistrazione);

void BM_ValoriModelloPacchetto(benchmark::State& state) {
  configura();
  const SensorDataPacket p = pacchetto();
  const SensorSample& c = p.campioni[0];
  for (auto _ : state) {
    int somma = 0;
    for (unsigned i = 0; i < 10; ++i) somma += conversionSettings.valoreDaPacchettoCan(i, p);
    somma += conversionSettings.valoreTemperaturaAcqua(static_cast<int>(c.parole[SensorSample::ACQUA]), true);
    somma += conversionSettings.valoreOlio(static_cast<int>(c.parole[SensorSample::OLIO]));
    somma += conversionSettings.temperaturaMotore(p);
    benchmark::DoNotOptimize(somma);
    benchmark::DoNotOptimize(conversionSettings.valoreBenzina(c.parole[19]));
    benchmark::DoNotOptimize(
        conversionSettings.tensioneBatteria(static_cast<int>(c.parole[SensorSample::BATTERIA])));
  }
}
BENCHMARK(BM_ValoriModelloPacchetto);

}  // namespace
