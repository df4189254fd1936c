// The controller's cost of one sensor packet while recording, as the
// program runs it: boardsim plays the board, and the acquisition thread
// reads its packets at the board's own pace and hands them to the GUI
// thread over a queued connection, as the controller's own connection does;
// the GPS rides, and both CAN buses carry the ECU's frames or are flooded.
// The handler is timed from the delivery of its packet to its return (the
// dispatch in its fixed order, the CAN merge of a period's frames, lamps and
// alarms, the serial line 2 sentences, the race screen's refresh, the hand-
// over to the logger thread), then again with the paints it asked for:
// median, p95 and the largest, in microseconds, over 200 packets; the
// handler alone also in the GUI thread's CPU time, which a busy machine's
// waits for a core do not lengthen. And what
// the controller's widgets hold in pictures (memoria).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QLabel>
#include <QPixmap>
#include <QPixmapCache>
#include <QSet>
#include <QStackedWidget>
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
  std::vector<double> handler, withPaints, cpu;
  QObject::disconnect(cockpit.acquisizione(), &DataAcquisitionThread::dataReady, &cockpit,
                      &Cockpit::handleSensorData);
  QObject::connect(
      cockpit.acquisizione(), &DataAcquisitionThread::dataReady, &cockpit,
      [&](SensorDataPacket p) {
        QElapsedTimer t;
        t.start();
        const double cpu0 = Measure::threadCpuSeconds();
        cockpit.handleSensorData(p);
        const double solo = double(t.nsecsElapsed()) / 1000.0;
        const double soloCpu = (Measure::threadCpuSeconds() - cpu0) * 1e6;
        QCoreApplication::sendPostedEvents();
        if (handler.size() < kPackets) {
          handler.push_back(solo);
          withPaints.push_back(double(t.nsecsElapsed()) / 1000.0);
          cpu.push_back(soloCpu);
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
  state.counters["cpu_median_us"] = Measure::quantile(cpu, 0.5);
  state.counters["cpu_p95_us"] = Measure::quantile(cpu, 0.95);
  state.counters["with_paints_median_us"] = Measure::quantile(withPaints, 0.5);
  state.counters["with_paints_p95_us"] = Measure::quantile(withPaints, 0.95);
}

// Bytes of a picture's pixels.
double bytes(const QPixmap& p) { return double(p.width()) * p.height() * p.depth() / 8.0; }

// What the controller's pages and race screen hold in pictures, once its
// start-up stages are over and a ride runs: the distinct pictures its
// widgets show or paint as backgrounds, and what Qt's picture cache keeps
// besides (every picture loaded by name stays there up to its limit): the
// heap that emptying the cache gives back. In kilobytes, with the heap in
// use and the cache's limit.
void memoria(benchmark::State& state) {
  CockpitOnBoardsim sim;
  std::string errore;
  if (!sim.avvia("at 0 can 1 normal\nat 0 can 2 normal\n", errore)) {
    state.SkipWithError(errore.c_str());
    return;
  }
  for (auto _ : state) QTest::qWait(5000);
  QSet<qint64> visti;
  double widgets = 0;
  const auto conta = [&](const QPixmap& p) {
    if (p.isNull() || visti.contains(p.cacheKey())) return;
    visti.insert(p.cacheKey());
    widgets += bytes(p);
  };
  const QList<QWidget*> tutti = sim.cockpit().finestra()->findChildren<QWidget*>();
  for (QWidget* w : tutti) {
    if (auto* label = qobject_cast<QLabel*>(w)) conta(label->pixmap(Qt::ReturnByValue));
    const QBrush sfondo = w->palette().brush(w->backgroundRole());
    if (sfondo.style() == Qt::TexturePattern) conta(sfondo.texture());
  }
  const struct mallinfo2 prima = ::mallinfo2();
  QPixmapCache::clear();
  const struct mallinfo2 dopo = ::mallinfo2();
  state.counters["widgets"] = double(tutti.size());
  state.counters["pictures_of_widgets_kb"] = widgets / 1024.0;
  state.counters["picture_cache_kept_kb"] =
      (double(prima.uordblks + prima.hblkhd) - double(dopo.uordblks + dopo.hblkhd)) / 1024.0;
  state.counters["picture_cache_limit_kb"] = QPixmapCache::cacheLimit();
  state.counters["heap_in_use_kb"] = double(prima.uordblks + prima.hblkhd) / 1024.0;
}

}  // namespace

BENCHMARK(memoria)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(pacchetto, can_ecu_frames, "normal")->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(pacchetto, can_flooded, "flood")->Iterations(1)->Unit(benchmark::kSecond);
