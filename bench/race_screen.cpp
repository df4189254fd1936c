// One refresh of the race screen from a sensor packet, 100 ms after the last:
// the four display areas, the centre value, the rev counter and the LCDs
// they change, painted; reported in microseconds and as a share of the
// 100 ms packet period.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QStackedWidget>

#include "core/VisualSettings.h"
#include "display/RaceWidgetQuor.h"
#include "tests/support/FakeCockpit.h"
#include "ui/GuiController.h"

namespace {

constexpr double kPeriodoUs = 100000.0;  // the packet period

// Every area changes its text each packet and the engine speed sweeps the
// scale, so every LCD and the rev counter repaint: the worst steady case.
void refresh(benchmark::State& state, int style) {
  QStackedWidget stack;
  stack.setFixedSize(800, 480);
  FakeCockpit cockpit(&stack);
  GuiController controller(&stack, &cockpit);
  visualSettingsPista.setColoreSfondo(unsigned(style));
  visualSettingsPista.setVisualItemArea(0, 1);   // lap clock
  visualSettingsPista.setVisualItemArea(21, 2);  // battery
  visualSettingsPista.setVisualItemArea(23, 3);  // engine speed
  visualSettingsPista.setVisualItemArea(13, 4);  // analog input 1
  auto* race = new RaceWidgetQuor(&controller, &cockpit, nullptr, &stack);
  stack.addWidget(race);
  stack.show();
  QApplication::processEvents();
  std::int64_t now = 0;
  race->setOrologio([&now] { return now; });
  unsigned tick = 0;
  QElapsedTimer clock;
  clock.start();
  for (auto _ : state) {
    ++tick;
    now += 100;
    cockpit.valoriCanale[8] = float(2000 + (tick * 137) % 13000);
    cockpit.valoriCanale[14] = 12.0f + float(tick % 30) / 10.0f;
    cockpit.valoriCanale[0] = float(tick % 1000);
    cockpit.tempoCronometro = Time::fromHundredths(tick * 10);
    race->setSpeed(tick % 300);
    race->updateDisplayAreas(&cockpit, SensorDataPacket(), Time(14, 5, 0));
    // The paints the refresh asked for, of the regions it changed.
    QApplication::processEvents();
  }
  const double us = double(clock.nsecsElapsed()) / 1000.0 / double(state.iterations());
  stack.hide();
  state.counters["us_per_refresh"] = us;
  state.counters["pct_of_100ms"] = 100.0 * us / kPeriodoUs;
  visualSettingsPista.setColoreSfondo(0);
}

}  // namespace

BENCHMARK_CAPTURE(refresh, standard, 0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(refresh, carbon, 4)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(refresh, classic, 5)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(refresh, tech, 6)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(refresh, tech2, 7)->Unit(benchmark::kMicrosecond);
