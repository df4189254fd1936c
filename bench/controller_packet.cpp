// The controller's cost of one sensor packet while recording, with both CAN
// buses flooded by boardsim: the dispatch in its fixed order, the CAN merge
// of a period's frames, lamps and alarms, the serial line 2 sentences, the
// race screen's refresh and paints, and the hand-over to the logger thread.
// The whole controller runs on the process's root folder; packets come every
// 100 ms as on the board, and only their handling is timed (GUI thread, wall
// time), reported in microseconds and as a share of the 100 ms period.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QTest>
#include <fstream>
#include <memory>
#include <string>

#include "acquisition/DataAcquisitionThread.h"
#include "controller/Cockpit.h"
#include "core/AcquisitionSettings.h"
#include "platform/RootFolder.h"
#include "sim/SimulatedKeys.h"
#include "tests/support/PortaBusVirtuale.h"
#include "tests/support/ProcessoBoardsim.h"
#include "vehicle/ConversionSettings.h"

namespace {

constexpr double kPeriodoUs = 100000.0;

void scrivi(const std::string& boardPath, const std::string& testo) {
  const std::string percorso = RootFolder::resolve(boardPath);
  QDir().mkpath(QString::fromStdString(percorso.substr(0, percorso.rfind('/'))));
  std::ofstream(percorso) << testo;
}

void pacchetto(benchmark::State& state) {
  const std::string root = RootFolder::resolve("/");
  scrivi("/scenario.txt", "at 0 can 1 flood\nat 0 can 2 flood\n");
  // A Motec ECU: can0 at 1 Mbit/s, and the CAN channels its presets decode.
  conversionSettings.setTipoMoto(89);
  // Recording allowed, no automatic criterion: the benchmark starts it.
  acquisitionSettings.setRecordingActive(true);
  acquisitionSettings.setAutoStartCriteria(0);
  ProcessoBoardsim sim;
  std::string errore;
  if (!sim.avvia(KELVRA_BOARDSIM, root, root + "/scenario.txt", usaPortaBusVirtuale(), errore)) {
    state.SkipWithError(errore.c_str());
    return;
  }
  SimulatedKeys(root).prepara();
  auto cockpit = std::make_unique<Cockpit>();
  // The board's own packets would come in between: the benchmark gives them.
  QObject::disconnect(cockpit->acquisizione(), &DataAcquisitionThread::dataReady, cockpit.get(),
                      &Cockpit::handleSensorData);
  QDeadlineTimer avvio(15000);
  while (cockpit->isAvvioInCorso() && !avvio.hasExpired()) QTest::qWait(50);
  cockpit->avviaRegistrazione();
  QTest::qWait(200);

  SensorDataPacket p;
  unsigned n = 0;
  double totaleUs = 0;
  for (auto _ : state) {
    QTest::qWait(95);  // the rest of the period: frames arrive, the logger writes
    ++n;
    p.tempo =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(QDateTime::currentMSecsSinceEpoch()) - 100);
    for (auto& campione : p.campioni) {
      campione.parole[SensorSample::MOTORE] = 1000 + (n * 37) % 4000;
      campione.parole[SensorSample::VELOCITA_1] = 200 + n % 300;
      for (int w = 0; w < 8; ++w) campione.parole[w] = (n * 13 + unsigned(w) * 101) % 1024;
    }
    QElapsedTimer t;
    t.start();
    cockpit->handleSensorData(p);
    // The paints it asked for and the replies it queued for itself.
    QCoreApplication::sendPostedEvents();
    const double us = double(t.nsecsElapsed()) / 1000.0;
    totaleUs += us;
    state.SetIterationTime(us / 1e6);
  }
  if (!cockpit->isRegistrazioneAttiva()) state.SkipWithError("the recording did not run");
  state.counters["us_per_packet"] = totaleUs / double(state.iterations());
  state.counters["pct_of_100ms"] = 100.0 * totaleUs / double(state.iterations()) / kPeriodoUs;
  cockpit->fermaRegistrazione();
  QTest::qWait(200);
  sim.ferma();
}

}  // namespace

BENCHMARK(pacchetto)->UseManualTime()->Iterations(50)->Unit(benchmark::kMicrosecond);
