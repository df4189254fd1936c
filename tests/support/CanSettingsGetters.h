#pragma once

#include "can/CanSettings.h"

// A channel's record as the getters give it, for tests and the fuzz target
// to compare with the file form.
inline CanChannelRecord canChannelFromGetters(const CanSettings& s, int c) {
  CanChannelRecord r;
  r.tipo = s.getTipoCanale(c);
  r.nome = s.getNomeCanale(c);
  r.frequenza = s.getFrequenza(c);
  r.minimo = s.getMinimo(c);
  r.massimo = s.getMassimo(c);
  r.tipoSensore = s.getTipoSensore(c);
  r.indirizzo = s.getIndirizzo(c);
  r.byteLsb = s.getByteLsb(c);
  r.byteMsb = s.getByteMsb(c);
  r.maschera = s.getMaschera(c);
  r.divisione = s.getDivisione(c);
  r.formato = s.getFormato(c);
  r.byteMultiplex = s.getByteMultiplex(c);
  r.valoreMultiplex = s.getValoreMultiplex(c);
  r.lineaCan = s.getLineaCan(c);
  return r;
}
