/*
 * Turns the raw values that CanMerge stores into physical values, and those into the
 * comma-separated live sentences. valoreCanale and valoreCanaleCan pick the conversion by channel,
 * and the sentence builders format what they return. The gear has its own path, because its coding
 * depends on the CAN settings and on the vehicle model. Raw and CAN values and the derived values
 * of leggiValoriCan are shared state, so a sentence shows the last merged packet.
 */
#include "controller/ChannelTable.h"

#include "can/CanSettings.h"
#include "core/SensorDataPacket.h"
#include "core/VisualSettings.h"
#include "display/DisplayItems.h"
#include "vehicle/ConversionSettings.h"
#include "vehicle/InsiemeModelli.h"
#include "vehicle/ValueConversions.h"

namespace {

constexpr int kCanaleCanMarcia = 7;
constexpr int kPrimoCanaleUtente = 8;
constexpr int kValoriPerPagina = 20;
constexpr int kUltimaPagina = 6;

bool unitaCelsius() {
  // The speed unit setting also decides the temperature unit: 0 and 2 go with Celsius.
  const unsigned u = currentVisualSettings->getUnitaVel();
  return u == 0 || u == 2;
}

// Speeds of the live sentences in the unit of the settings, km/h or mph.
double velocitaInUnita(float nodi) {
  return double(nodi) * double(DisplayItem::fattoreUnita(currentVisualSettings->getUnitaVel()));
}

constexpr InsiemeModelli kMarceNumerateEcu = {15, 16, 19, 20, 43, 108};
constexpr InsiemeModelli kOlioDaEcu = {58, 59, 77, 78, 71, 99, 91};

void aggiungi(QString& frase, const char* formato, double valore) {
  frase += QString::asprintf(formato, valore);
}

}  // namespace

float ChannelTable::valoreCanale(unsigned canale) const {
  const ConversionSettings& c = conversionSettings;
  // Analog inputs are numbered from 1 in the conversions and lie in two blocks here: channels 0 to
  // 7 are inputs 1 to 8, channels 20 to 23 are inputs 9 to 12.
  if (canale <= 7) return c.valoreAnalogico(grezzi[canale], int(canale) + 1);
  if (canale >= 20 && canale <= 23) return c.valoreAnalogico(grezzi[canale], int(canale) - 11);
  switch (canale) {
    case kGiri:
      return float(c.rpmDaRaw(grezzi[kGiri]));
    case kVelocita2:
      return c.velocitaDaRaw(grezzi[kVelocita2], 2);
    case kVelocita1:
      return c.velocitaDaRaw(grezzi[kVelocita1], 1);
    case kAcqua:
      return float(c.valoreTemperaturaAcqua(grezzi[kAcqua], unitaCelsius()));
    case kOlio:
      return float(c.valoreOlio(grezzi[kOlio]));
    case kBenzina:
      return c.valoreBenzina(static_cast<unsigned>(grezzi[kBenzina]));
    case kBatteria:
      return c.tensioneBatteria(grezzi[kBatteria]);
    case 15:
    case 17:
      return c.pressioneDaRaw(grezzi[canale]);
    case 16:
    case 18:
      return c.temperaturaDaRaw(grezzi[canale]);
    case kMarcia:
      return float(grezzi[kMarcia]);
    default:
      return 0;
  }
}

float ChannelTable::valoreCanaleCan(unsigned indice) const {
  if (indice >= unsigned(kCanaliCan)) return 0;
  // Index 0 is settings channel 8. Types 1 to 8 name a board input, so type 1 reads grezzi[24] and
  // type 8 grezzi[31]; types 9 and 10 read the CAN value. Any other type gives 0 without a
  // conversion.
  const int tipo = canSettings.getTipoCanale(int(indice) + kPrimoCanaleUtente);
  int raw = 0;
  if (tipo >= 1 && tipo <= 8)
    raw = grezzi[std::size_t(23 + tipo)];  // the always-from-the-board copy of the input
  else if (tipo == 9 || tipo == 10)
    raw = can[indice];
  else
    return 0;
  return conversionSettings.valoreCanaleCan(indice, raw);
}

int ChannelTable::valoreIntero(unsigned canale) const {
  return canale < unsigned(kCanaliGrezzi) ? grezzi[canale] : 0;
}

void ChannelTable::azzera() {
  grezzi.fill(0);
  can.fill(0);
  derivati.fill(0);
}

// Works from the packet alone, so it does not depend on the raw channels being merged first.
void ChannelTable::leggiValoriCan(const SensorDataPacket& packet) {
  for (unsigned i = 0; i < unsigned(kValoriDerivati); ++i)
    derivati[i] = conversionSettings.valoreDaPacchettoCan(i, packet);
}

int ChannelTable::marciaDaPreset(int g) {
  const unsigned modello = conversionSettings.getTipoMoto();
  if (modello == 69 && g > 255) return 0;
  // This model's gear is offset by 32768: 32770 gives 2, and 32767, which would give -1, is turned
  // into 0. Subtracting in 64 bits keeps a very low raw value from overflowing before it is
  // saturated.
  if (modello == 89) return g == 32767 ? 0 : veicolo::saturaInt(std::int64_t{g} - 32768);
  if (kMarceNumerateEcu.contiene(modello)) return veicolo::marciaDaCodiceEcu(g);
  return g;
}

// Returns -1 when the settings name no usable gear source, which callers must tell apart from gear
// 0.
int ChannelTable::marcia() const {
  const int g = grezzi[kMarcia];
  switch (canSettings.getTipoCanale(kCanaleCanMarcia)) {
    case 0:
      return canSettings.isDefaultPresente(kCanaleCanMarcia) ? marciaDaPreset(g) : -1;
    case 1:
      return marciaDaTensione(g);
    case 2:
      return g;
    default:
      return -1;
  }
}

// Follows the same sources as marcia(), but a missing source gives 0 instead of -1.
float ChannelTable::marciaOnline() const {
  const int g = grezzi[kMarcia];
  const int tipo = canSettings.getTipoCanale(kCanaleCanMarcia);
  int marcia = 0;
  if (tipo == 0 && canSettings.isDefaultPresente(kCanaleCanMarcia)) marcia = marciaDaPreset(g);
  if (tipo == 1) marcia = marciaDaTensione(g);
  if (tipo == 2) marcia = g;
  // Placed last because for this model the derived value overrides whatever the settings chose.
  if (conversionSettings.getTipoMoto() == 49) marcia = derivati[6];
  return float(marcia);
}

// The seven thresholds are read again at each call, so a changed setting counts from the next
// reading.
int ChannelTable::marciaDaTensione(int raw) {
  std::array<float, 7> tensioni{};
  for (int i = 0; i < 7; ++i) tensioni[std::size_t(i)] = canSettings.getSoglia(i);
  return veicolo::marciaDaTensione(raw, tensioni);
}

// Sends inputs 0 to 7 unconverted, including those CanMerge has taken from CAN.
QString ChannelTable::fraseOnlineRaw() const {
  QString frase = QStringLiteral("$ON_RAW,");
  for (int i = 0; i < 8; ++i) frase += QString::asprintf("%d,", grezzi[std::size_t(i)]);
  return frase + QLatin1Char('\n');
}

QString ChannelTable::fraseOnlineCan(int pagina) const {
  // Pages run from 0 to 6; any other number gives a single blank instead of a sentence.
  if (pagina < 0 || pagina > kUltimaPagina) return QStringLiteral(" ");
  QString frase = QString::asprintf("$ON_CAN%d,", pagina + 1);
  // Page 2 is tagged $ON_CAN3 and carries indices 40 to 59. An index past the last channel reads
  // 0, so a page always has 20 fields.
  for (int i = 0; i < kValoriPerPagina; ++i)
    aggiungi(frase, "%.2f,", valoreCanaleCan(unsigned(kValoriPerPagina * pagina + i)));
  return frase + QLatin1Char('\n');
}

QString ChannelTable::fraseRssi() const {
  return QString::asprintf("$RSSI,%d,%d,\n", rssi(true), rssi(false));
}

QString ChannelTable::fraseOnlineMulti() const {
  // For the listed models the oil field comes from derivati[1] instead of the raw oil channel.
  const bool olioDaEcu = kOlioDaEcu.contiene(conversionSettings.getTipoMoto());
  QString frase = QStringLiteral("$ON_MULTI,");
  aggiungi(frase, "%.2f,", valoreCanale(kAcqua));
  aggiungi(frase, "%.2f,", olioDaEcu ? float(derivati[1]) : valoreCanale(kOlio));
  aggiungi(frase, "%.2f,", valoreCanale(kBatteria));
  // The gear takes the place of derivati[6] between 5 and 7; marciaOnline itself reads that value
  // for model 49. The receiver knows the fields by position, so their order must stay.
  for (int i : {3, 4, 5}) aggiungi(frase, "%.2f,", derivati[std::size_t(i)]);
  aggiungi(frase, "%.2f,", marciaOnline());
  for (int i : {7, 8, 9}) aggiungi(frase, "%.2f,", derivati[std::size_t(i)]);
  return frase + QLatin1Char('\n');
}

QString ChannelTable::fraseOnlineAnalogici() const {
  QString frase = QStringLiteral("$ON_ANAL,");
  for (unsigned i = 0; i < 8; ++i) aggiungi(frase, "%.2f,", valoreCanale(i));
  return frase + QLatin1Char('\n');
}

QString ChannelTable::fraseOnlineDigitali() const {
  QString frase = QStringLiteral("$ON_DIGI,");
  // Speed 2 comes before speed 1, and only the speeds are scaled to the chosen unit.
  aggiungi(frase, "%.1f,", velocitaInUnita(valoreCanale(kVelocita2)));
  aggiungi(frase, "%.1f,", velocitaInUnita(valoreCanale(kVelocita1)));
  aggiungi(frase, "%.0f,", valoreCanale(kGiri));
  return frase + QLatin1Char('\n');
}

QString ChannelTable::fraseOnlineTpms() const {
  QString frase = QStringLiteral("$ON_TPMS,");
  // Fields are grouped by quantity, not by channel number: both pressures first, then both
  // temperatures without decimals.
  aggiungi(frase, "%.2f,", valoreCanale(15));
  aggiungi(frase, "%.2f,", valoreCanale(17));
  aggiungi(frase, "%.0f,", valoreCanale(16));
  aggiungi(frase, "%.0f,", valoreCanale(18));
  return frase + QLatin1Char('\n');
}
