/*
 * Wraps a CAN device so that received frames pass through and sending is refused. Opening and
 * closing go to the inner device, whose state changes then set the wrapper's own.
 */
#include "platform/ListenOnlyCanDevice.h"

#include <QVector>

ListenOnlyCanDevice::ListenOnlyCanDevice(QCanBusDevice* dispositivo) : dispositivo_(dispositivo) {
  // The wrapper owns the inner device, which is deleted with it.
  dispositivo_->setParent(this);
  connect(dispositivo_, &QCanBusDevice::framesReceived, this,
          [this] { enqueueReceivedFrames(dispositivo_->readAllFrames()); });
  connect(dispositivo_, &QCanBusDevice::stateChanged, this, [this](CanBusDeviceState stato) {
    // Transitional states are not passed on; only the two settled ones end an open or a close.
    if (stato == ConnectedState || stato == UnconnectedState) setState(stato);
  });
  connect(dispositivo_, &QCanBusDevice::errorOccurred, this,
          [this](CanBusError errore) { setError(dispositivo_->errorString(), errore); });
}

bool ListenOnlyCanDevice::writeFrame(const QCanBusFrame&) {
  ++rifiutati_;
  setError(QStringLiteral("interfaccia in solo ascolto: nessun frame inviato"), WriteError);
  return false;
}

QString ListenOnlyCanDevice::interpretErrorFrame(const QCanBusFrame& errorFrame) {
  return dispositivo_->interpretErrorFrame(errorFrame);
}

bool ListenOnlyCanDevice::open() {
  if (dispositivo_->state() == ConnectedState) {
    // An inner device already connected will signal no change, so the state is set here.
    setState(ConnectedState);
    return true;
  }
  return dispositivo_->connectDevice();
}

void ListenOnlyCanDevice::close() {
  if (dispositivo_->state() == UnconnectedState) {
    setState(UnconnectedState);
    return;
  }
  dispositivo_->disconnectDevice();
}
