#pragma once

#include <vector>

#include "can/CanDecoders.h"

// One channel of the identifier lists: which list, which channel (1..135, or
// the MD index 0..14), which identifier, and where its value sits.
struct VoceElenco {
  enum class Tipo { Utente, Preset, Md };
  Tipo tipo = Tipo::Utente;
  int indice = 0;
  int identificatore = 0;
  CampoMd campo;  // gain and offset used by MD entries only
};

// What the decoders need of the CAN settings, read once when the lists are
// built: the model code (for its corrections) and the channels in list order.
struct ConfigurazioneCan {
  int tipoMoto = 0;
  std::vector<VoceElenco> voci;
};
