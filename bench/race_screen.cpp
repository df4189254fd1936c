// One refresh of the race screen, whole: the controller's packet handling
// fills the channel table, then the race screen's refresh reads it back
// through the real controller and the paints it asked for are drawn into
// the window's backing store (offscreen platform), in the order the program
// runs them. Every style, riding: the engine speed sweeps the scale packet
// by packet with the gear changes of a lap, the speed and the analog inputs
// move, and the four areas show the lap clock, the battery, the engine speed
// and analog input 1. The handling itself is not timed; the refresh and its
// paints are, one sample a refresh: median and p95 in microseconds, and the
// paints of the race screen that covered the whole window; the median of
// the refresh's work before its paints (values, texts, widgets written).
// The same refresh also in the GUI thread's CPU time, which a busy machine's
// waits for a core do not lengthen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPaintEvent>
#include <QStackedWidget>
#include <memory>
#include <vector>

#include "acquisition/DataAcquisitionThread.h"
#include "bench/support/CockpitOnBoardsim.h"
#include "bench/support/Measure.h"
#include "bench/support/RidingPacket.h"
#include "controller/Cockpit.h"
#include "core/MonotonicClock.h"
#include "core/Time.h"
#include "core/VisualSettings.h"
#include "display/RaceWidgetQuor.h"

namespace {

constexpr int kRefreshes = 300;
constexpr int kWarmUp = 20;

// Counts the race screen's paints and those that covered all of it.
class PaintCount : public QObject {
 public:
  int paints = 0;
  int fullWindow = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      ++paints;
      const QWidget* w = static_cast<QWidget*>(watched);
      if (QRegion(w->rect()).subtracted(static_cast<QPaintEvent*>(event)->region()).isEmpty()) ++fullWindow;
    }
    return false;
  }
};

void refresh(benchmark::State& state, unsigned style) {
  CockpitOnBoardsim sim;
  std::string errore;
  if (!sim.avvia("", errore)) {
    state.SkipWithError(errore.c_str());
    return;
  }
  Cockpit& cockpit = sim.cockpit();
  // The board's own packets would come in between: the benchmark gives them.
  QObject::disconnect(cockpit.acquisizione(), &DataAcquisitionThread::dataReady, &cockpit,
                      &Cockpit::handleSensorData);
  auto* race = qobject_cast<RaceWidgetQuor*>(cockpit.finestra()->widget(0));
  if (race == nullptr || cockpit.finestra()->currentWidget() != race) {
    state.SkipWithError("the race screen is not shown");
    return;
  }
  visualSettingsPista.setColoreSfondo(style);
  visualSettingsPista.setVisualItemArea(0, 1);   // lap clock
  visualSettingsPista.setVisualItemArea(21, 2);  // battery
  visualSettingsPista.setVisualItemArea(23, 3);  // engine speed
  visualSettingsPista.setVisualItemArea(13, 4);  // analog input 1
  race->loadSettings();
  QApplication::processEvents();
  // The refresh's clock, moved on a period a packet; the handler's own
  // refresh call finds it unmoved and leaves the refresh to the benchmark.
  std::int64_t now = 1000000;
  race->setOrologio([&now] { return now; });
  PaintCount count;
  race->installEventFilter(&count);

  std::vector<double> us, calcoloUs, cpuUs;
  unsigned n = 0;
  int paints = 0, fullWindow = 0;
  for (auto _ : state) {
    for (int i = 0; i < kWarmUp + kRefreshes; ++i) {
      const SensorDataPacket p = pacchettoDiCorsa(++n);
      cockpit.handleSensorData(p);
      QApplication::processEvents();
      if (i == kWarmUp) count.paints = count.fullWindow = 0;
      now += 100;
      QElapsedTimer t;
      t.start();
      const double cpu = Measure::threadCpuSeconds();
      race->updateDisplayAreas(&cockpit, p, Time::now());
      const double calcolo = double(t.nsecsElapsed()) / 1000.0;
      QCoreApplication::sendPostedEvents();
      if (i >= kWarmUp) {
        us.push_back(double(t.nsecsElapsed()) / 1000.0);
        calcoloUs.push_back(calcolo);
        cpuUs.push_back((Measure::threadCpuSeconds() - cpu) * 1e6);
      }
    }
    paints += count.paints;
    fullWindow += count.fullWindow;
  }
  race->removeEventFilter(&count);
  race->setOrologio(&monotonicClockMs);
  state.counters["median_us"] = Measure::quantile(us, 0.5);
  state.counters["p95_us"] = Measure::quantile(us, 0.95);
  state.counters["cpu_median_us"] = Measure::quantile(cpuUs, 0.5);
  state.counters["cpu_p95_us"] = Measure::quantile(cpuUs, 0.95);
  // Of it, the refresh's own work before the paints.
  state.counters["values_median_us"] = Measure::quantile(calcoloUs, 0.5);
  state.counters["paints"] = paints;
  state.counters["full_window_paints"] = fullWindow;
  visualSettingsPista.setColoreSfondo(0);
}

}  // namespace

BENCHMARK_CAPTURE(refresh, standard, 0)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(refresh, rosso, 1)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(refresh, verde, 2)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(refresh, bianco, 3)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(refresh, carbon, 4)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(refresh, classic, 5)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(refresh, tech, 6)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(refresh, tech2, 7)->Iterations(1)->Unit(benchmark::kMillisecond);
