/*
 * Shows and edits the strap settings and passes them to the Bluetooth side through the cockpit.
 * Loading copies the settings into members; the short keys move the cursor or, in edit mode,
 * change those members; the long up key confirms, which stores the value and then applies it.
 * Loading also resets the state and heart rate rows, and the update slots fill them afterwards.
 */
#include "pages/connect/MenuFascia.h"

#include <QDebug>
#include <stdexcept>

#include "core/AcquisitionSettings.h"
#include "core/Style.h"
#include "ui/CockpitAccess.h"
#include "ui/GuiController.h"
#include "ui/PageId.h"
#include "ui/PagePattern.h"
#include "ui/PageRows.h"
#include "ui/StrapClientAccess.h"

namespace {

// Row numbers in the order the constructor adds the rows; setValue and the width table rely on it.
// The cursor visits only kConnessione, kMostraDispositivi and kTipo.
enum Riga { kConnessione, kMostraDispositivi, kMac, kTipo, kStato, kBattito };
constexpr int kSpazioSotto = 110;

}  // namespace

MenuFascia::MenuFascia(QWidget* parent, GuiController* controller, CockpitAccess* cockpit)
    : Page(tr("Configurazione fascia cardiaca  "), controller, parent),
      cockpit(cockpit),
      rows(new PageRows(this, layout, font36Bold, 0, kSpazioSotto)) {
  rows->addValueRow(tr("Connessione:"));
  rows->addLinkRow(tr("Mostra dispositivi disponibili"));
  rows->addValueRow(tr("MAC fascia:"), QStringLiteral("NomeFascia"));
  rows->addValueRow(tr("Tipo fascia:"), QStringLiteral(" "));
  rows->addValueRow(tr("Status:"));
  rows->addValueRow(tr("Battito:"));
  // Caption and value widths by row. Each pair adds up to 745, such as 500 + 245, except for the
  // link row, which has -1 as its value width.
  const struct {
    int caption, value;
  } larghezze[] = {{500, 245}, {600, -1}, {300, 445}, {230, 515}, {200, 545}, {400, 345}};
  for (int r = 0; r <= kBattito; ++r)
    PagePattern::setRowWidths(*rows, r, larghezze[r].caption, larghezze[r].value);
  PagePattern::setRowSpacing(*rows, 0);
  rows->setRowCursor(cursore);
}

void MenuFascia::loadPageData() {
  qDebug("Menu fascia:load menu fascia");
  fasciaAttiva = acquisitionSettings.getBtActive();
  indirizzoFascia =
      StrapClientAccess::parteIndirizzo(QString::fromStdString(acquisitionSettings.getNomeBt()));
  rows->setValue(kMac, indirizzoFascia);
  rows->setValue(kStato, tr("non connesso"));
  rows->setValue(kBattito, QStringLiteral("---"));
  saturaBT = acquisitionSettings.getSaturaBT();
  aggiornaMenu();
  qDebug("Menu fascia:verificato file");
  // The connection page 49 switched off comes back, with the strap chosen there.
  cockpit->abilitaBluetooth(fasciaAttiva);
  tipoFascia = acquisitionSettings.getTipoFasciaBT();
  aggiornaMenu();
  cockpit->sospendiBluetooth(false);
}

void MenuFascia::savePageData() {
  acquisitionSettings.setBtActive(fasciaAttiva);
  acquisitionSettings.setTipoFasciaBT(tipoFascia);
  acquisitionSettings.setSaturaBT(saturaBT);
  acquisitionSettings.save();
}

void MenuFascia::aggiornaMenu() {
  rows->setValue(kConnessione, fasciaAttiva ? tr("ATTIVA") : tr("NON ATTIVA"));
  rows->setValue(kTipo, tipoFascia != 0 ? QStringLiteral("Polar H10") : QStringLiteral("Polar H7"));
}

// A rate of zero or less is displayed but is no sign of a connection, so the state row keeps its
// text. A positive one also sets the state to connected, without waiting for aggiornaConnessione.
void MenuFascia::aggiornaBattito(int battito) {
  rows->setValue(kBattito, QString::asprintf("%d", battito));
  if (battito <= 0) return;
  rows->setValue(kStato, tr("connesso"));
  PagePattern::ensureBlankCursor();
}

void MenuFascia::aggiornaConnessione(bool connesso) {
  if (connesso) {
    rows->setValue(kStato, tr("connesso"));
    return;
  }
  rows->setValue(kStato, tr("non connesso"));
  // The last rate must not stay on screen once the strap is gone.
  rows->setValue(kBattito, QStringLiteral("---"));
}

void MenuFascia::setConnecting() { rows->setValue(kStato, tr("connessione in corso....")); }

void MenuFascia::handleKeyUpShort() {
  if (modifica) {
    // Only kConnessione and kTipo can be in edit mode, so the else branch is the type: 0 becomes
    // 1, and any other value becomes 0.
    if (cursore == kConnessione)
      fasciaAttiva = !fasciaAttiva;
    else
      tipoFascia = tipoFascia == 0 ? 1 : 0;
    aggiornaMenu();
    return;
  }
  // Upwards the cursor goes from row 0 to 3, then 1, then 0 again, passing over the rows that only
  // display. Down takes the same round in reverse.
  cursore = cursore == kConnessione ? kTipo : cursore == kTipo ? kMostraDispositivi : kConnessione;
  rows->setRowCursor(cursore);
}

void MenuFascia::handleKeyDownShort() {
  if (modifica) {
    // Both editable values have two states, so down does the same as up.
    handleKeyUpShort();
    return;
  }
  cursore = cursore == kConnessione         ? kMostraDispositivi
            : cursore == kMostraDispositivi ? kTipo
                                            : kConnessione;
  rows->setRowCursor(cursore);
}

void MenuFascia::handleKeyDownLong() {
  if (modifica) return;
  if (cursore == kMostraDispositivi) {
    controller->goToPage(PageId::kDispositiviDisponibiliPage);
    cockpit->sospendiBluetooth(true);
    return;
  }
  modifica = true;
  aggiornaMenu();
  rows->setEditing(cursore, true);
}

void MenuFascia::handleKeyUpLong() {
  if (modifica) {
    confermaModifica();
    return;
  }
  PagePattern::ensureBlankCursor();
  controller->back();
}

// A runtime_error from the first save leaves modifica true: the page stays in edit mode and
// another long up key tries again.
void MenuFascia::confermaModifica() {
  try {
    if (cursore == kConnessione) {
      acquisitionSettings.setBtActive(fasciaAttiva);
      acquisitionSettings.save();
      cockpit->abilitaBluetooth(fasciaAttiva);
      // Switching off clears the state and rate rows at once, without waiting for a report.
      if (!fasciaAttiva) aggiornaConnessione(false);
    }
    if (cursore == kTipo) {
      acquisitionSettings.setTipoFasciaBT(tipoFascia);
      acquisitionSettings.save();
      StrapClientAccess* fascia = cockpit->getFascia();
      // Connected once only, since a second connect of the same pair would deliver each emit
      // twice. While there is no client the flag stays false, and the next confirmed type edit
      // tries again.
      if (!collegatoAlClient && fascia != nullptr) {
        connect(this, &MenuFascia::connectToFascia, fascia, &StrapClientAccess::connectToFascia);
        collegatoAlClient = true;
      }
      // The signal carries the address alone, so the type has to be in the settings before this
      // point.
      emit connectToFascia(indirizzoFascia);
    }
    modifica = false;
    rows->setEditing(cursore, false);
    if (cursore != kConnessione) savePageData();
  } catch (const std::runtime_error&) {
    qDebug("errore salvataggio fascia");
  }
}
