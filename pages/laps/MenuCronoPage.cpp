/*
 * Builds the lap-timer menu from one table and opens the page of the row chosen. The table's order
 * is the order of the rows on screen, so the cursor's row number doubles as the index into the
 * table. The short keys move that number; down long looks up its entry, checks the circuit where
 * the entry asks for it and changes page; up long goes back.
 */
#include "pages/laps/MenuCronoPage.h"

#include <QVBoxLayout>

#include "core/Edition.h"
#include "core/Style.h"
#include "pages/laps/LapPages.h"
#include "ui/CockpitAccess.h"
#include "ui/GuiController.h"
#include "ui/PageId.h"
#include "ui/PagePattern.h"
#include "ui/PageRows.h"
#include "ui/TimeoutMessageDialog.h"

namespace {

constexpr int kRowSpacing = 5;
// Index of the "KelvraLaps" entry in kRows, counted from 0. It must follow when entries are added
// or moved before that one, or another row is hidden.
constexpr int kRowKelvraLaps = 7;
// Without the online lap service's row the eight others take larger letters.
constexpr bool kSenzaKelvraLaps = Edition::bluetoothOnly;
constexpr int kGapBelow = kSenzaKelvraLaps ? 10 : 0;
constexpr int kNoticeMs = 2000;

struct Row {
  const char* caption;
  int page;
  // The page works on the current circuit.
  bool needsCircuit;
};

const Row kRows[] = {
    {QT_TRANSLATE_NOOP("MenuCronoPage", "Visualizza tempi"), PageId::kTempiPage, true},
    {QT_TRANSLATE_NOOP("MenuCronoPage", "Cancella tempi"), PageId::kCancellaPage, true},
    {QT_TRANSLATE_NOOP("MenuCronoPage", "Scelta circuito"), PageId::kCircuitiPage, false},
    {QT_TRANSLATE_NOOP("MenuCronoPage", "Dettagli circuito"), PageId::kDettagliPage, true},
    {QT_TRANSLATE_NOOP("MenuCronoPage", "Dettagli del giorno"), PageId::kDettagliDayPage, true},
    {QT_TRANSLATE_NOOP("MenuCronoPage", "Esporta & Importa"), PageId::kEsportaImportaPage, false},
    {QT_TRANSLATE_NOOP("MenuCronoPage", "Gestione libreria circuiti"), PageId::kLibreriaPage, false},
    {QT_TRANSLATE_NOOP("MenuCronoPage", "KelvraLaps"), PageId::kMenuKelvraLaps, false},
    {QT_TRANSLATE_NOOP("MenuCronoPage", "Predictive Lap settings"), PageId::kPredictivePage, false},
};

}  // namespace

MenuCronoPage::MenuCronoPage(QWidget* parent, GuiController* controller, CockpitAccess* cockpit)
    : Page(tr("Cronometro "), controller, parent),
      rows(new PageRows(this, layout, kSenzaKelvraLaps ? font36Bold : font28Bold, 0, kGapBelow)),
      cockpit(cockpit) {
  for (const Row& row : kRows) rows->addLinkRow(tr(row.caption));
  // The row is added first and then hidden, so the numbering stays that of kRows: row 8 is still
  // its ninth entry.
  if (kSenzaKelvraLaps) rows->hideRow(kRowKelvraLaps);
  PagePattern::setRowSpacing(*rows, kRowSpacing);
  layout->addStretch();
  rows->setRowCursor(currentRow);
  PagePattern::setBackground(this, ":gui/res/sfondoCrono.png");
}

void MenuCronoPage::handleKeyUpShort() { currentRow = rows->selectAbove(currentRow); }

void MenuCronoPage::handleKeyDownShort() { currentRow = rows->selectBelow(currentRow); }

void MenuCronoPage::handleKeyDownLong() {
  const Row& row = kRows[currentRow];
  // With no circuit loaded the notice replaces the page change, and the cursor stays on the row.
  if (row.needsCircuit && !LapPages::circuitoCaricato(*cockpit)) {
    TimeoutMessageDialog(tr("<P ALIGN=CENTER>Nessun circuito selezionato</P>"), this, kNoticeMs, false);
    return;
  }
  controller->goToPage(row.page);
}

void MenuCronoPage::handleKeyUpLong() { controller->back(); }
