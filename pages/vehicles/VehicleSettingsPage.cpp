/*
 * Handles the long keys and row colours shared by settings pages: stato separates browsing from
 * editing, and riga is the row both act on. The derived page must create rows before any of these
 * methods runs, since they use the pointer unchecked.
 */
#include "pages/vehicles/VehicleSettingsPage.h"

#include <QLabel>

#include "ui/GuiController.h"
#include "ui/PagePattern.h"
#include "ui/PageRows.h"

VehicleSettingsPage::VehicleSettingsPage(const QString& titleText, GuiController* controller, QWidget* parent)
    : Page(titleText, controller, parent) {}

void VehicleSettingsPage::evidenziaValore(int r, bool on) { rows->setEditing(r, on); }

void VehicleSettingsPage::setCursore(int r) { rows->setRowCursor(r); }

void VehicleSettingsPage::setRowGrey(int r, bool grey) {
  PagePattern::setTextColour(rows->captionLabel(r), grey ? Qt::gray : Qt::white);
  PagePattern::setTextColour(rows->valueLabel(r), grey ? Qt::gray : Qt::white);
}

void VehicleSettingsPage::showEcuCode(int r, int code) {
  QLabel* label = rows->valueLabel(r);
  if (code == 0) {
    label->setText(QStringLiteral("--"));
    PagePattern::setTextColour(label, Qt::white);
  } else {
    label->setText(QString::asprintf("%d", code));
    PagePattern::setTextColour(label, Qt::red);
  }
}

void VehicleSettingsPage::handleKeyDownLong() {
  if (stato == 1) return;
  stato = 1;
  evidenziaValore(riga, true);
}

void VehicleSettingsPage::handleKeyUpLong() {
  if (stato == 1) {
    stato = 0;
    evidenziaValore(riga, false);
    // Ending an edit does not store anything; that takes a second long press.
    return;
  }
  // The page object can be shown again, so the cursor is reset before leaving.
  riga = 0;
  setCursore(riga);
  savePageData();
  controller->back();
}
