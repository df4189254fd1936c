#pragma once

#include <cstdint>
#include <functional>

#include "core/MonotonicClock.h"

// The restart of the whole Bluetooth stack that either client asks for
// when its peer stays away or silent: at most one a minute, the first at
// once. Both clients drop their links first; the restart script then runs
// in the network announcer's slots thread. GUI thread.
class BluetoothRestart {
 public:
  static constexpr std::int64_t kIntervalloMs = 60000;

  struct Azioni {
    MonotonicMs adessoMs = monotonicClockMs;
    std::function<void()> preparaRiavvioGopro = [] {};
    std::function<void()> preparaRiavvioFascia = [] {};
    // Runs the restart script.
    std::function<void()> riavviaBluetooth = [] {};
  };

  explicit BluetoothRestart(Azioni azioni);

  void gestisciRiavvioBt();

  // The script that restarts the Bluetooth stack, written at every start.
  static void scriviRestartBt();

 private:
  Azioni azioni_;
  bool primo_ = true;
  std::int64_t ultimo_ = 0;
};
