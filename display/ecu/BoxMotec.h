#pragma once

#include "display/ecu/EcuBox.h"

class QLabel;
class SensorDataPacket;

// The Motec box: the traction-control picture, the level and the map, read
// from the packet itself.
class BoxMotec : public EcuBox {
 public:
  explicit BoxMotec(const Ambiente& ambiente);

  void setLivelloMotec(const SensorDataPacket& dataPacket);

  void dopoLayout(unsigned modello) override;

 private:
  int mappaMotec_ = 0;
  QLabel* tc_;
  QLabel* ecu08_;
  QLabel* ecu09_;
};
