#pragma once

class AcquisitionSettings;
class CanSettings;

// The tyre-pressure switch and the CAN channels it owns. In the
// Bluetooth-only edition the sensors come from a receiver on the CAN bus:
// switching on installs its ten channels (records 126..135) for the current
// model, switching off removes them, and a model change while on installs
// them again for the new model. The full editions read the sensors from the
// board's packet: the switch is only stored and no channel changes.
//
// Every place that changes the switch or the model goes through here. The
// callers rebuild the CAN manager's identifier lists themselves.
class TpmsSwitch {
 public:
  TpmsSwitch();
  TpmsSwitch(AcquisitionSettings& acquisizione, CanSettings& can);

  // Stores the switch. Turning to 1 installs the channels (and writes the
  // CAN file); leaving 1 removes them in memory only. Storing the value
  // already held changes no channel.
  void imposta(unsigned valore);
  // After the model changed: with the switch on, the channels again for the
  // new model (the CAN file written). True when they were installed.
  bool modelloCambiato();

 private:
  AcquisitionSettings& acquisizione_;
  CanSettings& can_;
};
