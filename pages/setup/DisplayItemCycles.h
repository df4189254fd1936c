#pragma once

#include <vector>

// What the display configuration offers each of its rows, in the order the
// keys step through it: the quantities of display area 1, of areas 2 to 4
// and of the box cells, and the centre values. The model's flags and the
// CAN channel types are read at every step, so a change of either takes
// effect at the next key press.
namespace DisplayItemCycles {

enum class Ciclo {
  A,  // display area 1
  B,  // display areas 2 to 4: no water temperature
  C,  // box cells: no predictive lap
};

// The codes of a cycle in forward order.
std::vector<int> codici(Ciclo ciclo);

// One step forward (UP) or back (DN) from a code. Backwards, a box cell
// goes from 25 straight to 23, and the first switched-on CAN channel goes
// to the last one. A code that the cycle does not hold steps to the nearest
// code of the cycle in that direction, so every step ends inside it.
int passo(Ciclo ciclo, int codice, bool avanti);

// The centre values offered for the current model: all five for the ECU
// models, else without 3 (W.Mode), and without 4 (Gear) as well when the
// gear has no source.
std::vector<int> valoriCentrali();
int passoCentrale(int valore, bool avanti);

// CAN channel 7 (gear) left to the model's preset decoding while the model
// has no preset for it.
bool mancaSorgenteMarcia();

}  // namespace DisplayItemCycles
