/*
 * Edits the four suspension values of six presets, one preset shown at a time. loadPageData()
 * unpacks one stored word per preset into four arrays, valore() picks the entry behind a row of
 * the shown preset, and savePageData() packs the arrays again and saves the settings. Values are
 * kept from 0 and shifted only for display, by an amount that depends on whether the preset is
 * automatic.
 */
#include "pages/vehicles/yamaha/SospR1.h"

#include <QDebug>
#include <algorithm>
#include <iterator>

#include "core/Style.h"
#include "ui/GuiController.h"
#include "ui/PagePattern.h"
#include "ui/PageRows.h"
#include "vehicle/ConversionSettings.h"

namespace {

constexpr int kGapAbove = 5;
constexpr int kGapBelow = 120;
constexpr int kWideCaption = 585;
constexpr int kNarrowValue = 160;
constexpr int kPresetA3 = 2;
// Limits in stored units: 0..10 reads as -5..5 on the automatic presets and 0..31 as 1..32 on the
// manual ones.
constexpr int kMassimoAutomatico = 10;
constexpr int kMassimoManuale = 31;
// A mask for one 5-bit field, not a limit, although it equals the manual maximum.
constexpr int kCampo = 31;

const char* const kNomiPreset[] = {"A-1", "A-2", "A-3", "M-1", "M-2", "M-3"};
// Rows 1 to 4 by preset: the automatic ones with their reference values.
const char* const kDidascalie[4][4] = {
    {"Front Compression [13] :", "Front Rebound        [22] :", "Rear Compression  [9] :",
     "Rear Rebound         [22] :"},
    {"Front Compression [16] :", "Front Rebound        [25] :", "Rear Compression  [13] :",
     "Rear Rebound         [27] :"},
    {"Front Compression [32] :", "Front Rebound        [27] :", "Rear Compression  [32] :",
     "Rear Rebound         [25] :"},
    {"Front Compression  :", "Front Rebound         :", "Rear Compression   :", "Rear Rebound          :"},
};

}  // namespace

// The rows must exist before loadPageData(), which redraws them.
SospR1::SospR1(QWidget* parent, GuiController* controller, CockpitAccess* cockpit, I2C* i2c)
    : VehicleSettingsPage(tr("ERS Settings "), controller, parent), cockpit(cockpit), i2c(i2c) {
  std::fill(std::begin(compressioneAnteriore), std::end(compressioneAnteriore), 16);
  std::fill(std::begin(estensioneAnteriore), std::end(estensioneAnteriore), 16);
  std::fill(std::begin(compressionePosteriore), std::end(compressionePosteriore), 16);
  std::fill(std::begin(estensionePosteriore), std::end(estensionePosteriore), 16);
  creaInterfaccia();
  loadPageData();
  aggiornaEtichette();
}

void SospR1::creaInterfaccia() {
  rows = new PageRows(this, layout, font36Bold, kGapAbove, kGapBelow);
  creaRighe();
}

// Row 0 chooses the preset and rows 1 to 4 follow the order used by valore() and kDidascalie. The
// captions of those four are replaced at the first redraw.
void SospR1::creaRighe() {
  for (const char* didascalia :
       {"ERS Settings:", "Front Compression:", "Front Rebound:", "Rear Compression:", "Rear Rebound:"})
    rows->addValueRow(QString::fromLatin1(didascalia));
  PagePattern::setRowWidths(*rows, 3, kWideCaption, kNarrowValue);
  setCursore(riga);
}

// Replaces all values in memory with the stored ones but leaves the shown preset as it is.
void SospR1::loadPageData() {
  qDebug(" Ricarico valori sospensioni....");
  for (int i = 0; i < kPreset; ++i) {
    // Four 5-bit fields from the lowest bit: front compression, front rebound, rear compression,
    // rear rebound. With 16 in each, the word is 16 + 512 + 16384 + 524288 = 541200.
    const unsigned parola = conversionSettings.getR1Sospensioni(unsigned(i));
    compressioneAnteriore[i] = int(parola & kCampo);
    estensioneAnteriore[i] = int((parola >> 5) & kCampo);
    compressionePosteriore[i] = int((parola >> 10) & kCampo);
    estensionePosteriore[i] = int((parola >> 15) & kCampo);
  }
  aggiornaEtichette();
}

void SospR1::savePageData() {
  for (int i = 0; i < kPreset; ++i) {
    // The factors match the shifts by 5, 10 and 15 used when loading; both sides must change
    // together.
    const unsigned parola = unsigned(compressioneAnteriore[i]) + unsigned(estensioneAnteriore[i]) * 32u +
                            unsigned(compressionePosteriore[i]) * 1024u +
                            unsigned(estensionePosteriore[i]) * 32768u;
    conversionSettings.setR1Sospensioni(parola, unsigned(i));
  }
  conversionSettings.salva();
}

// Returns a reference so that the key handlers can assign through it. Row 0 would fall into the
// default and reach the rear rebound, so callers must deal with the preset row first.
int& SospR1::valore(int r) {
  switch (r) {
    case 1:
      return compressioneAnteriore[preset];
    case 2:
      return estensioneAnteriore[preset];
    case 3:
      return compressionePosteriore[preset];
    default:
      return estensionePosteriore[preset];
  }
}

void SospR1::aggiornaEtichette() {
  rows->setValue(0, QString::fromLatin1(kNomiPreset[preset]));
  // A stored 5 reads as 0 on an automatic preset and as 6 on a manual one.
  const int scostamento = automatico() ? -5 : 1;
  for (int r = 1; r < kRighe; ++r) {
    rows->setValue(r, QString::asprintf("%d", valore(r) + scostamento));
    // The three manual presets, 3 to 5, share the last set of captions.
    rows->setCaption(r, QString::fromLatin1(kDidascalie[std::min(preset, 3)][r - 1]));
  }
}

// During an edit it raises the preset or the value; otherwise it moves the cursor. The upper limit
// follows the kind of preset shown.
void SospR1::handleKeyUpShort() {
  if (stato == 1) {
    if (riga == 0)
      preset = PagePattern::increased(preset, kPreset - 1);
    else
      valore(riga) =
          PagePattern::increased(valore(riga), automatico() ? kMassimoAutomatico : kMassimoManuale);
    aggiornaEtichette();
    return;
  }
  riga = PagePattern::rowAbove(riga, 0, kRighe - 1);
  // A-3 is not adjustable: its values cannot be selected.
  if (preset == kPresetA3) riga = 0;
  setCursore(riga);
}

void SospR1::handleKeyDownShort() {
  if (stato == 1) {
    if (riga == 0)
      preset = PagePattern::decreased(preset, 0);
    else
      valore(riga) = PagePattern::decreased(valore(riga), 0);
    aggiornaEtichette();
    return;
  }
  riga = PagePattern::rowBelow(riga, 0, kRighe - 1);
  // Same rule as for the other key: while A-3 is shown the cursor stays on the preset row, so
  // another preset can still be chosen.
  if (preset == kPresetA3) riga = 0;
  setCursore(riga);
}
