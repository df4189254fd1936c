#pragma once

class CockpitAccess;
class SensorDataPacket;

// What the two tyre sensors in use report: pressure (bar or psi), temperature
// (degrees Celsius or Fahrenheit, by the units of the visual settings) and
// battery level in percent, front first. Where the readings come from is
// the edition's: the board passes them in the packet, or a receiver on the
// CAN bus delivers them as user CAN channels.
struct TyreReadings {
  enum Ruota { kAnteriore, kPosteriore };

  float pressione[2] = {};
  float temperatura[2] = {};
  float batteria[2] = {};
  // Whether the wheel's readings are its sensor's; the displays of a wheel
  // without keep what they show.
  bool valida[2] = {true, true};

  // Word 13 of samples 0 to 5: front pressure, temperature and battery,
  // then the rear's, each read as a signed number; a raw 0 reads 0.
  static TyreReadings dalPacchetto(const SensorDataPacket& pacchetto);
  // CAN channels 118..122 (front identifier high and low part, battery,
  // temperature, pressure) and 123..127 (the rear's), already in bar and
  // Celsius. A wheel is valid only when the identifier received equals the
  // stored identifier in use, and that is not 0.
  static TyreReadings dalCan(const CockpitAccess& cockpit);
};
