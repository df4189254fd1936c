#pragma once

#include <cstdint>
#include <functional>

#include "controller/ClockMs.h"

class RaceWidgetQuor;
class SensorDataPacket;
class SensorSample;

// The Kawasaki ECU values of the packet: the power and traction code of the
// ZX10R 2011-15 and ZX6R (also into the counters and vehicle settings), the
// ZX10R 2016 and 2021 words for their boxes, and the settings window the
// 2016 box opens, which this part closes 1.5 s later. GUI thread only.
class KawasakiModels {
 public:
  static constexpr std::int64_t kFinestraMs = 1500;

  // azzeraDistanza: the distance accumulator of the packet handling, reset
  // when the ZX10R's launch control row turns active.
  KawasakiModels(RaceWidgetQuor& schermo, MonotonicMs trascorsoMs, std::function<void()> azzeraDistanza);

  // Per packet, as the model dispatch calls them.
  void inoltraPowerTcKawa(const SensorSample& s3);
  void inoltraParametriZX10R(const SensorDataPacket& p);
  void inoltraParametriZX10R21(const SensorDataPacket& p);

  // The race screen has shown its settings window now.
  void avviaTimerFinestraKawa();
  // Every packet: the window goes on the first packet 1.5 s after it came.
  void chiudiFinestraScaduta();

 private:
  RaceWidgetQuor& schermo_;
  MonotonicMs trascorsoMs_;
  std::function<void()> azzeraDistanza_;
  int ultimoCodice_ = 0;
  bool klcmAttivo_ = false;
  bool finestraAperta_ = false;
  std::int64_t finestraDaMs_ = 0;
};
