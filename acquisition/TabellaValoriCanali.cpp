/*
 * Keeps one raw value per logged channel in valori_ and updates it in place, so an entry whose
 * source yields nothing keeps its previous value. The settings decide for each channel whether the
 * source is a board word of the packet or a value of the CAN record; -1 is the usual sign of no
 * value between the methods. setImpostazioni must come first, because the reset, the initial fill
 * and the updates all read through the stored pointer. The multi values go through
 * valoreCanaleSpeciale, which hands water, oil and gear to their own methods.
 */
#include "acquisition/TabellaValoriCanali.h"

#include <cmath>

#include "acquisition/ImpostazioniRegistrazione.h"
#include "can/DatiTempoT.h"
#include "core/SensorDataPacket.h"
#include "vehicle/ValueConversions.h"

namespace {

constexpr int kPrimoCanaleCan = 8;
constexpr int kUltimoCanaleCan = 135;
constexpr int kChiaveMd = 136;  // the model's CAN value replacing analog input k is key 136 + k
constexpr int kCanaleRpm = 1, kCanaleVel2 = 2, kCanaleVel1 = 3, kCanaleAcqua = 4, kCanaleOlio = 5,
              kCanaleMarcia = 7;
constexpr int kTipoPresetUtente = 9;

// The board word w of sample s.
std::int32_t parola(const SensorDataPacket& pacchetto, int s, int w) {
  return static_cast<std::int32_t>(pacchetto.parola(s, w));
}

bool tra(unsigned modello, std::initializer_list<unsigned> modelli) {
  for (unsigned m : modelli)
    if (m == modello) return true;
  return false;
}

// These models share two rules: the +60 water offset in acqua and the ECU gear codes in marcia.
const std::initializer_list<unsigned> kModelliSessanta = {15, 16, 19, 20, 42, 43, 108};
// Models whose water value is stored as (t + 30) / 0.625, so 70 degrees becomes 160.
const std::initializer_list<unsigned> kModelliScalati = {44, 45, 55, 63, 72, 73, 81};

// The record's value of a key, or -1 when it holds none.
std::int32_t chiave(const DatiTempoT& record, int canale) {
  // A stored -1 cannot be told from a missing key; the caller then leaves the old entry in place.
  return record.contiene(canale) ? record.getValore(canale) : -1;
}

}  // namespace

// The analog inputs are split over three id ranges: 4 to 11, 43 to 44 and 58 to 59. Id 58, for
// example, is the eleventh input and gives 128 + 10 + 0 = 138. Ids in the gaps, such as 12 to 27,
// give -1, so check the result before using it as an index.
int TabellaValoriCanali::indiceDaId(int id) {
  if (id >= 1 && id <= 3) return RPM + id - 1;
  if (id >= 4 && id <= 11) return ANALOGICI + id - 4;
  if (id >= 28 && id <= 37) return MULTI + id - 28;
  if (id == 43 || id == 44) return ANALOGICI + 8 + id - 43;
  if (id == 57) return CUORE;
  if (id == 58 || id == 59) return ANALOGICI + 10 + id - 58;
  if (id >= 62 && id <= 65) return PNEUMATICI + id - 62;
  if (id >= 66 && id <= 193) return CAN + id - 66;
  return -1;
}

void TabellaValoriCanali::azzera() {
  valori_.fill(0);
  const ConversionSettings& conversione = impostazioni_->conversione();
  // These three entries hold periods, so their value for standstill is asked of the conversion
  // instead of being left at 0.
  valori_[RPM] = conversione.rawDaRpm(0);
  valori_[VEL1] = conversione.rawDaVelocita(0, 1);
  valori_[VEL2] = conversione.rawDaVelocita(0, 2);
}

void TabellaValoriCanali::impostaValoriIniziali(const std::vector<int>& valori,
                                                const std::vector<int>& valoriCan) {
  const ConversionSettings& conversione = impostazioni_->conversione();
  // Each index is tested on its own, so a short vector fills the entries it reaches and leaves the
  // rest unchanged.
  const auto presente = [&](std::size_t i) { return i < valori.size(); };
  for (std::size_t k = 0; k < 8; ++k)
    if (presente(k)) valori_[ANALOGICI + k] = valori[k];
  for (std::size_t k = 0; k < 4; ++k)
    if (presente(20 + k)) valori_[ANALOGICI + 8 + k] = valori[20 + k];
  if (presente(8)) valori_[RPM] = conversione.rawDaRpm(valori[8]);
  // The order is crossed here: index 10 feeds VEL1 and index 9 feeds VEL2, just as channel 3 is
  // VEL1 and channel 2 is VEL2.
  if (presente(10)) valori_[VEL1] = conversione.rawDaVelocita(valori[10], 1);
  if (presente(9)) valori_[VEL2] = conversione.rawDaVelocita(valori[9], 2);
  if (presente(11))
    valori_[MULTI] = veicolo::saturaInt(
        (conversione.valoreTemperaturaAcqua(valori[11], impostazioni_->celsius()) + 30.0) / 0.625);
  if (presente(12)) valori_[MULTI + 1] = valori[12];
  if (presente(19)) {
    // Type 1 delivers a voltage reading that has to be matched to a gear, while types 0 and 2
    // deliver the gear itself. Type 0 without a preset has no source and gives 0; other types
    // leave the entry unchanged.
    switch (impostazioni_->tipoCanale(kCanaleMarcia)) {
      case 0:
        valori_[MULTI + 6] = impostazioni_->presetPresente(kCanaleMarcia) ? valori[19] : 0;
        break;
      case 1:
        valori_[MULTI + 6] = marciaDaTensione(valori[19]);
        break;
      case 2:
        valori_[MULTI + 6] = valori[19];
        break;
      default:
        break;
    }
  }
  for (std::size_t c = 0; c < 128 && c < valoriCan.size(); ++c) valori_[CAN + c] = valoriCan[c];
}

void TabellaValoriCanali::aggiornaValoriCorrenti(const SensorDataPacket& pacchetto, const DatiTempoT* record,
                                                 std::uint32_t m, int battito) {
  const ImpostazioniRegistrazione& imp = *impostazioni_;
  const ConversionSettings& conversione = imp.conversione();
  // A missing record is replaced by one built from m alone, so the code below can ask for keys
  // without testing for null.
  const DatiTempoT vuoto(m);
  const DatiTempoT& dati = record != nullptr ? *record : vuoto;
  const std::uint32_t tempo = dati.getTempo();

  for (int c = kPrimoCanaleCan; c <= kUltimoCanaleCan; ++c) {
    // Type 0 switches the channel off, 1 to 8 link it to analog input type - 1, and 9 upwards take
    // the record's value. With type 3, channel 12 reads board word 2, converts it as CAN channel
    // 12 - 8 = 4 and stores it in entry 4.
    const int tipo = imp.tipoCanale(c);
    std::int32_t& voce = valori_[CAN + c - kPrimoCanaleCan];
    if (tipo == 0) {
      voce = 0;
    } else if (tipo >= 1 && tipo <= 8) {
      const std::int32_t a = valoreAnalogico(pacchetto, tipo - 1, m);
      if (a != -1) voce = conversione.rawCanaleCan(static_cast<unsigned>(c - kPrimoCanaleCan), a);
    } else if (tipo >= kTipoPresetUtente && dati.contiene(c)) {
      voce = dati.getValore(c);
    }
  }

  for (int k = 0; k < 12; ++k) {
    // When mdPresente holds, the input listens only to its CAN key, so k = 2 reads key 138. If the
    // record lacks that key the entry stays as it was; the analog reading is not used as a
    // fallback.
    if (!imp.mdPresente(k)) {
      const std::int32_t a = valoreAnalogico(pacchetto, k, tempo);
      if (a != -1) valori_[ANALOGICI + k] = conversione.rawDaTabellaSensore(k, a);
    } else if (dati.contiene(kChiaveMd + k)) {
      valori_[ANALOGICI + k] = dati.getValore(kChiaveMd + k);
    }
  }

  // The three periods: the board's own input, or the CAN value made a period.
  const auto periodo = [&](int indice, int canale, int tipoAnalogico, auto daCan) {
    // Type 1, or type 0 without a preset, stores the board's period unchanged. Type 2, or type 0
    // with a preset, passes the CAN value through daCan, so both routes leave the same unit in the
    // entry. Other types do not touch it.
    const int tipo = imp.tipoCanale(canale);
    const bool preset = imp.presetPresente(canale);
    if (tipo == 1 || (tipo == 0 && !preset)) {
      const std::int32_t a = valoreAnalogico(pacchetto, tipoAnalogico, tempo);
      if (a != -1) valori_[indice] = a;
    } else if ((tipo == 2 || tipo == 0) && dati.contiene(canale)) {
      valori_[indice] = daCan(dati.getValore(canale));
    }
  };
  periodo(RPM, kCanaleRpm, 12, [&](int v) { return conversione.rawDaRpm(v); });
  periodo(VEL1, kCanaleVel1, 13, [&](int v) { return conversione.rawDaVelocita(v, 1); });
  periodo(VEL2, kCanaleVel2, 14, [&](int v) { return conversione.rawDaVelocita(v, 2); });

  for (int n = 0; n < 10; ++n) {
    const std::int32_t v = valoreCanaleSpeciale(pacchetto, dati, n);
    if (v != -1) valori_[MULTI + n] = v;
  }
  valori_[CUORE] = battito;
  // Tyre values have no "no value" result, so these entries are overwritten on every call.
  for (int n = 0; n < 4; ++n) valori_[PNEUMATICI + n] = valorePneumatico(pacchetto, n);
}

std::int32_t TabellaValoriCanali::valoreAnalogico(const SensorDataPacket& pacchetto, int tipo,
                                                  std::uint32_t m) {
  // d is how far m lies from the packet's time, normally negative. With the packet at 1000 and m =
  // 945, d is -55; the first limit that reaches it is -90 + 40 = -50, so s = 4. A d above -10,
  // even a positive one, stays on sample 9.
  const std::int32_t d = DatiTempoT::differenza(m, static_cast<std::uint32_t>(pacchetto.tempo));
  if (d < -100) return -1;
  // Sample s covers the 10 ms that end at t - 90 + 10 s.
  int s = 9;
  if (d <= -90) {
    s = 0;
  } else {
    for (int k = 1; k <= 8; ++k) {
      if (d <= -90 + 10 * k) {
        s = k;
        break;
      }
    }
  }
  if (tipo >= 0 && tipo <= 11) return parola(pacchetto, s, tipo);
  if (tipo >= 12 && tipo <= 14) return parola(pacchetto, s, SensorSample::MOTORE + tipo - 12);
  return -1;
}

std::int32_t TabellaValoriCanali::valorePneumatico(const SensorDataPacket& pacchetto, int n) {
  // The MULTIPLEX word carries different quantities in different samples: these four hold tyre
  // values, while marcia reads its gear voltage from sample 9.
  static constexpr int kCampioni[4] = {0, 1, 3, 4};
  return n >= 0 && n < 4 ? parola(pacchetto, kCampioni[n], SensorSample::MULTIPLEX) : 0;
}

// Picks the source first and the model's scaling second. A CAN source missing from the record
// returns -1 before any scaling, because an offset added to -1 would look like a real reading.
std::int32_t TabellaValoriCanali::acqua(const SensorDataPacket& pacchetto, const DatiTempoT& record) const {
  const int tipo = impostazioni_->tipoCanale(kCanaleAcqua);
  const bool preset = impostazioni_->presetPresente(kCanaleAcqua);
  std::int32_t sorgente = 0;
  if (tipo == 2 || (tipo == 0 && preset)) {
    if (!record.contiene(kCanaleAcqua)) return -1;
    sorgente = record.getValore(kCanaleAcqua);
  } else if (tipo == 0 || tipo == 1) {
    sorgente = parola(pacchetto, 0, SensorSample::ACQUA);
  }
  const ConversionSettings& conversione = impostazioni_->conversione();
  const unsigned modello = conversione.getTipoMoto();
  if (tra(modello, kModelliSessanta))
    return veicolo::saturaInt(
        std::int64_t{conversione.valoreTemperaturaAcqua(sorgente, impostazioni_->celsius())} + 60);
  if (tra(modello, kModelliScalati))
    return veicolo::saturaInt(
        (conversione.valoreTemperaturaAcqua(sorgente, impostazioni_->celsius()) + 30.0) / 0.625);
  // The remaining models pass true instead of the celsius() setting. A converted 90 is stored as
  // 150 here, against 192 for the kModelliScalati formula. The sum is made in 64 bits so that it
  // cannot overflow before saturaInt limits it.
  return veicolo::saturaInt(std::int64_t{conversione.valoreTemperaturaAcqua(sorgente, true)} + 60);
}

std::int32_t TabellaValoriCanali::olio(const SensorDataPacket& pacchetto, const DatiTempoT& record) const {
  const ConversionSettings& conversione = impostazioni_->conversione();
  const unsigned modello = conversione.getTipoMoto();
  const std::int32_t parola20 = parola(pacchetto, 0, SensorSample::OLIO);
  // The model rules come before the channel settings, so for these models the configured type and
  // preset have no effect.
  if (tra(modello, {58, 59, 77, 78})) return parola20;
  if (modello == 91)
    return static_cast<std::int32_t>(pacchetto.campioni[0].parole[SensorSample::OLIO] / 5 + 20);
  const int tipo = impostazioni_->tipoCanale(kCanaleOlio);
  const bool preset = impostazioni_->presetPresente(kCanaleOlio);
  if (tipo == 0 && preset) {
    if (!record.contiene(kCanaleOlio)) return -1;
    const std::int32_t valore = record.getValore(kCanaleOlio);
    if (modello == 71 || modello == 99)
      return veicolo::saturaInt(std::int64_t{conversione.valoreOlio(valore)} + 60);
    return valore;
  }
  if (tipo == 0) return conversione.valoreDaPacchettoCan(1, pacchetto);
  if (tipo == 1) return parola20;
  if (tipo == 2) return chiave(record, kCanaleOlio);
  return 0;
}

// Gives the gear from the packet, a voltage or the CAN record. Model 49 bypasses the settings;
// after it the channel type decides, and the model-specific decodings apply only to type 0 with a
// preset.
std::int32_t TabellaValoriCanali::marcia(const SensorDataPacket& pacchetto, const DatiTempoT& record) const {
  const ConversionSettings& conversione = impostazioni_->conversione();
  const unsigned modello = conversione.getTipoMoto();
  if (modello == 49) return conversione.valoreDaPacchettoCan(6, pacchetto);
  const int tipo = impostazioni_->tipoCanale(kCanaleMarcia);
  const bool preset = impostazioni_->presetPresente(kCanaleMarcia);
  if (tipo == 1) return marciaDaTensione(parola(pacchetto, 9, SensorSample::MULTIPLEX));
  if (tipo == 2) return preset ? chiave(record, kCanaleMarcia) : 0;
  if (tipo != 0) return 0;
  if (!preset) return modello == 70 ? parola(pacchetto, 7, SensorSample::ACQUA) : 0;
  if (!record.contiene(kCanaleMarcia)) return -1;
  const std::int32_t v = record.getValore(kCanaleMarcia);
  if (modello == 69) return v > 255 ? 0 : v;
  // The gear is offset by 32768, so 32770 means 2. 32767 needs its own case: the subtraction would
  // give -1, which the caller takes as no value, and the old gear would stay.
  if (modello == 89) return v == 32767 ? 0 : veicolo::saturaInt(std::int64_t{v} - 32768);
  if (tra(modello, kModelliSessanta)) return veicolo::marciaDaCodiceEcu(v);
  return v;
}

std::int32_t TabellaValoriCanali::valoreCanaleSpeciale(const SensorDataPacket& pacchetto,
                                                       const DatiTempoT& record, int n) const {
  const ConversionSettings& conversione = impostazioni_->conversione();
  switch (n) {
    case 0:
      return acqua(pacchetto, record);
    case 1:
      return olio(pacchetto, record);
    case 2: {
      const float volt = conversione.tensioneBatteria(parola(pacchetto, 0, SensorSample::BATTERIA));
      // Stored in tenths of a volt: 12.5 V becomes 125.
      return veicolo::saturaInt(static_cast<double>(volt * 10));
    }
    case 6:
      return marcia(pacchetto, record);
    case 3:
    case 4:
    case 5:
    case 7:
    case 8:
    case 9:
      return conversione.valoreDaPacchettoCan(static_cast<unsigned>(n), pacchetto);
    default:
      return -1;
  }
}

std::int32_t TabellaValoriCanali::marciaDaTensione(std::int32_t raw) const {
  // The thresholds are read again from the settings at each call, so a changed threshold takes
  // effect at the next reading.
  std::array<float, ImpostazioniRegistrazione::kSoglie> tensioni{};
  for (int i = 0; i < ImpostazioniRegistrazione::kSoglie; ++i)
    tensioni[std::size_t(i)] = impostazioni_->soglia(i);
  return veicolo::marciaDaTensione(raw, tensioni);
}
