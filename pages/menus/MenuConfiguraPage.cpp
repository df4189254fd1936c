/*
 * Lists the input setup pages and runs the gear calculation, the one entry that is not a link. A
 * long DN opens the selected row's page or, on the gear row, a confirmation dialog. editState
 * tells the two situations apart: at 0 the keys move through the rows, and at kConfirmation the
 * short keys answer the dialog while the long ones are ignored. The answer hides the dialog and
 * returns editState to 0.
 */
#include "pages/menus/MenuConfiguraPage.h"

#include <QDebug>
#include <QDialog>

#include "acquisition/I2C.h"
#include "core/Style.h"
#include "pages/setup/SetupNotices.h"
#include "ui/CockpitAccess.h"
#include "ui/GuiController.h"
#include "ui/PageId.h"
#include "ui/PagePattern.h"
#include "ui/PageRows.h"
#include "ui/TimeoutMessageDialog.h"
#include "vehicle/ConversionSettings.h"
#include "vehicle/GearCalc.h"

namespace {

// Index of the gear row in kRows; it has to follow if the table is reordered.
constexpr int kRowGears = 2;
constexpr int kCaptionWidth = 700;
constexpr int kWideCaptionWidth = 740;
constexpr int kGapBelow = 95;
constexpr int kNoticeMs = 4000;
constexpr int kConfirmation = 2;

struct Row {
  const char* caption;
  int page;
};

// The table order is the order on screen, and currentRow indexes it directly. The gear row's -1 is
// no page: handleKeyDownLong handles that row before it reads the page number.
const Row kRows[] = {
    {QT_TRANSLATE_NOOP("MenuConfiguraPage", "Configura canali manualmente"), PageId::kIngressiPage},
    {QT_TRANSLATE_NOOP("MenuConfiguraPage", "Configura in automatico(analogici)"), PageId::kAutoPage},
    {QT_TRANSLATE_NOOP("MenuConfiguraPage", "Calcola marce (non CAN)"), -1},
    {QT_TRANSLATE_NOOP("MenuConfiguraPage", "Configura sensori TPMS"), PageId::kTpmsPageNew},
    {QT_TRANSLATE_NOOP("MenuConfiguraPage", "Configura ingressi & Can Bus"), PageId::kCanPageKelvra3Complete},
    {QT_TRANSLATE_NOOP("MenuConfiguraPage", "Configura sensori Parametrici"), PageId::kSensorePage},
};

}  // namespace

MenuConfiguraPage::MenuConfiguraPage(QWidget* parent, GuiController* controller, CockpitAccess* cockpit,
                                     I2C* i2c)
    : Page(tr("Configura ingressi e marce "), controller, parent),
      rows(new PageRows(this, layout, font36Bold, 0, kGapBelow)),
      cockpit(cockpit),
      i2c(i2c) {
  // The captions are only marked for translation in the table, so tr looks them up here. Row 1
  // gets the wider caption.
  for (const Row& row : kRows) {
    const int index = rows->addLinkRow(tr(row.caption));
    PagePattern::setRowWidths(*rows, index, index == 1 ? kWideCaptionWidth : kCaptionWidth);
  }
  rows->setRowCursor(0);
  PagePattern::setBackground(this, ":gui/res/sfondoOpzioni.png");
}

// While the dialog is open UP cancels it: the selection stays where it was and nothing is
// calculated.
void MenuConfiguraPage::handleKeyUpShort() {
  if (editState == kConfirmation) {
    confirmDialog->hide();
    editState = 0;
    rows->setRowCursor(currentRow);
    return;
  }
  currentRow = rows->selectAbove(currentRow);
}

void MenuConfiguraPage::handleKeyDownShort() {
  if (editState == kConfirmation) {
    calcolaMarce();
    return;
  }
  currentRow = rows->selectBelow(currentRow);
}

void MenuConfiguraPage::handleKeyDownLong() {
  // A second long press while the dialog is open must not open it again or leave the page.
  if (editState != 0) return;
  if (currentRow != kRowGears) {
    rows->setRowCursor(currentRow);
    controller->goToPage(kRows[currentRow].page);
    return;
  }
  // The dialog pointer is handed in and stored again, so the other handlers can hide the one on
  // show.
  confirmDialog = PagePattern::showConfirmation(
      this, confirmDialog,
      tr("<P ALIGN=CENTER>Le marce verranno calcolate sulla sessione <br>odierna del circuito "
         "corrente.<br><font color=#FF0000>ATTENZIONE:</font><br> devono essere presenti tutte le "
         "marce.<br>DN per "
         "confermare UP per annullare</P>"));
  editState = kConfirmation;
}

void MenuConfiguraPage::handleKeyUpLong() {
  if (editState != 0) return;
  currentRow = 0;
  rows->setRowCursor(0);
  controller->back();
}

// Runs only from the confirmation, so confirmDialog is set by then. The outcomes all fall through
// to the end, where the keys return to the rows.
void MenuConfiguraPage::calcolaMarce() {
  confirmDialog->hide();
  const int files = cockpit->getDatiMenuConfigura();
  // Exactly one file of the day is accepted: with 0 there is nothing to calculate from, and with 2
  // it would be unclear which one to use.
  if (files != 1) {
    TimeoutMessageDialog(
        tr("<P ALIGN=CENTER><font color=#FF0000>ERRORE</font> Controllare il numero di file odierni</P>"),
        this, kNoticeMs, false);
  } else {
    const QString path = cockpit->getElencoMenuConfigura();
    qDebug("DEBUG: numero file odierni=%d nome=%s", files, qPrintable(path));
    const int esito = GearCalc(conversionSettings).calcolaDaFile(path.toStdString());
    // Without a full set of gears only the notice appears and nothing goes to the board. The other
    // results, stored or not, both send the ratios.
    if (esito == GearCalc::kNonTrovate) {
      TimeoutMessageDialog(
          tr("<P ALIGN=CENTER><font color=#FF0000>ERRORE</font><br>Impossibile trovare sei "
             "marce<br>Controllare che siano inserite <br>per  almeno 15s ciascuna<br>e che esista "
             "un file odierno su questo circuito</P>"),
          this, kNoticeMs, false);
    } else {
      if (esito == GearCalc::kMemorizzate)
        TimeoutMessageDialog(tr("<P ALIGN=CENTER>Marce configurate</P>"), this, kNoticeMs, false);
      else
        SetupNotices::salvataggioFallito(this);
      // The ratios are the vehicle settings' now, written or not: the board
      // follows what the dashboard holds.
      i2c->inviaRapportiCambio();
    }
  }
  editState = 0;
  rows->setRowCursor(currentRow);
}
