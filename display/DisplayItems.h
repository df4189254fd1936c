#pragma once

#include <QString>
#include <array>
#include <optional>

#include "core/Time.h"

class CockpitAccess;
class SensorDataPacket;

// The catalogue of display items: what a display area (or a box cell)
// shows for each DisplayItem code 0..166, its title and its value text.

namespace DisplayItem {

constexpr int kVuoto = 22;
constexpr int kAcqua = 24;
constexpr int kPrimoCan = 35;
constexpr int kUltimoCan = 162;
constexpr int kNessuno = 166;
constexpr int kCodici = 167;

// Where an item's value comes from.
enum class Sorgente {
  Cronometro,  // running time of the lap clock
  UltimoGiro,  // the controller's lap and gap texts...
  BestLap,
  IdealLap,
  DeltaPrecedente,
  DeltaBest,
  DeltaIdeal,
  NumeroGiri,
  OraGps,  // the time of day given to the refresh
  TempoSessione,
  ContatoreA,  // counters, with the fuel-reserve and model rules
  ContatoreB,
  ContatoreC,
  Analogico,  // analog input: channel `indice`, its decimals
  Canale,     // logical channel `indice` in the row's format
  Vuoto,      // a blank
  Rpm,        // the engine speed of the rev counter
  Acqua,      // water temperature, "L0" below 21
  TemperaturaMotore,
  Angolo,     // lean angle from the ECU words of samples 2 and 3
  CanUtente,  // user CAN channel code - 35
  TempoMotore1,
  TempoMotore2,
  Predittivo,  // the controller's predictive text
  Nessuna,     // nothing is written
};

// What a distance counter is multiplied by.
enum class Unita {
  Nessuna,
  Distanza,  // knots to km/h or mph by the unit setting
};

struct Voce {
  int primo;  // first and last code of the row
  int ultimo;
  const char* titolo;  // translatable title; null: the row's own rule
  Sorgente sorgente;
  int indice;           // channel or decimals index of the first code
  const char* formato;  // printf format of the value, or null
  Unita unita;
};

// The row of a code, or null for a code outside 0..166.
const Voce* voce(int codice);

// The unit factor of the distance counters: 1.150779 for mph (unit codes
// 1 and 2), 1.852 for km/h.
float fattoreUnita(unsigned unitaVel);

// Everything a value text may depend on, as the refresh has it.
struct Contesto {
  const CockpitAccess& cockpit;
  const SensorDataPacket& pacchetto;
  Time oraGps;
  bool riservaBenzina;
  const std::array<int, 12>& decimaliAnalogici;
  unsigned velocitaMotore;
};

// The digits a display area starts with for a code: the length of the
// code's usual longest text, at least kCifreArea. Lap times ("mm:ss.cc") and
// the session time ("hh:mm:ss") take 8. A longer text still widens the area
// when it comes, so that no character of a value is ever dropped.
constexpr int kCifreArea = 7;
int cifre(int codice);

// The title of a code (empty for codes without one).
QString titolo(int codice, bool riservaBenzina);
// The value text of a code; nothing for the codes that write nothing
// (166 and any code outside the catalogue).
std::optional<QString> testo(int codice, const Contesto& contesto);

}  // namespace DisplayItem

// roundf(value x 10^d) / 10^d in float, d = max(decimali, 0).
float arrotonda(float value, int decimali);

// A value printed with a number of decimals (the "%.0<d>f" format); the
// count is kept to 0..9 whatever the settings say.
QString formatoDecimali(float value, int decimali);

// The decimals an analog input shows: from its scale (minimum and maximum
// over 1023 steps) unless its decimals setting is not 4 (automatic).
int decimaliAnalogico(float minimo, float massimo, unsigned impostazione);
// The decimals of analog inputs 1..12 from their scales alone, as the live
// and box pages show them (they do not read the decimals settings).
std::array<int, 12> decimaliDaScala();

// The engine speed of the rev counter and of display item 23, from the
// controller's channels 8 and 9 and the team and model rules.
unsigned velocitaMotore(const CockpitAccess& cockpit);
