#pragma once

#include <array>
#include <string>
#include <vector>

#include "can/CanDecoders.h"
#include "can/CanPresets.h"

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

// A channel's record as the CAN settings' getters give it (the bus already
// read as 1 or 2).
struct CanaleImpostato {
  int tipo = 0;
  std::string indirizzo = "000";
  int lineaCan = 1;
  int byteLsb = 0;
  int byteMsb = 1;
  std::string maschera = "1111111111111111";
  int divisione = 0;
  int formato = 0;
  int byteMultiplex = 8;
  int valoreMultiplex = 0;
};

using CanaliImpostati = std::array<CanaleImpostato, NUMERO_CANALI_CAN>;

// The lists of a channel configuration and the model's preset tables:
// channels 1..7 of type 2 and user channels of type 9 by their own record,
// channels 1..7 of type 0 with a preset and user channels of type 10 by the
// preset, present MD entries by theirs. Identifiers outside 0..4095 are in
// no list.
ConfigurazioneCan costruisciConfigurazione(int tipoMoto, const CanaliImpostati& canali,
                                           const TabellaDefault& tabellaDefault, const TabellaMd& tabellaMd);
