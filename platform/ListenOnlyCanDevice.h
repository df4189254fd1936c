#pragma once

#include <QCanBusDevice>
#include <QCanBusFrame>
#include <QString>

// A CAN device of an interface brought up listen-only, as the simulation
// plays it: it reads what the device it wraps reads and refuses every frame
// it is asked to send, as the kernel's listen-only mode does on the board
// (where the interface itself refuses, and no wrapper is needed).
class ListenOnlyCanDevice : public QCanBusDevice {
  Q_OBJECT
 public:
  // Takes `dispositivo` (unconnected) as its child.
  explicit ListenOnlyCanDevice(QCanBusDevice* dispositivo);

  bool writeFrame(const QCanBusFrame& frame) override;
  QString interpretErrorFrame(const QCanBusFrame& errorFrame) override;
  // Frames refused since it was made.
  int framesRifiutati() const { return rifiutati_; }

 protected:
  bool open() override;
  void close() override;

 private:
  QCanBusDevice* dispositivo_;
  int rifiutati_ = 0;
};
