#include "can/ConfigurazioneCan.h"

namespace {

// Preset lines: channels 0..6 always decode on can0.
int lineaPreset(int canale, int linea) { return canale <= 6 || (linea != 1 && linea != 2) ? 1 : linea; }

VoceElenco voceUtente(int canale, const CanaleImpostato& c) {
  VoceElenco v;
  v.tipo = VoceElenco::Tipo::Utente;
  v.indice = canale;
  v.identificatore = identificatoreDaTesto(c.indirizzo);
  v.campo.campo = campoUtente(c.lineaCan, c.byteMultiplex, c.valoreMultiplex, c.byteLsb, c.byteMsb, c.formato,
                              c.maschera, c.divisione);
  return v;
}

VoceElenco vocePreset(int canale, const CanPresetRecord& p) {
  VoceElenco v;
  v.tipo = VoceElenco::Tipo::Preset;
  v.indice = canale;
  v.identificatore = identificatoreDaTesto(p.indirizzo);
  v.campo.campo = campoPreset(lineaPreset(canale, p.lineaCan), p.byteMultiplex, p.valoreMultiplex, p.byteLsb,
                              p.byteMsb, p.formato, p.maschera, p.divisione);
  return v;
}

VoceElenco voceMd(int indice, const MdPresetRecord& p) {
  VoceElenco v;
  v.tipo = VoceElenco::Tipo::Md;
  v.indice = indice;
  v.identificatore = identificatoreDaTesto(p.indirizzo);
  // MD entries are read from frames of either bus; only can0's are kept.
  v.campo.campo = campoPreset(0, p.byteMultiplex, p.valoreMultiplex, p.byteLsb, p.byteMsb, p.formato,
                              p.maschera, p.divisione);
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
