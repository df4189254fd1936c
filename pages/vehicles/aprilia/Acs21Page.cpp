/*
 * Edits six packed suspension words as rows of numbers. loadPageData unpacks all the words into
 * valoriAsc, the keys change that array in place, and savePageData packs it again and stores the
 * settings. Row 0 selects the preset and rows 1 to 6 show its values, so row r is value r - 1 of
 * the array. The static helpers know which values a preset has and their limits, and decoding,
 * drawing and key handling all go by them.
 */
#include "pages/vehicles/aprilia/Acs21Page.h"

#include <algorithm>

#include "core/Style.h"
#include "ui/GuiController.h"
#include "ui/PagePattern.h"
#include "ui/PageRows.h"
#include "vehicle/ConversionSettings.h"

namespace {

constexpr int kGapBelow = 40;
// Presets 0..2 are the active ones (4-bit values shown from -5), 3..5 the
// manual ones (5-bit values shown from 1).
constexpr int kPrimoManuale = 3;
constexpr int kA3 = 2;
constexpr int kMassimoAttivo = 10;
constexpr int kMassimoManuale = 30;
constexpr int kMassimoSterzoManuale = 20;

bool manuale(int preset) { return preset >= kPrimoManuale; }
// Six values take 24 bits in an active word and 30 in a manual one, so both fit in 32 bits.
int bitPerValore(int preset) { return manuale(preset) ? 5 : 4; }

// Whether a preset has the value of a row 1..6: A3 has no acceleration and
// mid-corner support, the manual presets no fifth value.
bool haValoreDi(int preset, int riga) {
  // Row 0 holds the preset's name and has no value of its own.
  if (riga < 1 || riga > 6) return false;
  if (preset == kA3) return riga != 4 && riga != 5;
  return !manuale(preset) || riga != 5;
}

int massimoDi(int preset, int riga) {
  // Limits are for stored values, not shown ones: an active 0..10 is shown as -5..5, a manual
  // 0..30 as 1..31, and manual steering damping 0..20 as 1..21.
  if (!manuale(preset)) return kMassimoAttivo;
  return riga == 6 ? kMassimoSterzoManuale : kMassimoManuale;
}

// The preset's name and its rows' titles, with the value each row shows
// with the factory word; " " marks a value the preset does not have.
const char* const kTesti[6][7] = {
    {"A1 Active track slick", "Front firmness [2]", "Rear firmness [2]", "Brake support [2]",
     "Acceleration support [0]", "Mid-corner support [0]", "Steering damping [2]"},
    {"A2 Active track", "Front firmness [0]", "Rear firmness [0]", "Brake support [0]",
     "Acceleration support [0]", "Mid-corner support [0]", "Steering damping [0]"},
    {"A3 Active road", "Front firmness [0]", "Rear firmness [0]", "Brake support [0]", " ", " ",
     "Steering damping [0]"},
    {"M1 Manual track slick", "Front compression [13]", "Front rebounf [15]", "Rear compression [12]",
     "Rear rebound [16]", " ", "Steering damping [9]"},
    {"M2 Manual track", "Front compression [23]", "Front rebounf [21]", "Rear compression [20]",
     "Rear rebound [16]", " ", "Steering damping [9]"},
    {"M3 Manual road", "Front compression [28]", "Front rebounf [28]", "Rear compression [25]",
     "Rear rebound [28]", " ", "Steering damping [9]"},
};

}  // namespace

Acs21Page::Acs21Page(QWidget* parent, GuiController* controller, CockpitAccess* cockpit, I2C* i2c)
    : Page(tr("Aprilia ASC settings  "), controller, parent),
      cockpit(cockpit),
      i2c(i2c),
      rows(new PageRows(this, layout, font36Bold, 0, kGapBelow)) {
  PagePattern::setRowWidths(*rows, rows->addValueRow(tr("Mode:")), 200, 545);
  // The captions stay empty here because they depend on the preset; aggiornaPagina fills them in.
  for (int r = 1; r <= kValori; ++r) PagePattern::setRowWidths(*rows, rows->addValueRow(QString()), 500, 245);
  setCursor(0);
  aggiornaPagina();
}

bool Acs21Page::haValore(int riga) const { return haValoreDi(presetSelezionato, riga); }

int Acs21Page::massimo(int riga) const { return massimoDi(presetSelezionato, riga); }

void Acs21Page::decodificaAsc(int preset) {
  const unsigned parola = conversionSettings.getAscAprilia(unsigned(preset));
  const int bit = bitPerValore(preset);
  for (int v = 0; v < kValori; ++v) {
    // The second value of preset 0 is in bits 4..7, where a stored 7 is shown as 2; in preset 3 it
    // is in bits 5..9, where 14 is shown as 15.
    const int campo = int((parola >> (bit * v)) & ((1u << bit) - 1));
    // A stored value past its range reads as the largest; one the preset
    // does not have as 0.
    valoriAsc[preset][v] = haValoreDi(preset, v + 1) ? std::min(campo, massimoDi(preset, v + 1)) : 0;
  }
}

void Acs21Page::codificaAsc(int preset) {
  const int bit = bitPerValore(preset);
  unsigned parola = 0;
  // The values are not masked, so one too large would spill into the next field. Decoding and the
  // limits in the key handlers keep them in range.
  for (int v = 0; v < kValori; ++v) parola |= unsigned(valoriAsc[preset][v]) << (bit * v);
  conversionSettings.setAscAprilia(int(parola), unsigned(preset));
}

void Acs21Page::loadPageData() {
  for (int p = 0; p < kPreset; ++p) decodificaAsc(p);
  aggiornaPagina();
}

void Acs21Page::savePageData() {
  // All presets are written, not just the shown one, because several may have been edited during
  // one visit.
  for (int p = 0; p < kPreset; ++p) codificaAsc(p);
  conversionSettings.salva();
}

void Acs21Page::aggiornaPagina() {
  const int p = presetSelezionato;
  const int scarto = manuale(p) ? 1 : -5;
  rows->setValue(0, QString::fromLatin1(kTesti[p][0]));
  for (int r = 1; r <= kValori; ++r) {
    rows->setCaption(r, QString::fromLatin1(kTesti[p][r]));
    if (!haValore(r)) {
      // Keeps the place of a missing value at 0 in the word that will be packed.
      valoriAsc[p][r - 1] = 0;
      rows->setValue(r, QStringLiteral(" "));
      continue;
    }
    rows->setValue(r, QString::asprintf("%d", valoriAsc[p][r - 1] + scarto));
  }
}

void Acs21Page::setCursor(int riga) { rows->setRowCursor(riga); }

void Acs21Page::evidenzia(int riga, bool acceso) { rows->setEditing(riga, acceso); }

void Acs21Page::handleKeyUpShort() {
  if (inModifica) {
    // The preset changes only while the cursor is on row 0, which every preset has, so the cursor
    // cannot be left on a row that has just lost its value.
    if (rigaSelezionata == 0)
      presetSelezionato = PagePattern::increased(presetSelezionato, kPreset - 1);
    else if (haValore(rigaSelezionata))
      valoriAsc[presetSelezionato][rigaSelezionata - 1] =
          PagePattern::increased(valoriAsc[presetSelezionato][rigaSelezionata - 1], massimo(rigaSelezionata));
    aggiornaPagina();
    return;
  }
  // Rows without a value are passed over: in A3, going up from row 6 skips 5 and 4 and stops at 3.
  // Row 0 ends the search.
  int r = PagePattern::rowAbove(rigaSelezionata, 0, kUltimaRiga);
  while (r > 0 && !haValore(r)) --r;
  rigaSelezionata = r;
  setCursor(r);
}

void Acs21Page::handleKeyDownShort() {
  if (inModifica) {
    if (rigaSelezionata == 0)
      presetSelezionato = PagePattern::decreased(presetSelezionato, 0);
    else if (haValore(rigaSelezionata))
      valoriAsc[presetSelezionato][rigaSelezionata - 1] =
          PagePattern::decreased(valoriAsc[presetSelezionato][rigaSelezionata - 1], 0);
    aggiornaPagina();
    return;
  }
  // The search cannot run on for long, as every preset has a value in row 6: in A3, going down
  // from row 3 lands there.
  int r = PagePattern::rowBelow(rigaSelezionata, 0, kUltimaRiga);
  while (r > 0 && !haValore(r)) r = PagePattern::rowBelow(r, 0, kUltimaRiga);
  rigaSelezionata = r;
  setCursor(r);
}

void Acs21Page::handleKeyDownLong() {
  if (inModifica) return;
  inModifica = true;
  evidenzia(rigaSelezionata, true);
}

void Acs21Page::handleKeyUpLong() {
  if (inModifica) {
    // There is no cancel: the keys have already changed valoriAsc, and ending the edit just
    // removes the highlight.
    inModifica = false;
    evidenzia(rigaSelezionata, false);
    return;
  }
  savePageData();
  controller->back();
}
