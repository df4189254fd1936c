// The conversions of raw board and CAN values and the sentences for the
// board, on the cached members. They run for every packet on the GUI thread
// and for every logged sample on the data logger's thread: member reads and
// arithmetic only, no store lookup, no allocation.
#include <QDebug>
#include <algorithm>
#include <optional>

#include "can/CanSettings.h"
#include "core/SensorDataPacket.h"
#include "core/VisualSettings.h"
#include "vehicle/ConversionSettings.h"
#include "vehicle/ModelSentences.h"
#include "vehicle/PacketValues.h"
#include "vehicle/SpeedConversions.h"
#include "vehicle/ValueConversions.h"

namespace {

// The CAN setting channels of the values the board measures too.
constexpr int kCanaleRpm = 1;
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
constexpr int kTipoSpento = 0;
constexpr int kTipoPresetUtente = 10;

// The wheel circumferences the presets give km/h for.
constexpr double kRuotaPreset1 = 1950.0;
constexpr double kRuotaPreset2 = 1980.0;
constexpr double kKmhPerNodo = 1.852;

struct Preset {
  double guadagno;
  double offset;
};

// Gain and offset of the current model's preset entry for a channel; an
// absent entry holds gain 1, offset 0.
Preset scalaPreset(int canale) {
  return Preset{canSettings.getGuadagnoDefault(canale), canSettings.getOffsetDefault(canale)};
}

// The current model's preset decoding of a channel, when it has one.
std::optional<Preset> presetDelModello(int canale) {
  if (!canSettings.isDefaultPresente(canale)) return std::nullopt;
  return scalaPreset(canale);
}

// A user CAN decoding of the channel's own gain (minimo) and offset (massimo).
double decodificaUtente(int canale, int raw) {
  return veicolo::decodificaCanUtente(canSettings.getMinimo(canale), canSettings.getMassimo(canale),
                                      canSettings.getFormato(canale), raw);
}

unsigned unitaCorrente() { return currentVisualSettings->getUnitaVel(); }

// A reading on a scale from minimo (raw 0) to massimo (raw 1023), or on the
// sensor table the scale selects; a reversed scale reads the table from its
// other end.
float valoreScalato(const ConversionSettings& impostazioni, float minimo, float massimo, int tabella,
                    int raw) {
  if (tabella >= 1 && tabella <= 3) {
    const int letto = minimo > massimo ? veicolo::saturaInt(std::int64_t{1023} - raw) : raw;
    return impostazioni.valoreTabellaSensore(tabella, letto);
  }
  return veicolo::scalaLineare(minimo, massimo, raw);
}

// A channel's own analog scale or sensor table.
float valoreIngressoCanale(const ConversionSettings& impostazioni, int canale, int raw) {
  return valoreScalato(impostazioni, canSettings.getMinimo(canale), canSettings.getMassimo(canale),
                       canSettings.getTipoSensore(canale), raw);
}

// Water, oil or fuel as their CAN setting decodes them; nothing where the
// motorcycle's own reading applies.
std::optional<double> valoreCanaleFisso(const ConversionSettings& impostazioni, int canale, int raw) {
  switch (canSettings.getTipoCanale(canale)) {
    case kTipoIngressoProprio:
      return valoreIngressoCanale(impostazioni, canale, raw);
    case kTipoCanUtente:
      return decodificaUtente(canale, raw);
    case kTipoPreset:
      if (const auto preset = presetDelModello(canale)) return preset->offset + raw * preset->guadagno;
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

}  // namespace

float ConversionSettings::valoreAnalogico(int raw, int n) const {
  const int i = std::clamp(n, 1, kIngressiAnalogici) - 1;
  return valoreScalato(*this, cache_.analogMin[i], cache_.analogMax[i], cache_.pSensor[i], raw);
}

float ConversionSettings::valoreTabellaSensore(int t, int raw) const {
  if (t < 1 || t > 3) return 0;
  return veicolo::valoreTabella(cache_.tabellaSensore[t - 1], cache_.numeroSensor[t - 1], raw);
}

int ConversionSettings::rawDaTabellaSensore(int i, int raw) const {
  if (i < 0 || i > 9 || cache_.pSensor[i] == 0) return raw;
  return veicolo::rawSuScala(valoreTabellaSensore(cache_.pSensor[i], raw), cache_.analogMin[i],
                             cache_.analogMax[i]);
}

int ConversionSettings::valoreTemperaturaAcqua(int raw, bool celsius) const {
  const double gradi = valoreCanaleFisso(*this, kCanaleAcqua, raw)
                           .value_or(veicolo::temperaturaAcquaSensore(cache_.tipoMoto, raw));
  return veicolo::saturaInt(celsius ? gradi : veicolo::fahrenheit(gradi));
}

int ConversionSettings::valoreOlio(int raw) const {
  return veicolo::saturaInt(valoreCanaleFisso(*this, kCanaleOlio, raw).value_or(raw));
}

float ConversionSettings::valoreBenzina(unsigned raw) const {
  const int letto = veicolo::saturaInt(std::int64_t{raw});
  return veicolo::valoreFinito(valoreCanaleFisso(*this, kCanaleBenzina, letto).value_or(raw));
}

float ConversionSettings::valoreCanaleCan(unsigned n, int raw) const {
  if (n >= kCanaliUtente) return 0;
  const int canale = kPrimoCanaleUtente + static_cast<int>(n);
  const int tipo = canSettings.getTipoCanale(canale);
  if (tipo == kTipoSpento) return 0;
  if (tipo == kTipoPresetUtente) return valoreLineareCanale(canale, raw);
  if (tipo >= 1 && tipo <= 8) return valoreIngressoCanale(*this, canale, raw);
  return veicolo::valoreFinito(decodificaUtente(canale, raw));
}

float ConversionSettings::valoreLineareCanale(int c, int raw) const {
  if (c < 0 || c >= CanSettings::kNumeroCanali) return 0;
  const Preset preset = scalaPreset(c);
  return veicolo::valoreFinito(raw * preset.guadagno + preset.offset);
}

int ConversionSettings::rawCanaleCan(unsigned n, int raw) const {
  if (n >= kCanaliUtente) return raw;
  const int canale = kPrimoCanaleUtente + static_cast<int>(n);
  const int tipo = canSettings.getTipoCanale(canale);
  const int tabella = canSettings.getTipoSensore(canale);
  if (tipo < 1 || tipo > 8 || tabella < 1 || tabella > 3) return raw;
  return veicolo::rawSuScala(valoreTabellaSensore(tabella, raw), canSettings.getMinimo(canale),
                             canSettings.getMassimo(canale));
}

float ConversionSettings::pressioneDaRaw(int raw) const {
  return veicolo::pressioneGomma(raw, unitaCorrente());
}

float ConversionSettings::temperaturaDaRaw(int raw) const {
  return veicolo::temperaturaGomma(raw, unitaCorrente());
}

float ConversionSettings::valoreGrezzo(int raw) const { return static_cast<float>(raw); }

float ConversionSettings::tensioneBatteria(int raw) const {
  return veicolo::tensioneBatteria(cache_.tipoMoto, raw);
}

int ConversionSettings::temperaturaMotore(const SensorDataPacket& packet) const {
  const std::int32_t x = static_cast<std::int32_t>(packet.campioni[1].parole[SensorSample::ACQUA]);
  return veicolo::temperaturaMotore(cache_.tipoMoto, x, packet.campioni[9].parole[SensorSample::ACQUA]);
}

// Speeds and engine speeds.

float ConversionSettings::velocitaDaRaw(int raw, int sensore) const {
  const bool primo = sensore == 1;
  const int canale = primo ? kCanaleVelocita1 : kCanaleVelocita2;
  const float ruota = primo ? cache_.veloc1Circ : cache_.veloc2Circ;
  const int tipo = canSettings.getTipoCanale(canale);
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

int ConversionSettings::rawDaVelocita(int raw, int sensore) const {
  const float nodi = velocitaDaRaw(raw, sensore);
  return sensore == 1
             ? veicolo::periodoDaVelocita(nodi, cache_.veloc1Circ, cache_.veloc1Pign, cache_.veloc1Coro)
             : veicolo::periodoDaVelocita(nodi, cache_.veloc2Circ, cache_.veloc2Pign, cache_.veloc2Coro);
}

int ConversionSettings::rpmDaRaw(int raw) const {
  const int tipo = canSettings.getTipoCanale(kCanaleRpm);
  const std::optional<Preset> preset = tipo == kTipoPreset ? presetDelModello(kCanaleRpm) : std::nullopt;
  if (tipo == kTipoIngressoProprio || (tipo == kTipoPreset && !preset))
    return veicolo::rpmDaPeriodo(raw, cache_.motoreImpu);
  if (tipo == kTipoCanUtente) return std::max(0, veicolo::saturaInt(decodificaUtente(kCanaleRpm, raw)));
  // A preset, or a kind no page writes: the preset's scaling.
  const Preset scala = preset.value_or(scalaPreset(kCanaleRpm));
  return veicolo::saturaInt(raw * scala.guadagno + scala.offset);
}

int ConversionSettings::rawDaRpm(int raw) const {
  const int rpm = rpmDaRaw(raw);
  if (rpm == 0) return veicolo::PERIODO_NESSUN_IMPULSO;
  return std::clamp(veicolo::periodoDaRpm(rpm), 1, veicolo::PERIODO_NESSUN_IMPULSO);
}

int ConversionSettings::rpmPerModello(int rpm) const { return veicolo::rpmPerModello(cache_.tipoMoto, rpm); }

int ConversionSettings::valoreDaPacchettoCan(unsigned indice, const SensorDataPacket& packet) const {
  return veicolo::valoreDaPacchettoCan(cache_.tipoMoto, indice, packet);
}

// Sentences.

QString ConversionSettings::fraseF3Vin() const {
  return QStringLiteral("$F3VIN,") + QString::fromStdString(cache_.numeroTelaio) + QStringLiteral(",\r");
}

QString ConversionSettings::fraseZX10R21() const {
  const auto d = [](std::uint32_t value) { return static_cast<int>(value); };
  const Cache& c = cache_;
  const QString frase = QString::asprintf(
      "$ZX10R21,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,\r", d(c.zx10rModo), d(c.zx10rKqs), d(c.zx10rEbc),
      d(c.zx10rKlcm + 1), d(c.zx10rRider), d(c.zx10rP[0]), d(c.zx10rK[0]), d(c.zx10rP[1]), d(c.zx10rK[1]),
      d(c.zx10rP[2]), d(c.zx10rK[2]), d(c.zx10rP[3]), d(c.zx10rK[3]));
  qDebug("FRASE=%s", qPrintable(frase));
  return frase;
}

QString ConversionSettings::fraseSospV4(unsigned modo) const {
  // Words of 0 give the board's neutral fields, the answer for an unknown mode.
  if (modo >= 4) return veicolo::fraseSospV4(0, 0, 0);
  return veicolo::fraseSospV4(cache_.fixedPanigale[modo], cache_.dynamicPanigale[modo],
                              cache_.desPanigale[modo]);
}
