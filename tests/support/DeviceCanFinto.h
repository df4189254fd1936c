#pragma once

#include <QCanBusDevice>
#include <QVector>

// A CAN bus device that hands out the frames put into it, as the kernel's
// socket does, for tests and benchmarks of the CAN manager.
class DeviceCanFinto : public QCanBusDevice {
 public:
  bool open() override {
    if (!apribile) return false;
    setState(ConnectedState);
    return true;
  }
  void close() override { setState(UnconnectedState); }
  bool writeFrame(const QCanBusFrame&) override { return true; }
  QString interpretErrorFrame(const QCanBusFrame&) override { return QString(); }
  void ricevi(const QVector<QCanBusFrame>& frames) { enqueueReceivedFrames(frames); }

  bool apribile = true;
};
