// The controller's cost of one sensor packet while recording, as the
// program runs it: boardsim plays the board, and the acquisition thread
// reads its packets at the board's own pace and hands them to the GUI
// thread over a queued connection, as the controller's own connection does;
// the GPS rides, and both CAN buses carry the ECU's frames or are flooded.
// The handler is timed from the delivery of its packet to its return (the
// dispatch in its fixed order, the CAN merge of a period's frames, lamps and
// alarms, the serial line 2 sentences, the race screen's refresh, the hand-
// over to the logger thread), then again with the paints it asked for:
// median, p95 and the largest, in microseconds, over 200 packets.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTest>
#include <string>
#include <vector>

#include "acquisition/DataAcquisitionThread.h"
#include "bench/support/CockpitOnBoardsim.h"
#include "bench/support/Measure.h"
#include "controller/Cockpit.h"
#include "core/AcquisitionSettings.h"
#include "vehicle/ConversionSettings.h"

namespace {

constexpr int kPackets = 200;

void pacchetto(benchmark::State& state, const char* modoCan) {
  // A Motec ECU: can0 at 1 Mbit/s, and the CAN channels its presets decode.
  conversionSettings.setTipoMoto(89);
  // Recording allowed, no automatic criterion: the benchmark starts it.
  acquisitionSettings.setRecordingActive(true);
  acquisitionSettings.setAutoStartCriteria(0);
  CockpitOnBoardsim sim;
  std::string errore;
  if (!sim.avvia(std::string("at 0 can 1 ") + modoCan + "\nat 0 can 2 " + modoCan + "\n", errore)) {
    state.SkipWithError(errore.c_str());
    return;
  }
  Cockpit& cockpit = sim.cockpit();
  cockpit.avviaRegistrazione();
  QTest::qWait(200);

  // The controller's own connection, timed: the same queued delivery of the
  // packet by value, the handler run inside.
  std::vector<double> handler, withPaints;
  QObject::disconnect(cockpit.acquisizione(), &DataAcquisitionThread::dataReady, &cockpit,
                      &Cockpit::handleSensorData);
  QObject::connect(
      cockpit.acquisizione(), &DataAcquisitionThread::dataReady, &cockpit,
      [&](SensorDataPacket p) {
        QElapsedTimer t;
        t.start();
        cockpit.handleSensorData(p);
        const double solo = double(t.nsecsElapsed()) / 1000.0;
        QCoreApplication::sendPostedEvents();
        if (handler.size() < kPackets) {
          handler.push_back(solo);
          withPaints.push_back(double(t.nsecsElapsed()) / 1000.0);
        }
      },
      Qt::QueuedConnection);
  for (auto _ : state) {
    QDeadlineTimer fine(kPackets * 100 * 3);
    while (handler.size() < kPackets && !fine.hasExpired()) QTest::qWait(100);
  }
  QObject::disconnect(cockpit.acquisizione(), &DataAcquisitionThread::dataReady, &cockpit, nullptr);
  const bool registrava = cockpit.isRegistrazioneAttiva();
  cockpit.fermaRegistrazione();
  QTest::qWait(200);
  if (handler.size() < kPackets) state.SkipWithError("the board sent too few packets");
  if (!registrava) state.SkipWithError("the recording did not run");
  state.counters["packets"] = double(handler.size());
  state.counters["median_us"] = Measure::quantile(handler, 0.5);
  state.counters["p95_us"] = Measure::quantile(handler, 0.95);
  state.counters["max_us"] = Measure::quantile(handler, 1.0);
  state.counters["with_paints_median_us"] = Measure::quantile(withPaints, 0.5);
  state.counters["with_paints_p95_us"] = Measure::quantile(withPaints, 0.95);
}

}  // namespace

BENCHMARK_CAPTURE(pacchetto, can_ecu_frames, "normal")->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(pacchetto, can_flooded, "flood")->Iterations(1)->Unit(benchmark::kSecond);
