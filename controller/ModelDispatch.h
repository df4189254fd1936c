#pragma once

#include "controller/ModelCommands.h"
#include "controller/ModelValues.h"

// The model step of the sensor-packet handling: which forwarding operation
// and which command handler runs for which model code, and on which page,
// top to bottom of one table. Owns the two parts that do the work.
class ModelDispatch {
 public:
  ModelDispatch(RaceWidgetQuor& schermo, I2C& i2c, SerialLine2& seriale2, GuiController& gui);

  // Runs the rows of the current model code for this packet.
  void inoltra(const SensorDataPacket& pacchetto);

  ModelValues& valori() { return valori_; }
  const ModelValues& valori() const { return valori_; }
  ModelCommands& comandi() { return comandi_; }
  const ModelCommands& comandi() const { return comandi_; }

 private:
  GuiController& gui_;
  ModelValues valori_;
  ModelCommands comandi_;
};
