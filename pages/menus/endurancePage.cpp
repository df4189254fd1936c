/*
 * Edits four hours and four intensities as eight rows, on copies held in tempoT and intens.
 * loadPageData fills the copies, the short keys move the cursor or change the selected value, and
 * refreshValues rewrites all eight. DN long opens an edit and UP long closes it without storing;
 * UP long with no edit open saves everything and leaves.
 */
#include "pages/menus/endurancePage.h"

#include <algorithm>

#include "core/OpzioniSettings.h"
#include "core/Style.h"
#include "ui/CockpitAccess.h"
#include "ui/GuiController.h"
#include "ui/PagePattern.h"
#include "ui/PageRows.h"

namespace {

constexpr unsigned kLastHour = 24;
constexpr unsigned kMaxIntensity = 10;
constexpr int kGapAbove = 5;
constexpr int kGapBelow = 60;
constexpr int kSeparatorWidth = 700;
constexpr int kRows = 8;

// Rows 0 to 3 are the hours and rows 4 to 7 the intensities; the key handlers rely on this order
// when they subtract kChanges.
const char* const kCaptions[kRows] = {
    QT_TRANSLATE_NOOP("endurancePage", "T1, primo cambio intensita (T1<T2):"),
    QT_TRANSLATE_NOOP("endurancePage", "T2, secondo cambio intensita (T2<T3):"),
    QT_TRANSLATE_NOOP("endurancePage", "T3, terzo cambio intensita (T3<T4):"),
    QT_TRANSLATE_NOOP("endurancePage", "T4, ultimo cambio intensita:"),
    QT_TRANSLATE_NOOP("endurancePage", "Valore intensita prima di T1 (T4-T1):"),
    QT_TRANSLATE_NOOP("endurancePage", "Valore intensita dopo T1 (T1-T2):"),
    QT_TRANSLATE_NOOP("endurancePage", "Valore intensita dopo T2 (T2-T3):"),
    QT_TRANSLATE_NOOP("endurancePage", "Valore intensita dopo T3 (T3-T4):"),
};

}  // namespace

endurancePage::endurancePage(QWidget* parent, GuiController* controller, CockpitAccess* cockpit, I2C* i2c)
    : Page(tr("Retroilluminazione "), controller, parent),
      cockpit(cockpit),
      i2c(i2c),
      rows(new PageRows(this, layout, font26Bold, kGapAbove, kGapBelow)) {
  for (int row = 0; row < kRows; ++row) {
    rows->addValueRow(tr(kCaptions[row]));
    if (row == kChanges - 1)
      PagePattern::addSeparator(*rows, this, QStringLiteral("   "), kSeparatorWidth, font26Bold);
  }
  rows->setRowCursor(0);
  // Comes last because refreshValues writes into the rows added above.
  loadPageData();
}

void endurancePage::loadPageData() {
  // A file edited by hand may hold anything: the page shows and keeps its
  // own ranges.
  for (int i = 0; i < kChanges; ++i) {
    tempoT[i] = std::min(opzioniSettings.getTempoT(i), kLastHour);
    intens[i] = std::min(opzioniSettings.getIntens(i), kMaxIntensity);
  }
  refreshValues();
}

void endurancePage::savePageData() {
  for (int i = 0; i < kChanges; ++i) {
    opzioniSettings.setTempoT(i, tempoT[i]);
    opzioniSettings.setIntens(i, intens[i]);
  }
  opzioniSettings.save();
  cockpit->azzeraEndurance();
}

void endurancePage::refreshValues() {
  for (int i = 0; i < kChanges; ++i) {
    rows->setValue(i, QString::asprintf("%2d", tempoT[i]));
    rows->setValue(kChanges + i, QString::asprintf("%2d", intens[i]));
  }
}

void endurancePage::handleKeyUpShort() {
  if (editState == 0) {
    currentRow = rows->selectAbove(currentRow);
    return;
  }
  if (currentRow < kChanges) {
    // An hour reaches its successor's but never passes it.
    unsigned& hour = tempoT[currentRow];
    const bool last = currentRow == kChanges - 1;
    // Testing last first keeps tempoT[4] from being read. With T1 and T2 both at 8, T1 stays put
    // until T2 has gone up.
    if (hour < kLastHour && (last || hour < tempoT[currentRow + 1])) ++hour;
  } else {
    unsigned& value = intens[currentRow - kChanges];
    if (value < kMaxIntensity) ++value;
  }
  refreshValues();
}

void endurancePage::handleKeyDownShort() {
  if (editState == 0) {
    currentRow = rows->selectBelow(currentRow);
    return;
  }
  if (currentRow < kChanges) {
    unsigned& hour = tempoT[currentRow];
    // The mirror of the rule for going up: with all four hours at 24 only T1 can come down at
    // first, then T2 as far as T1, and so on.
    if (hour > 0 && (currentRow == 0 || hour > tempoT[currentRow - 1])) --hour;
  } else {
    unsigned& value = intens[currentRow - kChanges];
    if (value > 0) --value;
  }
  refreshValues();
}

void endurancePage::handleKeyDownLong() {
  if (editState != 0) return;
  editState = 1;
  rows->setEditing(currentRow, true);
}

void endurancePage::handleKeyUpLong() {
  if (editState != 0) {
    editState = 0;
    rows->setEditing(currentRow, false);
    return;
  }
  // The cursor goes back to the top row, so the page does not reopen on the row last used.
  currentRow = 0;
  rows->setRowCursor(0);
  savePageData();
  controller->back();
}
