#pragma once

class SensorDataPacket;

// What the two tyre sensors in use report: pressure (bar or psi), temperature
// (degrees Celsius or Fahrenheit, by the units of the visual settings) and
// battery level in percent, front first. Where the readings come from is
// the edition's: the board passes them in the packet.
struct TyreReadings {
  enum Ruota { kAnteriore, kPosteriore };

  float pressione[2] = {};
  float temperatura[2] = {};
  float batteria[2] = {};

  // Word 13 of samples 0 to 5: front pressure, temperature and battery,
  // then the rear's, each read as a signed number; a raw 0 reads 0.
  static TyreReadings dalPacchetto(const SensorDataPacket& pacchetto);
};
