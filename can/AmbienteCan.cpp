#include "can/AmbienteCan.h"

#include <QElapsedTimer>
#include <QTimer>

#include "platform/CanBusAccess.h"

AmbienteCan AmbienteCan::diSistema() {
  AmbienteCan ambiente;
  ambiente.adessoMs = [] {
    static QElapsedTimer orologio = [] {
      QElapsedTimer t;
      t.start();
      return t;
    }();
    return static_cast<std::int64_t>(orologio.elapsed());
  };
  ambiente.dopo = [](int ritardoMs, QObject* contesto, std::function<void()> azione) {
    QTimer::singleShot(ritardoMs, contesto, std::move(azione));
  };
  ambiente.pluginPresente = [] { return CanBusAccess::pluginAvailable(); };
  ambiente.creaDevice = [](const QString& interfaccia) { return CanBusAccess::createDevice(interfaccia); };
  return ambiente;
}
