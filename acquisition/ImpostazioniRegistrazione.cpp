/*
 * Takes a snapshot of the settings for one recording. correnti gathers the global objects; the
 * constructor copies them, then derives from the copies the channel tables, the settings lines and
 * the four rate groups. The getters afterwards read only what was stored here, so they cost no new
 * lookup in the live settings.
 */
#include "acquisition/ImpostazioniRegistrazione.h"

#include "acquisition/RigheFileDati.h"
#include "acquisition/TabellaValoriCanali.h"
#include "can/CanSettings.h"
#include "core/AcquisitionSettings.h"
#include "core/OpzioniSettings.h"
#include "core/VisualSettings.h"
#include "vehicle/ConversionSettings.h"

std::unique_ptr<ImpostazioniRegistrazione> ImpostazioniRegistrazione::correnti() {
  return std::make_unique<ImpostazioniRegistrazione>(
      conversionSettings, canSettings, acquisitionSettings.getAcquisitionFrequency(),
      acquisitionSettings.getPrefisso(), opzioniSettings.getFuso(), currentVisualSettings->getUnitaVel());
}

// Any rate but 100 becomes 10, so a setting of 50 is recorded as 10.
ImpostazioniRegistrazione::ImpostazioniRegistrazione(const ConversionSettings& conversione,
                                                     const CanSettings& can, unsigned frequenza,
                                                     const std::string& prefisso, int fuso, unsigned unitaVel)
    : can_(can),
      conversione_(conversione),
      unitaVel_(unitaVel),
      celsius_(unitaVel == 0 || unitaVel == 2),
      frequenza_(frequenza == 100 ? 100 : 10),
      prefisso_(prefisso),
      fuso_(fuso) {
  // Bound to the can_ member and not to the argument, and done before rigaSettaggiCanali and
  // rigaSettaggiBase are given the copy to work on.
  conversione_.bindConversions(can_, unitaVel_);
  std::array<int, kCanali> codici{};
  for (int c = 0; c < kCanali; ++c) {
    tipi_[c] = can_.getTipoCanale(c);
    preset_[c] = can_.isDefaultPresente(c);
    codici[c] = codiceFrequenza(can_, c);
  }
  for (int i = 0; i < kMd; ++i) md_[i] = can_.isMDPresente(i);
  for (int i = 0; i < kSoglie; ++i) soglie_[i] = can_.getSoglia(i);
  settaggiCanali_ = rigaSettaggiCanali(conversione_, can_);
  settaggiBase_ = rigaSettaggiBase(conversione_);
  const int numeri[4] = {10, 100, 200, 500};
  for (int g = 0; g < 4; ++g) {
    Gruppo& gruppo = gruppi_[g];
    gruppo.numero = numeri[g];
    gruppo.ids = idGruppo(gruppo.numero, frequenza_, codici);
    // Keeps indici parallel to ids: indici[k] is the table entry that belongs to ids[k].
    for (int id : gruppo.ids) gruppo.indici.push_back(TabellaValoriCanali::indiceDaId(id));
  }
}

int ImpostazioniRegistrazione::tipoCanale(int canale) const {
  return canale >= 0 && canale < kCanali ? tipi_[canale] : 0;
}

bool ImpostazioniRegistrazione::presetPresente(int canale) const {
  return canale >= 0 && canale < kCanali && preset_[canale];
}

bool ImpostazioniRegistrazione::mdPresente(int i) const { return i >= 0 && i < kMd && md_[i]; }
