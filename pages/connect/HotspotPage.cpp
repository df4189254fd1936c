/*
 * Edits the access point's switch, name and passphrase row by row, and applies them when an edit
 * ends or the page is left. The variable riga says which row the keys act on, and modifica whether
 * they move between rows or change the value. Edits live in the two labels and in hotspotAttivo
 * until savePageData copies them to the settings and then switches the access point. A timer
 * refreshes the state row while the page is visible.
 */
#include "pages/connect/HotspotPage.h"

#include <QDebug>
#include <QTimer>
#include <QVBoxLayout>
#include <stdexcept>

#include "core/AcquisitionSettings.h"
#include "core/Style.h"
#include "core/WifiTexts.h"
#include "platform/NetworkInterfaces.h"
#include "ui/CockpitAccess.h"
#include "ui/EditableLabel.h"
#include "ui/GuiController.h"
#include "ui/PagePattern.h"
#include "ui/PageRows.h"
#include "ui/TimeoutMessageDialog.h"

namespace {

// The values are the row numbers in PageRows, so the constructor must add the rows in this order.
enum Riga { kStato, kNome, kPassword };
constexpr int kLunghezza = 20;
constexpr int kLarghezzaDidascalia = 330;
constexpr int kLarghezzaValore = 415;

}  // namespace

HotspotPage::HotspotPage(QWidget* parent, GuiController* controller, CockpitAccess* cockpit)
    : Page(tr("Configurazione Hotspot  "), controller, parent),
      cockpit(cockpit),
      rows(new PageRows(this, layout, font36Bold, 0, 0)),
      nome(new EditableLabel(QString(), this)),
      password(new EditableLabel(QString(), this)),
      controllo(new QTimer(this)) {
  PagePattern::setBackground(this, QStringLiteral(":gui/res/sfondoHotspot.png"));
  nome->setMaxLength(kLunghezza);
  password->setMaxLength(kLunghezza);
  password->setMasked(true);
  rows->addValueRow(tr("Hotspot:"));
  rows->addRowWithValue(tr("Nome rete:"), nome);
  rows->addRowWithValue(tr("Password rete:"), password);
  // Centred in its row, also when a long text has smaller letters.
  nome->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  password->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  for (int r = kStato; r <= kPassword; ++r)
    PagePattern::setRowWidths(*rows, r, kLarghezzaDidascalia, kLarghezzaValore);
  layout->addStretch();
  rows->setRowCursor(riga);
  connect(controllo, &QTimer::timeout, this, &HotspotPage::aggiornaStato);
}

void HotspotPage::aggiornaStato() {
  // The conditional covers the whole expression: while row 0 is edited it shows the rider's
  // choice, otherwise what is really running. Without this the timer would overwrite the choice
  // within a second.
  const bool attivo = modifica && riga == kStato ? hotspotAttivo : NetworkInterfaces::accessPointRunning();
  rows->setValue(kStato, attivo ? tr("ATTIVO") : tr("NON ATTIVO"));
}

void HotspotPage::loadPageData() {
  hotspotAttivo = acquisitionSettings.getHotspot() != 0;
  nome->setValue(QString::fromStdString(acquisitionSettings.getNomeReteHot()));
  password->setValue(QString::fromStdString(acquisitionSettings.getPasswordHot()));
  adattaValori();
  aggiornaStato();
  // Stopped again by hideEvent, so the access point is not polled while the page is hidden.
  controllo->start(kControlloMs);
}

void HotspotPage::adattaValori() {
  // Only the row being edited is measured by getText; the others are measured by the text on
  // display, which for the passphrase is the masked one.
  const QString testoNome = modifica && riga == kNome ? nome->getText() : nome->text();
  const QString testoPassword = modifica && riga == kPassword ? password->getText() : password->text();
  nome->setFont(PagePattern::fittingFont(font36Bold, testoNome, kLarghezzaValore));
  password->setFont(PagePattern::fittingFont(font36Bold, testoPassword, kLarghezzaValore));
}

void HotspotPage::hideEvent(QHideEvent* event) {
  controllo->stop();
  Page::hideEvent(event);
}

void HotspotPage::savePageData() {
  // Taken before the setters below overwrite them; the comparison would otherwise find no change.
  const std::string nomePrima = acquisitionSettings.getNomeReteHot();
  const std::string passwordPrima = acquisitionSettings.getPasswordHot();
  acquisitionSettings.setHotspot(hotspotAttivo ? 1 : 0);
  acquisitionSettings.setNomeReteHot(nome->getText().toStdString());
  acquisitionSettings.setPasswordHot(password->getText().toStdString());
  acquisitionSettings.save();
  // A running access point takes a new name or passphrase only by a restart.
  const bool cambiati = nomePrima != acquisitionSettings.getNomeReteHot() ||
                        passwordPrima != acquisitionSettings.getPasswordHot();
  // With the switch on and a new name the calls are off, then on. With the switch on and nothing
  // changed there is only the on call, and with it off only the off call.
  if (hotspotAttivo && cambiati) cockpit->abilitaHotspot(false);
  cockpit->abilitaHotspot(hotspotAttivo);
  aggiornaStato();
}

// Checks just the row whose edit has ended, so riga must still point to it. A refused text is
// replaced by the stored one, so the save that follows writes the old value back and the result
// needs no check by the caller.
bool HotspotPage::confermaTesti() {
  if (riga == kNome && !WifiTexts::isValidHotspotName(nome->getText().toStdString())) {
    TimeoutMessageDialog(
        tr("<P ALIGN=CENTER><font color=#FF0000>ATTENZIONE:</font><br>Nome rete non valido</P>"), this,
        kAvvisoMs, false);
    nome->setValue(QString::fromStdString(acquisitionSettings.getNomeReteHot()));
    return false;
  }
  if (riga == kPassword && !WifiTexts::isValidPassphrase(password->getText().toStdString())) {
    TimeoutMessageDialog(
        tr("<P ALIGN=CENTER><font color=#FF0000>ATTENZIONE:</font><br>La password deve avere<br>da 8 a 63 "
           "caratteri</P>"),
        this, kAvvisoMs, false);
    password->setValue(QString::fromStdString(acquisitionSettings.getPasswordHot()));
    return false;
  }
  return true;
}

void HotspotPage::handleKeyUpShort() {
  if (!modifica) {
    riga = rows->selectAbove(riga);
    return;
  }
  if (riga == kStato) {
    // With two states both short keys do the same. Nothing is switched yet: the choice is applied
    // by savePageData when the edit ends.
    hotspotAttivo = !hotspotAttivo;
    aggiornaStato();
  }
  if (riga == kNome) nome->nextChar();
  if (riga == kPassword) password->nextChar();
}

void HotspotPage::handleKeyDownShort() {
  if (!modifica) {
    riga = rows->selectBelow(riga);
    return;
  }
  if (riga == kStato) {
    hotspotAttivo = !hotspotAttivo;
    aggiornaStato();
  }
  if (riga == kNome) nome->prevChar();
  if (riga == kPassword) password->prevChar();
}

void HotspotPage::handleKeyDownLong() {
  if (modifica) {
    if (riga == kNome) nome->nextPos();
    if (riga == kPassword) password->nextPos();
    return;
  }
  // Set before aggiornaStato and adattaValori, since both read it to decide between the edited and
  // the displayed value.
  modifica = true;
  aggiornaStato();
  rows->setEditing(riga, true);
  if (riga == kNome) nome->startEdit();
  if (riga == kPassword) password->startEdit();
  // Comes after startEdit because the text to measure is now the padded one.
  adattaValori();
}

void HotspotPage::handleKeyUpLong() {
  if (!modifica) {
    savePageData();
    controller->back();
    return;
  }
  // Exceptions must not leave a slot called by Qt's event loop, so they end here with a log line.
  // If endEdit throws, modifica is still true and the row stays in editing.
  try {
    if (riga == kNome) nome->endEdit();
    if (riga == kPassword) password->endEdit();
    // Cleared before the steps below, so that the fonts are fitted to the displayed text and row 0
    // shows the real state again.
    modifica = false;
    rows->setEditing(riga, false);
    confermaTesti();
    adattaValori();
    savePageData();
  } catch (const std::exception&) {
    qDebug("errore salvataggio");
  }
}
