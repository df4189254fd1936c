#pragma once

// The motorcycle model code and what belongs to the code itself: its display
// name, the order in which the model pickers step through the codes, and the
// capabilities the rest of the system branches on.

// The twelve capabilities of one model code.
struct CapacitaTipoMoto {
  bool allarmeCanA = false;
  bool ingressiAvanzati = false;
  bool allarmeCanB = false;
  bool allarmeCanC = false;
  bool funzioneTasto4 = false;
  bool filtroParola20 = false;
  bool capacitaScheda = false;
  bool filtroParola18 = false;
  bool odometro = false;
  bool consumo = false;
  bool voceExtra1 = false;
  bool voceExtra2 = false;
};

namespace TipoMoto {

constexpr unsigned kPrimo = 8;
constexpr unsigned kUltimo = 108;
// The code a stored 65 stands for, and the pickers' start.
constexpr unsigned kDefault = 8;

// The superbike team's code: stored, it switches the team display on, and
// everything else works with code 8.
constexpr unsigned kSquadraSbk = 65;

// The code the system works with for a stored one: 65 reads as 8.
constexpr unsigned letto(unsigned stored) { return stored == kSquadraSbk ? kDefault : stored; }

// Display name; "----" for a code without a model.
const char* nome(unsigned code);
// Next and previous code of the pickers' ring; 8 for a code outside 8..108.
unsigned successivo(unsigned code);
unsigned precedente(unsigned code);
// Capabilities of the code as the system reads it (a 65 has those of 8).
CapacitaTipoMoto capacita(unsigned code);

}  // namespace TipoMoto
