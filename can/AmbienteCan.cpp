/*
 * Binds the environment's callables to the monotonic clock, Qt's single-shot timers and the CAN
 * bus access, so a delayed action needs a running event loop in its context's thread.
 */
#include "can/AmbienteCan.h"

#include <QTimer>

#include "core/Time.h"
#include "platform/CanBusAccess.h"

AmbienteCan AmbienteCan::diSistema() {
  AmbienteCan ambiente;
  ambiente.adessoMs = &monotonicClockMs;
  ambiente.dopo = [](int ritardoMs, QObject* contesto, std::function<void()> azione) {
    QTimer::singleShot(ritardoMs, contesto, std::move(azione));
  };
  ambiente.pluginPresente = [] { return CanBusAccess::pluginAvailable(); };
  ambiente.creaDevice = [](const QString& interfaccia) { return CanBusAccess::createDevice(interfaccia); };
  return ambiente;
}
