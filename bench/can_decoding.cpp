// Decoding cost per CAN frame with every channel in the identifier lists, and
// the share of one core that two buses at their full physical frame rate
// (1 Mbit/s: 9009 frames a second each) would take.
#include <benchmark/benchmark.h>

#include <QCanBusFrame>
#include <memory>
#include <vector>

#include "can/CanSettings.h"
#include "can/ConfigurazioneCan.h"
#include "can/DecodificatoreCan.h"
#include "can/gestorecanbus.h"
#include "sim/PianoFrameCan.h"
#include "tests/support/DeviceCanFinto.h"
#include "vehicle/ConversionSettings.h"

namespace {

constexpr int kFramePerSecondo = 1000000 / 111;
// One 100 ms collection period of two buses at full load.
constexpr int kFramePerPeriodo = 2 * kFramePerSecondo / 10;
constexpr int kModello = 99;
constexpr std::uint32_t kPrimoIdUtente = 0x300;

// Model 99's presets (channels 1..7, user channels 8..32, MD 0..11) and every
// other user channel decoded by its own record, four to a frame.
ConfigurazioneCan configurazionePiena() {
  TabellaDefault tabella;
  TabellaMd md;
  compilaTabellePreset(kModello, tabella, md);
  CanaliImpostati canali;
  for (int c = 8; c < NUMERO_CANALI_CAN; ++c) {
    if (tabella[c].presente) {
      canali[c].tipo = 10;
      continue;
    }
    CanaleImpostato& u = canali[c];
    u.tipo = 9;
    u.indirizzo = std::to_string(kPrimoIdUtente + (c - 33) / 4);
    u.byteLsb = 2 * ((c - 33) % 4);
    u.byteMsb = u.byteLsb + 1;
    u.formato = c % 3;
    u.divisione = c % 4;
  }
  return costruisciConfigurazione(kModello, canali, tabella, md);
}

// The ECU's frames and the user channels' frames in turn, 55 µs apart.
std::vector<CanFrame> framePeriodo() {
  const PianoFrameCan piano(kModello);
  const Ride::Stato stato{140, 4, 11000, 0};
  std::vector<CanFrame> tipi;
  for (const PianoFrameCan::Gruppo& g : piano.gruppi()) {
    CanFrame f;
    f.identificatore = g.identificatore;
    f.lunghezza = 8;
    piano.componi(g, stato, 1000, f.dati);
    tipi.push_back(f);
  }
  for (std::uint32_t id = kPrimoIdUtente; id < kPrimoIdUtente + 26; ++id) {
    CanFrame f;
    f.identificatore = id;
    f.lunghezza = 8;
    for (int i = 0; i < 8; ++i) f.dati[i] = static_cast<std::uint8_t>(id * 7 + i);
    tipi.push_back(f);
  }
  std::vector<CanFrame> frames;
  std::int64_t tempo = std::int64_t{1700000000} * 1000000;
  for (int i = 0; i < kFramePerPeriodo; ++i) {
    CanFrame f = tipi[i % tipi.size()];
    f.tempoUs = tempo += 55;
    frames.push_back(f);
  }
  return frames;
}

void liberaPeriodo(DecodificatoreCan& d) {
  std::unique_ptr<std::vector<DatiTempoT*>> elenco(d.prendiElencoPacchetti());
  for (DatiTempoT* r : *elenco) delete r;
  d.chiudiElencoPacchetto();
}

void riporta(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations() * kFramePerPeriodo);
  // Seconds of one core per frame × frames a second of two full buses.
  state.counters["core_share_pct"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kFramePerPeriodo / (2.0 * kFramePerSecondo * 100),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["ns_per_frame"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kFramePerPeriodo * 1e-9,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Decoding, value storing and the period's time-stamped records.
void BM_DecodificaPeriodo(benchmark::State& state) {
  DecodificatoreCan d;
  d.setModalitaBuffer(state.range(0) != 0);
  d.costruisciElenchi(configurazionePiena());
  const std::vector<CanFrame> periodo = framePeriodo();
  for (auto _ : state) {
    std::vector<CanFrame> frames = periodo;
    d.elaboraLettura(frames, 1);
    liberaPeriodo(d);
  }
  riporta(state);
}
BENCHMARK(BM_DecodificaPeriodo)->Arg(0)->Arg(1)->ArgName("buffered");

// The manager's whole read of a bus: frames taken from the device, turned
// into plain frames, counted, decoded and grouped, with the channels and
// presets read from the CAN settings.
void BM_LetturaGestore(benchmark::State& state) {
  conversionSettings.setTipoMoto(kModello);
  for (int c = 33; c < NUMERO_CANALI_CAN; ++c) {
    canSettings.setTipoCanale(c, 9);
    canSettings.setIndirizzo(c, std::to_string(kPrimoIdUtente + (c - 33) / 4));
    canSettings.setByteLsb(c, 2 * ((c - 33) % 4));
    canSettings.setByteMsb(c, 2 * ((c - 33) % 4) + 1);
  }
  DeviceCanFinto* device = nullptr;
  AmbienteCan ambiente = AmbienteCan::diSistema();
  ambiente.creaDevice = [&device](const QString& nome) -> QCanBusDevice* {
    auto* d = new DeviceCanFinto;
    if (nome == "can0") device = d;
    return d;
  };
  gestorecanbus gestore(ambiente);
  gestore.connettiDevice();
  QVector<QCanBusFrame> periodo;
  for (const CanFrame& f : framePeriodo()) {
    QCanBusFrame q(f.identificatore, QByteArray(reinterpret_cast<const char*>(f.dati), f.lunghezza));
    q.setTimeStamp(QCanBusFrame::TimeStamp(f.tempoUs / 1000000, f.tempoUs % 1000000));
    periodo.append(q);
  }
  for (auto _ : state) {
    state.PauseTiming();
    device->ricevi(periodo);
    state.ResumeTiming();
    std::unique_ptr<std::vector<DatiTempoT*>> elenco(gestore.getElencoPacchetti());
    gestore.chiudiElencoPacchetto();
    for (DatiTempoT* r : *elenco) delete r;
  }
  if (gestore.getFrameRicevuti(1) != static_cast<std::int64_t>(state.iterations()) * kFramePerPeriodo)
    state.SkipWithError("frames lost");
  riporta(state);
}
BENCHMARK(BM_LetturaGestore);

}  // namespace
