#pragma once

#include <QString>
#include <cstdint>
#include <functional>

class QCanBusDevice;
class QObject;

// What the CAN manager needs of the world around it: a steady clock for its
// restart spacing, single-shot delays, and the CAN plugin and its devices.
// `diSistema` gives the real ones (platform/); tests give their own.
struct AmbienteCan {
  // Milliseconds of a clock that never jumps (the wall clock may be set).
  std::function<std::int64_t()> adessoMs;
  // Runs `azione` once after `ritardoMs`, unless `contesto` is gone by then.
  std::function<void(int ritardoMs, QObject* contesto, std::function<void()> azione)> dopo;
  std::function<bool()> pluginPresente;
  // A new device of "can0" or "can1", or null.
  std::function<QCanBusDevice*(const QString& interfaccia)> creaDevice;

  static AmbienteCan diSistema();
};
