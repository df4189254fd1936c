#pragma once

#include <array>
#include <string>
#include <vector>

#include "can/CanChannelRecord.h"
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

// The channels as the CAN settings hold them. (The old name of the record.)
using CanaleImpostato = CanChannelRecord;
using CanaliImpostati = std::array<CanChannelRecord, NUMERO_CANALI_CAN>;

// The lists of a channel configuration and the model's preset tables:
// channels 1..7 of type 2 and user channels of type 9 by their own record,
// channels 1..7 of type 0 with a preset and user channels of type 10 by the
// preset, present MD entries by theirs. Channels 0..6 decode on can0, the
// others on their line (anything but 2 is can0). Identifiers outside 0..4095
// are in no list.
ConfigurazioneCan costruisciConfigurazione(int tipoMoto, const CanaliImpostati& canali,
                                           const TabellaDefault& tabellaDefault, const TabellaMd& tabellaMd);
