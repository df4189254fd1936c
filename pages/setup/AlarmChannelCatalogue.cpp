/*
 * Holds the names and decimals of the alarm channels and the order in which the rider steps
 * through them. The constructor sets the decimals that never change, then load fills in the names
 * and the analog inputs' decimals, which can be refreshed at any later time. Stepping depends only
 * on the rank of a channel and on the CAN settings, read at each call, so it needs no catalogue
 * object.
 */
#include "pages/setup/AlarmChannelCatalogue.h"

#include <QCoreApplication>
#include <cmath>

#include "can/CanSettings.h"
#include "vehicle/ConversionSettings.h"

namespace {

struct Fisso {
  int canale;
  const char* nome;
  int decimali;
};

// The analog inputs 0..7 and 17..20 are missing here because load takes them from the conversion
// settings. The names stay untranslated in the table and are translated at each load.
const Fisso kFissi[] = {
    {8, QT_TRANSLATE_NOOP("AllarmiPage", "RPM"), 0},
    {9, QT_TRANSLATE_NOOP("AllarmiPage", "Vel1"), 0},
    {10, QT_TRANSLATE_NOOP("AllarmiPage", "Vel2"), 0},
    {11, QT_TRANSLATE_NOOP("AllarmiPage", "Allarme acqua"), 0},
    {12, QT_TRANSLATE_NOOP("AllarmiPage", "Allarme batteria"), 1},
    {13, QT_TRANSLATE_NOOP("AllarmiPage", "Allarme benzina"), 0},
    {14, QT_TRANSLATE_NOOP("AllarmiPage", "Allarme olio"), 0},
    {15, QT_TRANSLATE_NOOP("AllarmiPage", "< Best lap"), 0},
    {16, QT_TRANSLATE_NOOP("AllarmiPage", "< Last lap"), 0},
    {21, QT_TRANSLATE_NOOP("AllarmiPage", "Press. Ant."), 1},
    {22, QT_TRANSLATE_NOOP("AllarmiPage", "Temp. Ant."), 1},
    {23, QT_TRANSLATE_NOOP("AllarmiPage", "Press. Post."), 1},
    {24, QT_TRANSLATE_NOOP("AllarmiPage", "Temp. Post."), 1},
    {25, QT_TRANSLATE_NOOP("AllarmiPage", "> Best lap"), 1},
    {26, QT_TRANSLATE_NOOP("AllarmiPage", "> Last lap"), 1},
};

constexpr int kDecimaliCan = 2;
constexpr int kPrimoAnalogicoEsterno = 17;

bool valido(int canale) { return canale >= 0 && canale < AlarmChannelCatalogue::kCanali; }

// The place of a channel in the rider's order; the CAN channels keep their index.
int rango(int canale) {
  if (canale <= 16) return canale;
  // Ranks 17 and 18 go to channels 25 and 26, and 17..24 move up to 19..26, so 16 is followed by
  // 25, 26 and then 17. No two channels share a rank.
  if (canale == 25 || canale == 26) return canale - 8;
  if (canale <= 24) return canale + 2;
  return canale;
}

bool offerto(int canale) {
  if (canale < AlarmChannelCatalogue::kPrimoCan) return true;
  return canSettings.getTipoCanale(canale - AlarmChannelCatalogue::kScartoCan) != 0;
}

// The offered channel of the nearest rank above (or below) the channel's,
// or the first (or last) of the order when none is.
int vicino(int canale, bool avanti) {
  const int r = rango(canale);
  int scelto = -1;
  int estremo = -1;
  // One pass keeps both the nearest channel on the wanted side and the end of the order to wrap
  // to. Channels below kPrimoCan are offered in any case, so the wrap target exists.
  for (int c = 0; c < AlarmChannelCatalogue::kCanali; ++c) {
    if (!offerto(c)) continue;
    const int rc = rango(c);
    if (avanti) {
      if (rc > r && (scelto < 0 || rc < rango(scelto))) scelto = c;
      if (estremo < 0 || rc < rango(estremo)) estremo = c;
    } else {
      if (rc < r && (scelto < 0 || rc > rango(scelto))) scelto = c;
      if (estremo < 0 || rc > rango(estremo)) estremo = c;
    }
  }
  return scelto >= 0 ? scelto : estremo;
}

}  // namespace

AlarmChannelCatalogue::AlarmChannelCatalogue() {
  for (const Fisso& f : kFissi) decimali_[f.canale] = f.decimali;
  for (int c = kPrimoCan; c < kCanali; ++c) decimali_[c] = kDecimaliCan;
  load();
}

void AlarmChannelCatalogue::load() {
  for (const Fisso& f : kFissi) nomi_[f.canale] = QCoreApplication::translate("AllarmiPage", f.nome);
  for (int n = 1; n <= 12; ++n) {
    const DatiCanaleAnalogico dati = conversionSettings.canaleAnalogico(n);
    // Input 8 lands on index 7 and input 9 on index 17, past the fixed channels in between.
    const int c = n <= 8 ? n - 1 : kPrimoAnalogicoEsterno + n - 9;
    nomi_[c] = QString::fromStdString(dati.nome);
    decimali_[c] = decimaliScala(dati.minimo, dati.massimo);
  }
  for (int c = kPrimoCan; c < kCanali; ++c)
    nomi_[c] = QString::fromStdString(canSettings.getNomeCanale(c - kScartoCan));
}

QString AlarmChannelCatalogue::nome(int canale) const { return valido(canale) ? nomi_[canale] : QString(); }

int AlarmChannelCatalogue::decimali(int canale) const { return valido(canale) ? decimali_[canale] : 0; }

bool AlarmChannelCatalogue::analogico(int canale) {
  return (canale >= 0 && canale <= 7) || (canale >= kPrimoAnalogicoEsterno && canale <= 20);
}

bool AlarmChannelCatalogue::confrontoGiro(int canale) {
  return canale == 15 || canale == 16 || canale == 25 || canale == 26;
}

QString AlarmChannelCatalogue::testoSoglia(int canale, int direzione, float soglia) const {
  const int cifre = direzione == 4 ? 0 : decimali(canale);
  // The inner call builds the format, for example "%.01f" for one decimal, and the outer one
  // applies it to the threshold.
  return QString::asprintf(QString::asprintf("%%.0%df", cifre).toLatin1().constData(), double(soglia));
}

int AlarmChannelCatalogue::successivo(int canale) { return vicino(canale, true); }

int AlarmChannelCatalogue::precedente(int canale) { return vicino(canale, false); }

int AlarmChannelCatalogue::decimaliScala(float minimo, float massimo) {
  // The step is the span over 1023: a span of 5 gives about 0.0049, first above 0.001, hence 3
  // decimals. Equal ends give a step of 0 and 6 decimals.
  const float r = std::fabs(massimo - minimo) / 1023.0f;
  const float limiti[] = {1.0f, 0.1f, 0.01f, 0.001f, 1e-4f, 1e-5f};
  for (int d = 0; d < 6; ++d)
    if (r > limiti[d]) return d;
  return 6;
}
