/*
 * Builds the main menu from one table: each entry of kRows gives a row's caption, its width and
 * the page it opens, so a row's index in the table is also the value of currentRow that selects
 * it. Short keys move the selection, a long Down opens the entry's page unless recording files are
 * still being closed, and a long Up goes back.
 */
#include "pages/menus/MenuPage.h"

#include <QLabel>

#include "core/Edition.h"
#include "core/Style.h"
#include "ui/CockpitAccess.h"
#include "ui/GuiController.h"
#include "ui/PageId.h"
#include "ui/PagePattern.h"
#include "ui/PageRows.h"
#include "ui/TimeoutMessageDialog.h"

namespace {

// Index of the data and video acquisition entry in kRows; moving entries means changing it too, or
// the check in handleKeyDownLong guards another row.
constexpr int kRowRecording = 2;
constexpr int kGapBelow = 40;
constexpr int kNoticeMs = 2000;

struct Row {
  const char* caption;
  int width;
  int page;
};

const Row kRows[] = {
    {QT_TRANSLATE_NOOP("MenuPage", "Cronometro"), PageRows::kCaptionWidth, PageId::kMenuCronoPage},
    {QT_TRANSLATE_NOOP("MenuPage", "Visualizzazione sul display"), PageRows::kCaptionWidth,
     PageId::kVisualizzaPageQuor},
    {QT_TRANSLATE_NOOP("MenuPage", "Acquisizione dati e Video"), PageRows::kWideCaptionWidth,
     PageId::kAcquisizionePage},
    {QT_TRANSLATE_NOOP("MenuPage", "Contatori"), PageRows::kCaptionWidth, PageId::kContatoriPage},
    {QT_TRANSLATE_NOOP("MenuPage", "Ingressi & funzioni speciali"), PageRows::kCaptionWidth,
     PageId::kMenuIngressi2Page},
    {QT_TRANSLATE_NOOP("MenuPage", "Gestione allarmi"), PageRows::kCaptionWidth, PageId::kAllarmiPage},
    // The Bluetooth-only edition's connections are Bluetooth alone.
    {Edition::bluetoothOnly ? QT_TRANSLATE_NOOP("MenuPage", "Connessione Bluetotooth ")
                            : QT_TRANSLATE_NOOP("MenuPage", "Connessione WiFi e Bluetotooth"),
     PageRows::kWideCaptionWidth, PageId::kMenuConnessioni},
    {QT_TRANSLATE_NOOP("MenuPage", "Opzioni"), PageRows::kCaptionWidth, PageId::kOpzioniPage},
};

}  // namespace

MenuPage::MenuPage(QWidget* parent, GuiController* controller, CockpitAccess* cockpit)
    : Page(tr("Menu "), controller, parent),
      rows(new PageRows(this, layout, font36Bold, 0, kGapBelow)),
      cockpit(cockpit) {
  for (const Row& row : kRows) {
    // Translated here because QT_TRANSLATE_NOOP in the table only marks the text.
    const int index = rows->addLinkRow(tr(row.caption));
    PagePattern::setRowWidths(*rows, index, row.width);
  }
  rows->setRowCursor(0);
  addHint(tr("Premere Dn a lungo per selezionare, Up a lungo per uscire"));
}

void MenuPage::handleKeyUpShort() { currentRow = rows->selectAbove(currentRow); }

void MenuPage::handleKeyDownShort() { currentRow = rows->selectBelow(currentRow); }

void MenuPage::handleKeyDownLong() {
  // While files are closing, the acquisition page stays shut and the menu remains on this row; the
  // other rows open as usual.
  if (currentRow == kRowRecording && cockpit->isChiusuraFileInCorso()) {
    TimeoutMessageDialog(
        tr("<P ALIGN=CENTER><font color=#FF0000>ATTENZIONE:</font><br>        Chiusura files "
           "ancora in corso.        <br>Attendere...</P>"),
        this, kNoticeMs, false);
    return;
  }
  controller->goToPage(kRows[currentRow].page);
}

void MenuPage::handleKeyUpLong() {
  savePageData();
  controller->back();
}
