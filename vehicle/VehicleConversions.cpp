/*
 * Turns raw readings into physical values, and some of them back into raw readings on another
 * scale. The kind of the CAN channel decides the path: a scale or sensor table, the user's gain
 * and offset, or the model's preset; where none applies, the fixed channels fall back on a sensor
 * formula, a pulse period or the reading itself. Scales, tables, wheel data and the model code
 * come from cache_, which nothing here fills, so it must be up to date before a call. Channel
 * settings are instead fetched through can() at each use.
 */
#include "vehicle/VehicleConversions.h"

#include <algorithm>

#include "can/CanSettings.h"
#include "core/SensorDataPacket.h"
#include "core/VisualSettings.h"
#include "vehicle/PacketValues.h"
#include "vehicle/SpeedConversions.h"
#include "vehicle/ValueConversions.h"

namespace {

// The CAN setting channels of the values the board measures too.
constexpr int kCanaleRpm = 1;
// The numbers run against the names: speed sensor 1 is channel 3 and sensor 2 is channel 2.
constexpr int kCanaleVelocita2 = 2;
constexpr int kCanaleVelocita1 = 3;
constexpr int kCanaleAcqua = 4;
constexpr int kCanaleOlio = 5;
constexpr int kCanaleBenzina = 6;
constexpr int kPrimoCanaleUtente = 8;
constexpr unsigned kCanaliUtente = 128;

// Kinds of channels 1..7, and of user channels 8..135.
constexpr int kTipoPreset = 0;
constexpr int kTipoIngressoProprio = 1;
constexpr int kTipoCanUtente = 2;
// The same 0 means a preset on channels 1..7 but a channel switched off from 8 on, so a kind has
// to be tested against the constants of its own group.
constexpr int kTipoSpento = 0;
constexpr int kTipoPresetUtente = 10;

// The wheel circumferences the presets give km/h for.
constexpr double kRuotaPreset1 = 1950.0;
constexpr double kRuotaPreset2 = 1980.0;
// Speeds leave this code in knots: a preset or user channel giving 185.2 km/h becomes 100, before
// any wheel correction.
constexpr double kKmhPerNodo = 1.852;

}  // namespace

// Keeps the address of the settings but a copy of the unit: the settings must outlive their use
// here, and a later change of unit needs another call.
void VehicleConversions::bindConversions(const CanSettings& can, unsigned unitaVel) {
  canVincolate_ = &can;
  unitaVincolata_ = unitaVel;
}

const CanSettings& VehicleConversions::can() const {
  return canVincolate_ != nullptr ? *canVincolate_ : canSettings;
}

// A bound unit of 0 still counts as bound. Without a binding, currentVisualSettings must already
// point to an object.
unsigned VehicleConversions::unitaVel() const {
  return unitaVincolata_ ? *unitaVincolata_ : currentVisualSettings->getUnitaVel();
}

// Does not ask whether the model has a preset for the channel; presetDelModello does, and returns
// nothing when there is none.
VehicleConversions::Preset VehicleConversions::scalaPreset(int canale) const {
  return Preset{can().getGuadagnoDefault(canale), can().getOffsetDefault(canale)};
}

std::optional<VehicleConversions::Preset> VehicleConversions::presetDelModello(int canale) const {
  if (!can().isDefaultPresente(canale)) return std::nullopt;
  return scalaPreset(canale);
}

// On a user-decoded channel the minimo field holds the gain and massimo the offset. With gain 0.5,
// offset 10 and format 1 (bias 128), raw 148 gives 10 + 74 - 64 = 20.
double VehicleConversions::decodificaUtente(int canale, int raw) const {
  return veicolo::decodificaCanUtente(can().getMinimo(canale), can().getMassimo(canale),
                                      can().getFormato(canale), raw);
}

// A reading on a scale from minimo (raw 0) to massimo (raw 1023), or on the
// sensor table the scale selects; a reversed scale reads the table from its
// other end.
float VehicleConversions::valoreScalato(float minimo, float massimo, int tabella, int raw) const {
  if (tabella >= 1 && tabella <= 3) {
    // Mirrors the reading, so 23 becomes 1000. The subtraction is done in 64 bits because a very
    // negative raw would overflow an int.
    const int letto = minimo > massimo ? veicolo::saturaInt(std::int64_t{1023} - raw) : raw;
    return valoreTabellaSensore(tabella, letto);
  }
  return veicolo::scalaLineare(minimo, massimo, raw);
}

float VehicleConversions::valoreIngressoCanale(int canale, int raw) const {
  return valoreScalato(can().getMinimo(canale), can().getMassimo(canale), can().getTipoSensore(canale), raw);
}

// An empty result tells the caller to use its own fallback: it comes from a preset kind without a
// preset for this model, or from an unknown kind.
std::optional<double> VehicleConversions::valoreCanaleFisso(int canale, int raw) const {
  switch (can().getTipoCanale(canale)) {
    case kTipoIngressoProprio:
      return valoreIngressoCanale(canale, raw);
    case kTipoCanUtente:
      return decodificaUtente(canale, raw);
    case kTipoPreset:
      if (const auto preset = presetDelModello(canale)) return preset->offset + raw * preset->guadagno;
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

// n counts from 1 and is clamped, so 0 reads input 1.
float VehicleConversions::valoreAnalogico(int raw, int n) const {
  const int i = std::clamp(n, 1, ConversionCache::kIngressiAnalogici) - 1;
  return valoreScalato(cache_.analogMin[i], cache_.analogMax[i], cache_.pSensor[i], raw);
}

// Tables count from 1; any other number gives 0. The points are copied because valoreTabella takes
// a plain array of exactly 10 floats.
float VehicleConversions::valoreTabellaSensore(int t, int raw) const {
  if (t < 1 || t > 3) return 0;
  float punti[ConversionCache::kPuntiTabella];
  for (int i = 0; i < ConversionCache::kPuntiTabella; ++i) punti[i] = cache_.tabellaSensore[t - 1][i];
  return veicolo::valoreTabella(punti, cache_.numeroSensor[t - 1], raw);
}

// Here i counts from 0, unlike n in valoreAnalogico. The table value is re-expressed on the
// input's linear scale: 50 on a scale of 0..100 gives 511. Without a table the reading is returned
// unchanged.
int VehicleConversions::rawDaTabellaSensore(int i, int raw) const {
  if (i < 0 || i > 9 || cache_.pSensor[i] == 0) return raw;
  return veicolo::rawSuScala(valoreTabellaSensore(cache_.pSensor[i], raw), cache_.analogMin[i],
                             cache_.analogMax[i]);
}

int VehicleConversions::valoreTemperaturaAcqua(int raw, bool celsius) const {
  const double gradi =
      valoreCanaleFisso(kCanaleAcqua, raw).value_or(veicolo::temperaturaAcquaSensore(cache_.tipoMoto, raw));
  // Truncation comes after the unit change: 25.9 C is 78.62 F and gives 78, while truncating first
  // would give 77.
  return veicolo::saturaInt(celsius ? gradi : veicolo::fahrenheit(gradi));
}

int VehicleConversions::valoreOlio(int raw) const {
  return veicolo::saturaInt(valoreCanaleFisso(kCanaleOlio, raw).value_or(raw));
}

float VehicleConversions::valoreBenzina(unsigned raw) const {
  // A raw above the int range is held at 2147483647 for the channel formulas; the fallback still
  // uses the original unsigned value.
  const int letto = veicolo::saturaInt(std::int64_t{raw});
  return veicolo::valoreFinito(valoreCanaleFisso(kCanaleBenzina, letto).value_or(raw));
}

// n runs from 0 to 127 and stands for channels 8..135. Kinds 1..8 are inputs with a scale or
// table, 10 is a preset, and whatever remains is decoded with the user's gain and offset.
float VehicleConversions::valoreCanaleCan(unsigned n, int raw) const {
  if (n >= kCanaliUtente) return 0;
  const int canale = kPrimoCanaleUtente + static_cast<int>(n);
  const int tipo = can().getTipoCanale(canale);
  if (tipo == kTipoSpento) return 0;
  if (tipo == kTipoPresetUtente) return valoreLineareCanale(canale, raw);
  if (tipo >= 1 && tipo <= 8) return valoreIngressoCanale(canale, raw);
  return veicolo::valoreFinito(decodificaUtente(canale, raw));
}

// c is the channel number itself, not the user index n of valoreCanaleCan.
float VehicleConversions::valoreLineareCanale(int c, int raw) const {
  if (c < 0 || c >= CanSettings::kNumeroCanali) return 0;
  const Preset preset = scalaPreset(c);
  return veicolo::valoreFinito(raw * preset.guadagno + preset.offset);
}

// Only an input kind that uses a sensor table is converted; other channels keep their raw reading,
// since it is already linear on their scale or decoded elsewhere.
int VehicleConversions::rawCanaleCan(unsigned n, int raw) const {
  if (n >= kCanaliUtente) return raw;
  const int canale = kPrimoCanaleUtente + static_cast<int>(n);
  const int tipo = can().getTipoCanale(canale);
  const int tabella = can().getTipoSensore(canale);
  if (tipo < 1 || tipo > 8 || tabella < 1 || tabella > 3) return raw;
  return veicolo::rawSuScala(valoreTabellaSensore(tabella, raw), can().getMinimo(canale),
                             can().getMassimo(canale));
}

float VehicleConversions::pressioneDaRaw(int raw) const { return veicolo::pressioneGomma(raw, unitaVel()); }

float VehicleConversions::temperaturaDaRaw(int raw) const {
  return veicolo::temperaturaGomma(raw, unitaVel());
}

float VehicleConversions::tensioneBatteria(int raw) const {
  return veicolo::tensioneBatteria(cache_.tipoMoto, raw);
}

int VehicleConversions::temperaturaMotore(const SensorDataPacket& packet) const {
  const std::int32_t x = static_cast<std::int32_t>(packet.campioni[1].parole[SensorSample::ACQUA]);
  return veicolo::temperaturaMotore(cache_.tipoMoto, x, packet.campioni[9].parole[SensorSample::ACQUA]);
}

float VehicleConversions::velocitaDaRaw(int raw, int sensore) const {
  const bool primo = sensore == 1;
  const int canale = primo ? kCanaleVelocita1 : kCanaleVelocita2;
  const float ruota = primo ? cache_.veloc1Circ : cache_.veloc2Circ;
  const int tipo = can().getTipoCanale(canale);
  // Without a preset for the model, control leaves this block and reaches the pulse formula below.
  // With one, the speed is scaled by the real wheel over the preset's: a 2145 circumference on
  // sensor 1 gives 2145 / 1950 = 1.1 times the preset's speed.
  if (tipo == kTipoPreset) {
    // A preset gives km/h for the wheel it was made for.
    if (const auto preset = presetDelModello(canale))
      return veicolo::valoreFinito((raw * preset->guadagno + preset->offset) * ruota /
                                   (primo ? kRuotaPreset1 : kRuotaPreset2) / kKmhPerNodo);
  }
  if (tipo == kTipoPreset || tipo == kTipoIngressoProprio)
    return primo ? veicolo::velocitaDaPeriodo(raw, ruota, cache_.veloc1Pign, cache_.veloc1Coro)
                 : veicolo::velocitaDaPeriodo(raw, ruota, cache_.veloc2Pign, cache_.veloc2Coro);
  return veicolo::valoreFinito(std::max(0.0, decodificaUtente(canale, raw) / kKmhPerNodo));
}

// Decodes the speed by whatever path the channel uses, then gives the pulse period that this wheel
// and gearing would have for it.
int VehicleConversions::rawDaVelocita(int raw, int sensore) const {
  const float nodi = velocitaDaRaw(raw, sensore);
  return sensore == 1
             ? veicolo::periodoDaVelocita(nodi, cache_.veloc1Circ, cache_.veloc1Pign, cache_.veloc1Coro)
             : veicolo::periodoDaVelocita(nodi, cache_.veloc2Circ, cache_.veloc2Pign, cache_.veloc2Coro);
}

int VehicleConversions::rpmDaRaw(int raw) const {
  const int tipo = can().getTipoCanale(kCanaleRpm);
  // Looked up only for the preset kind, so an empty result there selects the pulse formula, while
  // an unknown kind goes on to scalaPreset.
  const std::optional<Preset> preset = tipo == kTipoPreset ? presetDelModello(kCanaleRpm) : std::nullopt;
  if (tipo == kTipoIngressoProprio || (tipo == kTipoPreset && !preset))
    return veicolo::rpmDaPeriodo(raw, cache_.motoreImpu);
  if (tipo == kTipoCanUtente) return std::max(0, veicolo::saturaInt(decodificaUtente(kCanaleRpm, raw)));
  // A preset, or a kind no page writes: the preset's scaling.
  const Preset scala = preset.value_or(scalaPreset(kCanaleRpm));
  return veicolo::saturaInt(raw * scala.guadagno + scala.offset);
}

int VehicleConversions::rawDaRpm(int raw) const {
  const int rpm = rpmDaRaw(raw);
  // Zero rpm has no finite period, so it becomes the no-pulse value; other results are held
  // between 1 and that value, never 0.
  if (rpm == 0) return veicolo::PERIODO_NESSUN_IMPULSO;
  return std::clamp(veicolo::periodoDaRpm(rpm), 1, veicolo::PERIODO_NESSUN_IMPULSO);
}

int VehicleConversions::rpmPerModello(int rpm) const { return veicolo::rpmPerModello(cache_.tipoMoto, rpm); }

int VehicleConversions::valoreDaPacchettoCan(unsigned indice, const SensorDataPacket& packet) const {
  return veicolo::valoreDaPacchettoCan(cache_.tipoMoto, indice, packet);
}
