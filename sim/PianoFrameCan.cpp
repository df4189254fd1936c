/*
 * Turns a model's preset tables into a fixed list of frames, then fills one of them for a given
 * moment of the ride. The constructor does the table work once, channels first and MD entries
 * after, so where both claim the same bits the channel owns them. componi only reads that list:
 * each value comes from the ride state or a sweep, becomes a count and is packed into the payload.
 */
#include "sim/PianoFrameCan.h"

#include <algorithm>
#include <cmath>

#include "can/CanPresets.h"
#include "sim/CodificaCan.h"

namespace {

// Code 2 and unlisted codes share the 500000 default; the constructor keeps negative codes away
// from here.
int bitrateDaCodice(int codice) {
  switch (codice) {
    case 0:
      return 125000;
    case 1:
      return 250000;
    case 3:
      return 1000000;
    default:
      return 500000;
  }
}

int periodoFrequenza(int codice) {
  switch (codice) {
    case 0:
      return 1000;
    case 2:
      return 10;
    case 3:
      return 5;
    case 4:
      return 2;
    default:
      return 100;
  }
}

// 0 → 1 → 0 over the period, shifted by the phase.
double triangolo(std::uint32_t ms, int periodoMs, int fase) {
  // The phase term makes the sum a double, so it cannot wrap at 32 bits. Phase 0, period 10000 and
  // 2500 ms give t = 0.25, hence 0.5.
  const double t = std::fmod((ms + static_cast<double>(fase) * 997) / periodoMs, 1.0);
  return t < 0.5 ? 2 * t : 2 - 2 * t;
}

}  // namespace

PianoFrameCan::PianoFrameCan(int tipoMoto) : tipoMoto_(tipoMoto) {
  const PresetModello* preset = presetModello(tipoMoto);
  // Without a preset the model has no groups and both buses stay at 500000.
  if (preset == nullptr) return;
  if (preset->bitrateCan0 >= 0) bitrateCan0_ = bitrateDaCodice(preset->bitrateCan0);
  if (preset->bitrateCan1 >= 0) bitrateCan1_ = bitrateDaCodice(preset->bitrateCan1);
  TabellaDefault tabella;
  TabellaMd md;
  compilaTabellePreset(tipoMoto, tabella, md);

  const auto aggiungi = [this](int bus, const std::string& indirizzo, int byteMux, int valoreMux, int periodo,
                               const Valore& valore) {
    const auto id = static_cast<std::uint32_t>(identificatoreDaTesto(indirizzo));
    // 8 stands for no multiplexer; the match then ignores the multiplexer value.
    const int mux = byteMux >= 0 && byteMux <= 7 ? byteMux : 8;
    auto gruppo = std::find_if(gruppi_.begin(), gruppi_.end(), [&](const Gruppo& g) {
      return g.bus == bus && g.identificatore == id && g.byteMultiplex == mux &&
             (mux == 8 || g.valoreMultiplex == valoreMux);
    });
    if (gruppo == gruppi_.end()) {
      // The multiplexer byte counts as occupied from the start, so no value can claim it: byte 2
      // reserves 0xFF0000.
      gruppi_.push_back(
          {bus, id, mux, valoreMux, periodo, {}, mux < 8 ? std::uint64_t{0xFF} << (8 * mux) : 0});
      // push_back may have moved the vector, so the iterator is taken again.
      gruppo = gruppi_.end() - 1;
    }
    gruppo->periodoMs = std::min(gruppo->periodoMs, periodo);
    Valore v = valore;
    const std::uint64_t bit = v.md ? bitSignificativi(v.campo) : bitSignificativi(v.campo.campo);
    // One overlapping bit is enough to make a value shared, and it then reserves none of its other
    // bits.
    v.condiviso = (bit & gruppo->bitOccupati) != 0;
    if (!v.condiviso) gruppo->bitOccupati |= bit;
    gruppo->valori.push_back(v);
  };

  for (int canale = 1; canale < NUMERO_CANALI_CAN; ++canale) {
    const CanPresetRecord& p = tabella[canale];
    if (!p.presente) continue;
    Valore v;
    v.indice = canale;
    const int bus = canale <= 6 || p.lineaCan != 2 ? 1 : 2;
    v.campo.campo = campoPreset(p, bus);
    v.campo.guadagno = p.guadagno;
    v.campo.offset = p.offset;
    const int periodo = canale >= 8 ? periodoFrequenza(p.frequenza) : canale >= 4 && canale <= 6 ? 100 : 10;
    aggiungi(bus, p.indirizzo, p.byteMultiplex, p.valoreMultiplex, periodo, v);
  }
  for (int indice = 0; indice < NUMERO_CANALI_MD; ++indice) {
    const MdPresetRecord& p = md[indice];
    if (!p.presente) continue;
    Valore v;
    v.md = true;
    v.indice = indice;
    v.campo.campo = campoPreset(p, 0);
    v.campo.guadagno = p.guadagno;
    v.campo.offset = p.offset;
    aggiungi(1, p.indirizzo, p.byteMultiplex, p.valoreMultiplex, 10, v);
  }
}

double PianoFrameCan::valoreCanale(int canale, const Ride::Stato& stato, std::uint32_t ms) {
  switch (canale) {
    case 1:
      return stato.giri;
    case 2:
    case 3:
      return stato.kmh;
    case 4:
      return 85;
    case 5:
      return 95;
    case 6:
      return 0;
    case 7:
      return stato.marcia;
    default:
      return triangolo(ms, 10000, canale);
  }
}

int PianoFrameCan::valoreMd(const Valore& v, std::uint32_t ms) {
  const CampoCan& campo = v.campo.campo;
  const double conto = campo.formato == FormatoCampo::Parola16 ? 65535 : (campo.maschera & 0xFFFFu);
  // The peak is what a full count reads as, capped at 1023. Mask 0xFF, gain 1, offset 0 and
  // divisor 1 give 255; for index 0 at 2000 ms, half of it rounds to 128.
  const double massimo = std::trunc(conto * v.campo.guadagno + v.campo.offset) / campo.divisore;
  return static_cast<int>(std::lround(std::clamp(massimo, 0.0, 1023.0) * triangolo(ms, 8000, v.indice)));
}

std::uint32_t PianoFrameCan::contoCanale(const Valore& v, const Ride::Stato& stato, std::uint32_t ms) const {
  const CampoCan& campo = v.campo.campo;
  if (v.indice >= 8) {
    // A sweep over a tenth of the field around its middle.
    const double meta = massimoCampo(campo) / 2.0;
    // Gain 1 and offset 0 because the value is already a count. A field maximum of 255 has its
    // middle at 127.5 and sweeps from 114.75 to 140.25 before conversion.
    return contoPerValore(meta + (valoreCanale(v.indice, stato, ms) - 0.5) * meta / 5, 1, 0, campo);
  }
  if (v.indice == 7) {
    const int codice = codiceMarcia(tipoMoto_, std::clamp(stato.marcia, 0, 6));
    // A gear code is sent as it is, without gain or offset. A negative code, or one too large for
    // the field, falls back to converting the gear number below.
    if (codice >= 0 && static_cast<std::uint32_t>(codice) <= massimoCampo(campo))
      return static_cast<std::uint32_t>(codice);
  }
  double valore = valoreCanale(v.indice, stato, ms);
  // Model 96's rear speed goes through a filter that settles on 128 times the count.
  if (v.indice == 3 && tipoMoto_ == 96) valore /= 128;
  return contoPerValore(valore, v.campo.guadagno, v.campo.offset, campo);
}

void PianoFrameCan::componi(const Gruppo& gruppo, const Ride::Stato& stato, std::uint32_t ms,
                            std::uint8_t (&dati)[8]) const {
  std::fill(std::begin(dati), std::end(dati), 0);
  for (const Valore& v : gruppo.valori) {
    // Packing it too would disturb bits that belong to an earlier value or to the multiplexer
    // byte.
    if (v.condiviso) continue;
    if (v.md)
      codificaMd(dati, v.campo, valoreMd(v, ms));
    else
      codificaCampo(dati, v.campo.campo, contoCanale(v, stato, ms));
  }
}
