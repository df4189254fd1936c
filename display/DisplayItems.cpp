/*
 * Turns a display item code into its title, its value text and its starting width by finding one
 * catalogue row and switching on that row's source. titolo, testo and cifre all go through voce,
 * so a code means the same to each of them. testo takes live values from the Contesto and its
 * rules from the global conversion and visual settings; the engine speed and the analog decimals
 * must already be in the Contesto when it is called. The free functions at the end round and print
 * decimals, derive them from an analog scale and compute the engine speed.
 */
#include "display/DisplayItems.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>

#include "can/CanSettings.h"
#include "core/AcquisitionSettings.h"
#include "core/Contatori.h"
#include "core/SensorDataPacket.h"
#include "core/VisualSettings.h"
#include "ui/CockpitAccess.h"
#include "vehicle/ConversionSettings.h"
#include "vehicle/InsiemeModelli.h"

namespace DisplayItem {
namespace {

using S = Sorgente;
using U = Unita;

// One row per code or run of codes, in code order.
const Voce kCatalogo[] = {
    {0, 0, QT_TRANSLATE_NOOP("RaceWidgetQuor", "Lap Time:"), S::Cronometro, 0, nullptr, U::Nessuna},
    {1, 1, QT_TRANSLATE_NOOP("RaceWidgetQuor", "Last Lap:"), S::UltimoGiro, 0, nullptr, U::Nessuna},
    {2, 2, QT_TRANSLATE_NOOP("RaceWidgetQuor", "Best Lap:"), S::BestLap, 0, nullptr, U::Nessuna},
    {3, 3, QT_TRANSLATE_NOOP("RaceWidgetQuor", "Ideal Lap:"), S::IdealLap, 0, nullptr, U::Nessuna},
    {4, 4, QT_TRANSLATE_NOOP("RaceWidgetQuor", "Last Lap Gap:"), S::DeltaPrecedente, 0, nullptr, U::Nessuna},
    {5, 5, QT_TRANSLATE_NOOP("RaceWidgetQuor", "Best Lap Gap:"), S::DeltaBest, 0, nullptr, U::Nessuna},
    {6, 6, QT_TRANSLATE_NOOP("RaceWidgetQuor", "Ideal Lap Gap:"), S::DeltaIdeal, 0, nullptr, U::Nessuna},
    {7, 7, QT_TRANSLATE_NOOP("RaceWidgetQuor", "Lap Count:"), S::NumeroGiri, 0, "%d", U::Nessuna},
    {8, 8, QT_TRANSLATE_NOOP("RaceWidgetQuor", "GPS time:"), S::OraGps, 0, nullptr, U::Nessuna},
    {9, 9, QT_TRANSLATE_NOOP("RaceWidgetQuor", "Session time:"), S::TempoSessione, 0, nullptr, U::Nessuna},
    {10, 10, nullptr, S::ContatoreA, 0, "%5.2f", U::Distanza},
    {11, 11, nullptr, S::ContatoreB, 0, "%5.2f", U::Distanza},
    {12, 12, nullptr, S::ContatoreC, 0, "%5.2f", U::Distanza},
    {13, 20, nullptr, S::Analogico, 0, nullptr, U::Nessuna},
    {21, 21, QT_TRANSLATE_NOOP("RaceWidgetQuor", "V Batt."), S::Canale, 14, "%.1f", U::Nessuna},
    {22, 22, nullptr, S::Vuoto, 0, nullptr, U::Nessuna},
    {23, 23, nullptr, S::Rpm, 0, "%d", U::Nessuna},
    {24, 24, nullptr, S::Acqua, 11, "%d", U::Nessuna},
    {25, 25, QT_TRANSLATE_NOOP("RaceWidgetQuor", "T. Ext."), S::TemperaturaMotore, 0, "%d", U::Nessuna},
    {26, 26, QT_TRANSLATE_NOOP("RaceWidgetQuor", "Angolo"), S::Angolo, 0, "%.1f", U::Nessuna},
    {27, 30, nullptr, S::Analogico, 8, nullptr, U::Nessuna},
    {31, 31, QT_TRANSLATE_NOOP("RaceWidgetQuor", "Press. Ant."), S::Canale, 15, "%.2f", U::Nessuna},
    {32, 32, QT_TRANSLATE_NOOP("RaceWidgetQuor", "Temp. Ant."), S::Canale, 16, "%.1f", U::Nessuna},
    {33, 33, QT_TRANSLATE_NOOP("RaceWidgetQuor", "Press. Post."), S::Canale, 17, "%.2f", U::Nessuna},
    {34, 34, QT_TRANSLATE_NOOP("RaceWidgetQuor", "Temp. Post."), S::Canale, 18, "%.1f", U::Nessuna},
    {kPrimoCan, kUltimoCan, nullptr, S::CanUtente, 0, nullptr, U::Nessuna},
    {163, 163, QT_TRANSLATE_NOOP("RaceWidgetQuor", "Engine Time 1:"), S::TempoMotore1, 0, "%5.2f",
     U::Nessuna},
    {164, 164, QT_TRANSLATE_NOOP("RaceWidgetQuor", "Engine Time 2:"), S::TempoMotore2, 0, "%5.2f",
     U::Nessuna},
    {165, 165, nullptr, S::Predittivo, 0, nullptr, U::Nessuna},
    {kNessuno, kNessuno, nullptr, S::Nessuna, 0, nullptr, U::Nessuna},
};

// The context has to match the one in the catalogue's QT_TRANSLATE_NOOP marks; under another one
// Qt finds no translation and returns the source text.
QString tr(const char* text) { return QCoreApplication::translate("RaceWidgetQuor", text); }

// Models whose odometer counts whole units, and those whose counter B is
// already in the display's unit.
constexpr InsiemeModelli kOdometroIntero = {15, 16, 19, 20, 38, 39, 43, 51,  52,  61,  76, 82,
                                            85, 87, 88, 92, 93, 97, 98, 104, 105, 106, 107};
// These are the codes of the Panigale and V4/V2 layouts. A counter B of 10 prints as 10.00 here,
// but as 18.52 for other models in km/h.
constexpr InsiemeModelli kContatoreBDiretto = {38, 39, 51, 52, 61, 82, 85, 87, 88, 92, 93, 97, 98, 104, 105};
// Counter A is printed unscaled for these, so a change of speed unit leaves the figure as it is.
constexpr InsiemeModelli kContatoreASenzaUnita = {14, 22, 69};
// Tested by both contatoreA and titolo: the figure without decimals goes with the title "Total
// Running time:", so the two must change together.
constexpr unsigned kModelloTempoMotore = 70;

// The format must hold exactly one floating-point conversion. Rows with "%d" call asprintf
// themselves with an int, because a double passed for %d is undefined behaviour.
QString stampa(const char* formato, double value) { return QString::asprintf(formato, value); }

// The first matching rule wins, so the order of the tests matters. With u = 1.852 a counter of 100
// prints as 185.20, or as 185 padded to five characters for a model in kOdometroIntero.
QString contatoreA(const Contesto& c, float u) {
  const Contatori& contatori = c.cockpit.getContatori();
  const unsigned modello = conversionSettings.getTipoMoto();
  // The model rules override the reserve counter too.
  if (kContatoreASenzaUnita.contiene(modello)) return stampa("%5.2f", contatori.getContA());
  if (modello == kModelloTempoMotore) return stampa("%6.0f", contatori.getContA());
  if (c.riservaBenzina) return stampa("%5.2f", u * contatori.getContR());
  return stampa(kOdometroIntero.contiene(modello) ? "%5.0f" : "%5.2f", u * contatori.getContA());
}

// The reserve counter is tested first and is scaled by u for every model; the exemption of
// kContatoreBDiretto covers getContB alone.
QString contatoreB(const Contesto& c, float u) {
  const Contatori& contatori = c.cockpit.getContatori();
  if (c.riservaBenzina) return stampa("%5.2f", u * contatori.getContR());
  const float f = kContatoreBDiretto.contiene(conversionSettings.getTipoMoto()) ? 1.0f : u;
  return stampa("%5.2f", f * contatori.getContB());
}

QString contatoreC(const Contesto& c, float u) {
  const Contatori& contatori = c.cockpit.getContatori();
  return stampa("%5.2f", u * (c.riservaBenzina ? contatori.getContR() : contatori.getContC()));
}

// n counts from 1, unlike the zero-based index into decimaliAnalogici.
QString nomeAnalogico(int n) { return QString::fromStdString(conversionSettings.canaleAnalogico(n).nome); }

}  // namespace

// A linear search with both bounds inclusive, where the first match wins, so the ranges must not
// overlap, and a gap would leave its codes without title or value. The pointer leads into a
// constant table and stays valid.
const Voce* voce(int codice) {
  for (const Voce& v : kCatalogo) {
    if (codice >= v.primo && codice <= v.ultimo) return &v;
  }
  return nullptr;
}

// Any code other than 1 and 2, 0 included, gives km/h: 10 knots become 18.52, or 11.51 with code
// 2.
float fattoreUnita(unsigned unitaVel) { return unitaVel == 1 || unitaVel == 2 ? 1.150779f : 1.852f; }

int cifre(int codice) {
  const Voce* v = voce(codice);
  if (v == nullptr) return kCifreArea;
  switch (v->sorgente) {
    case S::Cronometro:
    case S::UltimoGiro:
    case S::BestLap:
    case S::IdealLap:
    case S::TempoSessione:
    case S::Predittivo:
      return 8;
    default:
      return kCifreArea;
  }
}

QString titolo(int codice, bool riservaBenzina) {
  const Voce* v = voce(codice);
  if (v == nullptr) return QString();
  if (v->titolo != nullptr) return tr(v->titolo);
  const int offset = codice - v->primo;
  switch (v->sorgente) {
    case S::ContatoreA:
      if (conversionSettings.getTipoMoto() == kModelloTempoMotore) return tr("Total Running time:");
      if (riservaBenzina) return tr("Counter Fuel:");
      return conversionSettings.hasOdometro() ? tr("ODO:") : tr("Counter A:");
    case S::ContatoreB:
      if (riservaBenzina) return tr("Counter Fuel:");
      return conversionSettings.hasConsumo() ? tr("Consumo:") : tr("Counter B:");
    case S::ContatoreC:
      return riservaBenzina ? tr("Counter Fuel:") : tr("Counter C:");
    case S::Analogico:
      // Inputs 1..8 for codes 13..20, 9..12 for codes 27..30.
      return nomeAnalogico(v->indice + offset + 1);
    case S::Vuoto:
    case S::Acqua:
      return " ";
    case S::Rpm:
      return "Rpm";
    case S::CanUtente:
      // User CAN codes use three bases: code 35 asks for name 8 here, and in testo for value 0
      // (code - 35) and decimals entry 12 (code - 23). A shift of kPrimoCan has to move all three.
      return QString::fromStdString(canSettings.getNomeCanale(codice - 27));
    case S::Predittivo:
      return currentVisualSettings->getPredictiveMode() != 0 ? tr("Predictive Lap:") : tr("Predictive Gap:");
    // Of the rows without a title of their own, only that of kNessuno gets here.
    default:
      return QString();
  }
}

std::optional<QString> testo(int codice, const Contesto& c) {
  const Voce* v = voce(codice);
  if (v == nullptr) return std::nullopt;
  const CockpitAccess& cockpit = c.cockpit;
  // Read anew for each text, so a change of unit or of the settings object in use shows at the
  // next refresh.
  const float u = fattoreUnita(currentVisualSettings->getUnitaVel());
  const int offset = codice - v->primo;
  switch (v->sorgente) {
    case S::Cronometro:
      return QString::fromStdString(cockpit.getTempoCronometro().toString(5));
    case S::UltimoGiro:
      return cockpit.getUltimoGiroTesto();
    case S::BestLap:
      return cockpit.getBestLapTesto();
    case S::IdealLap:
      return cockpit.getIdealLapTesto();
    case S::DeltaPrecedente:
      return cockpit.getDeltaPrecedenteTesto();
    case S::DeltaBest:
      return cockpit.getDeltaBestTesto();
    case S::DeltaIdeal:
      return cockpit.getDeltaIdealTesto();
    case S::NumeroGiri:
      return QString::asprintf(v->formato, cockpit.getNumeroGiri());
    case S::OraGps:
      return QString::fromStdString(c.oraGps.toString(9));
    case S::TempoSessione:
      return cockpit.getTempoGiroCorrenteTesto();
    case S::ContatoreA:
      return contatoreA(c, u);
    case S::ContatoreB:
      return contatoreB(c, u);
    case S::ContatoreC:
      return contatoreC(c, u);
    case S::Analogico: {
      // Inputs 1..8 are channels 0..7, inputs 9..12 channels 20..23.
      const int ingresso = v->indice + offset;
      // Code 20 gives input index 7 and channel 7; code 27 starts the second run with index 8 and
      // channel 20, and code 30 ends it with channel 23.
      const int canale = ingresso < 8 ? ingresso : ingresso + 12;
      // The decimals are indexed by input, 0 to 11, not by channel: code 27 reads channel 20 but
      // decimals entry 8.
      return formatoDecimali(cockpit.getValoreCanale(canale), c.decimaliAnalogici[ingresso]);
    }
    case S::Canale:
      return stampa(v->formato, cockpit.getValoreCanale(v->indice));
    // A space is a value to write, unlike nullopt, which tells the caller to write nothing.
    case S::Vuoto:
      return " ";
    case S::Rpm:
      return QString::asprintf(v->formato, int(c.velocitaMotore));
    case S::Acqua: {
      // Truncated before the comparison, so 20.9 still reads as "L0" and 21.0 is the first value
      // shown as a number.
      const int gradi = int(cockpit.getValoreCanale(v->indice));
      return gradi < 21 ? QString("L0") : QString::asprintf(v->formato, gradi);
    }
    case S::TemperaturaMotore:
      return QString::asprintf(v->formato, conversionSettings.temperaturaMotore(c.pacchetto));
    case S::Angolo: {
      // Sample 2 holds the high part and sample 3 the low part of a number centred on 32768. Words
      // 130 and 0 give 33280, which is 512 above the centre and prints as 1.4; a number below the
      // centre gives a negative angle.
      const double grezzo = double(c.pacchetto.parola(2, 20)) * 256.0 + double(c.pacchetto.parola(3, 20));
      return stampa(v->formato, (grezzo - 32768.0) / 364.0);
    }
    case S::CanUtente: {
      const int k = codice - kPrimoCan;
      unsigned d = conversionSettings.getDecimali(unsigned(codice - 23));
      // A setting of 4 prints two decimals here; no scale is consulted as in decimaliAnalogico.
      if (d == 4) d = 2;
      // Limited while still unsigned, so that a huge setting cannot turn negative in the
      // conversion to int.
      const int decimali = int(std::min(d, 9u));
      return formatoDecimali(arrotonda(cockpit.getValoreCanaleCan(k), decimali), decimali);
    }
    case S::TempoMotore1:
      return stampa(v->formato, cockpit.getContatori().getMot1Time());
    case S::TempoMotore2:
      return stampa(v->formato, cockpit.getContatori().getMot2Time());
    case S::Predittivo:
      return cockpit.getTestoDisplay();
    case S::Nessuna:
      return std::nullopt;
  }
  // The switch has no default, which lets the compiler warn when a new Sorgente is left out; this
  // return covers a value outside the enumeration.
  return std::nullopt;
}

}  // namespace DisplayItem

// Halves go away from zero: with no decimals 2.5 becomes 3 and -2.5 becomes -3, whereas printf
// alone would commonly give 2 and -2.
float arrotonda(float value, int decimali) {
  const float scala = std::pow(10.0f, float(std::max(decimali, 0)));
  return std::round(value * scala) / scala;
}

QString formatoDecimali(float value, int decimali) {
  const int d = std::clamp(decimali, 0, 9);
  // The inner call builds the format, "%.02f" for d = 2, which prints like "%.2f". Its temporary
  // byte array lives until the whole expression ends, so the pointer holds during the outer call.
  return QString::asprintf(QString::asprintf("%%.0%df", d).toLatin1().constData(), double(value));
}

// A scale of 0 to 2000 has a step of about 1.96 and shows no decimals, 0 to 150 (0.147) shows one
// and 0 to 100 (0.098) shows two. Minimum and maximum may be swapped, as only their distance
// counts.
int decimaliAnalogico(float minimo, float massimo, unsigned impostazione) {
  if (impostazione != 4) return int(std::min(impostazione, 9u));
  // The step in single precision; the finer limits in double precision.
  const float passo = std::fabs(massimo - minimo) / 1023.0f;
  // Strictly greater: a scale of 0 to 1023 has a step of exactly 1 and shows one decimal.
  if (passo > 1.0f) return 0;
  constexpr double kLimiti[] = {0.1, 0.01, 0.001, 1e-4, 1e-5};
  for (int k = 1; k <= 5; ++k) {
    if (double(passo) > kLimiti[k - 1]) return k;
  }
  // Steps of 0.00001 or less end here, as does a scale whose minimum equals its maximum.
  return 6;
}

std::array<int, 12> decimaliDaScala() {
  std::array<int, 12> decimali{};
  for (int n = 1; n <= 12; ++n) {
    const DatiCanaleAnalogico canale = conversionSettings.canaleAnalogico(n);
    // The fixed 4 selects the automatic branch. Inputs count from 1 but the array from 0, the
    // order testo expects in decimaliAnalogici.
    decimali[n - 1] = decimaliAnalogico(canale.minimo, canale.massimo, 4);
  }
  return decimali;
}

// Three outcomes, tested in order: offset, scaled, plain. A reading that takes the calibration
// offset returns at once, so it is never scaled by 1.2 as well.
unsigned velocitaMotore(const CockpitAccess& cockpit) {
  const float r = cockpit.getValoreCanale(8);
  // A reading of exactly 500 or less gets no offset, so a stopped engine does not show the
  // calibration value as its speed.
  if (conversionSettings.getDravok() != 0 && cockpit.isModalitaStrada() && r > 500.0f) {
    return unsigned(r + float(acquisitionSettings.getCalibrazione()));
  }
  constexpr unsigned kModelloScalato = 68;
  if (conversionSettings.getTipoMoto() == kModelloScalato && cockpit.getValoreCanale(9) < 5.0f) {
    // The fraction is dropped before scaling: 5000.7 becomes 5000 and then 6000.
    return unsigned(double(std::max(0, int(r))) * 1.2);
  }
  // A negative reading is raised to 0 first; converted directly to unsigned it would not give a
  // usable speed.
  return unsigned(std::max(0, int(r)));
}
