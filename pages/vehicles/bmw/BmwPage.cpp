/*
 * Unpacks three stored words into one array per setting, lets the keys edit the mode chosen by
 * mappaPro, and packs everything again when the page is left. The arrays are indexed by mappaPro
 * itself, so 0 is a placeholder and mode m comes from stored word m - 1. The keys work through
 * valore and massimo, which give the variable behind a row and its upper limit, and aggiorna
 * redraws after a change. Stored numbers start at 0, while several rows show them plus one.
 */
#include "pages/vehicles/bmw/BmwPage.h"

#include <algorithm>

#include "core/Style.h"
#include "ui/CockpitAccess.h"
#include "ui/GuiController.h"
#include "ui/PagePattern.h"
#include "ui/PageRows.h"
#include "vehicle/ConversionSettings.h"

namespace {

constexpr int kGapAbove = 5;
constexpr int kGapBelow = 80;
constexpr int kWideCaption = 585;
constexpr int kNarrowValue = 160;
// The 2023 model has a fifth engine response and six traction levels.
constexpr unsigned kBmw2023 = 107;
constexpr int kMassimoPit = 46;

// The fields of a mode's packed word: bit offset and width.
struct Campo {
  int bit;
  int larghezza;
};
// The fields lie end to end over bits 0 to 20, so the shifted values can be joined with | without
// touching one another. Moving or widening one changes the meaning of words already stored.
constexpr Campo kPit{0, 6}, kAbsCampo{6, 3}, kWheelieCampo{9, 3}, kDtcCampo{12, 3}, kFrenoCampo{15, 3},
    kMotoreCampo{18, 3};

// With pit limiter 10 and ABS 4 the word is 10 + 4 * 64 = 266; reading ABS back gives (266 >> 6) &
// 7 = 4.
int leggi(unsigned parola, Campo c) { return int((parola >> c.bit) & ((1u << c.larghezza) - 1)); }
// The mask keeps a value that is too large out of the next field: 9 in a three-bit field is
// written as 1.
unsigned scrivi(int valore, Campo c) { return (unsigned(valore) & ((1u << c.larghezza) - 1)) << c.bit; }

QString numero(int v) { return QString::asprintf("%d", v); }
QString offONumero(int v) { return v == 0 ? QStringLiteral("OFF") : numero(v); }

}  // namespace

BmwPage::BmwPage(QWidget* parent, GuiController* controller, CockpitAccess* cockpit, I2C* i2c)
    : Page(tr("BMW Settings "), controller, parent),
      cockpit(cockpit),
      i2c(i2c),
      rows(new PageRows(this, layout, font36Bold, kGapAbove, kGapBelow)) {
  for (const char* nome :
       {"Race Pro:", "Engine:", "Engine brake:", "Traction (DTC):", "Wheelie (DTC):", "ABS:", "Pit limiter:"})
    rows->addValueRow(QString::fromLatin1(nome));
  PagePattern::setRowWidths(*rows, kDtc, kWideCaption, kNarrowValue);
  rows->setRowCursor(kMappaPro);
  loadPageData();
}

void BmwPage::loadPageData() {
  // A hand-edited file may hold any mode: past the third is the third.
  mappaPro = int(std::min(conversionSettings.getBmwMappaPro(), 3u));
  const bool bmw2023 = conversionSettings.getTipoMoto() == kBmw2023;
  // Starts at 1 so that the placeholder at index 0 keeps its defaults.
  for (int m = 1; m < kModi; ++m) {
    const unsigned parola = conversionSettings.getBmwPro(unsigned(m - 1));
    // One limiter serves all modes, so each pass overwrites it and the third word's value is the
    // one kept; savePageData then writes it into all three.
    pitLimiter = leggi(parola, kPit);
    abs[m] = leggi(parola, kAbsCampo);
    wheelie[m] = leggi(parola, kWheelieCampo);
    dtc[m] = leggi(parola, kDtcCampo);
    frenoMotore[m] = leggi(parola, kFrenoCampo);
    motore[m] = leggi(parola, kMotoreCampo);
    // Other models stop at 3 for both settings, so higher values left by a 2023 configuration are
    // lowered here, and saved that way when the page is left.
    if (!bmw2023) {
      motore[m] = std::min(motore[m], 3);
      dtc[m] = std::min(dtc[m], 3);
    }
  }
  aggiorna();
}

void BmwPage::savePageData() {
  conversionSettings.setBmwMappaPro(unsigned(mappaPro));
  for (int m = 1; m < kModi; ++m) {
    conversionSettings.setBmwPro(scrivi(pitLimiter, kPit) | scrivi(abs[m], kAbsCampo) |
                                     scrivi(wheelie[m], kWheelieCampo) | scrivi(dtc[m], kDtcCampo) |
                                     scrivi(frenoMotore[m], kFrenoCampo) | scrivi(motore[m], kMotoreCampo),
                                 unsigned(m - 1));
  }
  conversionSettings.salva();
  // Raised after the three words have been set and stored, so whoever acts on the flag finds the
  // new values.
  cockpit->setFlagBmw();
}

// Returns a reference so that the key handlers change the member in place. For the mode rows it
// depends on mappaPro, so the same row gives another variable once the mode changes.
int& BmwPage::valore(int r) {
  switch (r) {
    case kMotore:
      return motore[mappaPro];
    case kFrenoMotore:
      return frenoMotore[mappaPro];
    case kDtc:
      return dtc[mappaPro];
    case kWheelie:
      return wheelie[mappaPro];
    case kAbs:
      return abs[mappaPro];
    case kPitLimiter:
      return pitLimiter;
    default:
      return mappaPro;
  }
}

// Limits the up key only. A stored 7 in the ABS bits, where 4 is the largest, stays as it is until
// a down press lowers it.
int BmwPage::massimo(int r) const {
  const bool bmw2023 = conversionSettings.getTipoMoto() == kBmw2023;
  switch (r) {
    case kMotore:
      return bmw2023 ? 4 : 3;
    case kFrenoMotore:
      return 2;
    case kDtc:
      return bmw2023 ? 5 : 3;
    case kWheelie:
      return 3;
    case kAbs:
      return 4;
    case kPitLimiter:
      return kMassimoPit;
    default:
      return 3;
  }
}

void BmwPage::aggiorna() {
  rows->setValue(kMappaPro, offONumero(mappaPro));
  rows->setValue(kMotore, numero(motore[mappaPro] + 1));
  rows->setValue(kFrenoMotore, numero(frenoMotore[mappaPro] + 1));
  rows->setValue(kDtc, numero(dtc[mappaPro] + 1));
  rows->setValue(kWheelie, offONumero(wheelie[mappaPro]));
  rows->setValue(kAbs, numero(abs[mappaPro] + 1));
  // Steps of 100 from 3500 at 1 to 8000 at 46; 0 means off.
  rows->setValue(kPitLimiter, pitLimiter == 0 ? QStringLiteral("OFF") : numero(3400 + 100 * pitLimiter));
  // The colours depend on mappaPro alone, which the keys can change only from the first row, so on
  // other rows they are already right.
  if (riga != kMappaPro) return;
  // Without a mode in use the mode rows are grey.
  const QColor colore = mappaPro != 0 ? QColor(Qt::white) : QColor(Qt::gray);
  for (int r = kMotore; r < kRighe; ++r) {
    PagePattern::setTextColour(rows->captionLabel(r), colore);
    PagePattern::setTextColour(rows->valueLabel(r), colore);
  }
}

void BmwPage::handleKeyUpShort() {
  if (inModifica) {
    int& v = valore(riga);
    if (v < massimo(riga)) ++v;
    aggiorna();
    return;
  }
  // With no mode in use the cursor cannot leave the first row, which keeps the placeholder at
  // index 0 from being edited.
  if (mappaPro == 0) return;
  riga = rows->selectAbove(riga);
}

void BmwPage::handleKeyDownShort() {
  if (inModifica) {
    int& v = valore(riga);
    if (v > 0) --v;
    aggiorna();
    return;
  }
  if (mappaPro == 0) return;
  riga = rows->selectBelow(riga);
}

void BmwPage::handleKeyDownLong() {
  if (inModifica) return;
  inModifica = true;
  rows->setEditing(riga, true);
}

void BmwPage::handleKeyUpLong() {
  if (inModifica) {
    inModifica = false;
    rows->setEditing(riga, false);
    return;
  }
  // Back on the first row, the next loadPageData also refreshes the colours, which aggiorna skips
  // on the other rows.
  riga = kMappaPro;
  rows->setRowCursor(riga);
  savePageData();
  controller->back();
}
