// Both CAN buses flooded at the physical frame rate of 1 Mbit/s by the
// simulator, read by the manager as the dashboard runs it (its 200 ms poll,
// and the controller taking the groups every 100 ms): frames received
// against frames sent, and the time the GUI thread spends taking them.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <memory>

#include "can/gestorecanbus.h"
#include "sim/CanSimulator.h"
#include "tests/support/PortaBusVirtuale.h"
#include "vehicle/ConversionSettings.h"

namespace {

void BM_InondazioneDueBus(benchmark::State& state) {
  usaPortaBusVirtuale();
  conversionSettings.setTipoMoto(89);  // a Motec ECU: can0 at 1 Mbit/s
  CanSimulator simulatore;
  simulatore.setTipoMoto(89);
  simulatore.setBitrate(2, 1000000);
  if (!simulatore.avvia()) {
    state.SkipWithError("no virtual bus");
    return;
  }
  gestorecanbus gestore;
  gestore.connettiDevice();
  // Frames sent before the manager's devices joined the bus never reach it:
  // count from a quiet bus.
  simulatore.setModo(1, CanSimulator::Modo::Silenzio);
  simulatore.setModo(2, CanSimulator::Modo::Silenzio);
  QTest::qWait(500);
  gestore.leggiCan();

  qint64 nsPresa = 0;
  QTimer pacchetti;
  QObject::connect(&pacchetti, &QTimer::timeout, [&] {
    QElapsedTimer t;
    t.start();
    std::unique_ptr<std::vector<DatiTempoT*>> elenco(gestore.getElencoPacchetti());
    gestore.chiudiElencoPacchetto();
    for (DatiTempoT* r : *elenco) delete r;
    nsPresa += t.nsecsElapsed();
  });
  pacchetti.start(100);

  const std::int64_t inviatiPrima = simulatore.frameInviati(1) + simulatore.frameInviati(2);
  const std::int64_t ricevutiPrima = gestore.getFrameRicevuti(1) + gestore.getFrameRicevuti(2);
  const int secondi = static_cast<int>(state.range(0));
  for (auto _ : state) {
    simulatore.setModo(1, CanSimulator::Modo::Inondazione);
    simulatore.setModo(2, CanSimulator::Modo::Inondazione);
    QTest::qWait(secondi * 1000);
    simulatore.setModo(1, CanSimulator::Modo::Silenzio);
    simulatore.setModo(2, CanSimulator::Modo::Silenzio);
  }
  // What is still on its way arrives, or is lost.
  QElapsedTimer attesa;
  attesa.start();
  while (attesa.elapsed() < 3000 && gestore.getFrameRicevuti(1) + gestore.getFrameRicevuti(2) <
                                        simulatore.frameInviati(1) + simulatore.frameInviati(2))
    QTest::qWait(50);
  pacchetti.stop();

  const double inviati =
      static_cast<double>(simulatore.frameInviati(1) + simulatore.frameInviati(2) - inviatiPrima);
  const double ricevuti =
      static_cast<double>(gestore.getFrameRicevuti(1) + gestore.getFrameRicevuti(2) - ricevutiPrima);
  const double durata = static_cast<double>(state.iterations()) * secondi;
  state.counters["sent_per_s"] = inviati / durata;
  state.counters["received_per_s"] = ricevuti / durata;
  state.counters["sent"] = inviati;
  state.counters["received"] = ricevuti;
  state.counters["lost"] = inviati - ricevuti;
  // Milliseconds a second the controller's 100 ms takes spend in the manager.
  state.counters["gui_ms_per_s"] = static_cast<double>(nsPresa) / 1e6 / durata;
}
BENCHMARK(BM_InondazioneDueBus)
    ->Arg(2)
    ->ArgName("seconds")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
