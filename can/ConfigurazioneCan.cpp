#include "can/ConfigurazioneCan.h"

namespace {

// Channels 0..6 always decode on can0; anything but can1 is can0.
int linea(int canale, int lineaCan) { return canale <= 6 || lineaCan != 2 ? 1 : 2; }

VoceElenco voce(VoceElenco::Tipo tipo, int indice, const CanValueLocation& posizione, CampoCan campo) {
  VoceElenco v;
  v.tipo = tipo;
  v.indice = indice;
  v.identificatore = identificatoreDaTesto(posizione.indirizzo);
  v.campo.campo = campo;
  return v;
}

VoceElenco voceUtente(int canale, const CanChannelRecord& c) {
  return voce(VoceElenco::Tipo::Utente, canale, c, campoUtente(c, linea(canale, c.lineaCan)));
}

VoceElenco vocePreset(int canale, const CanPresetRecord& p) {
  return voce(VoceElenco::Tipo::Preset, canale, p, campoPreset(p, linea(canale, p.lineaCan)));
}

VoceElenco voceMd(int indice, const MdPresetRecord& p) {
  // MD entries are read from frames of either bus; only can0's are kept.
  VoceElenco v = voce(VoceElenco::Tipo::Md, indice, p, campoPreset(p, 0));
  v.campo.guadagno = p.guadagno;
  v.campo.offset = p.offset;
  return v;
}

}  // namespace

ConfigurazioneCan costruisciConfigurazione(int tipoMoto, const CanaliImpostati& canali,
                                           const TabellaDefault& tabellaDefault, const TabellaMd& tabellaMd) {
  ConfigurazioneCan configurazione;
  configurazione.tipoMoto = tipoMoto;
  std::vector<VoceElenco>& voci = configurazione.voci;
  for (int canale = 1; canale <= 7; ++canale) {
    if (canali[canale].tipo == 2)
      voci.push_back(voceUtente(canale, canali[canale]));
    else if (canali[canale].tipo == 0 && tabellaDefault[canale].presente)
      voci.push_back(vocePreset(canale, tabellaDefault[canale]));
  }
  for (int canale = 8; canale < NUMERO_CANALI_CAN; ++canale) {
    // A type-10 channel is listed whether or not the model has its preset: a
    // missing one is the cleared entry of identifier 0.
    if (canali[canale].tipo == 9)
      voci.push_back(voceUtente(canale, canali[canale]));
    else if (canali[canale].tipo == 10)
      voci.push_back(vocePreset(canale, tabellaDefault[canale]));
  }
  for (int indice = 0; indice < NUMERO_CANALI_MD; ++indice)
    if (tabellaMd[indice].presente) voci.push_back(voceMd(indice, tabellaMd[indice]));
  return configurazione;
}
