/*
 * Edits the switch of the camera link and starts either a pairing reset or a camera search. The
 * switch decides which action is on offer, search while on and reset while off, and both the
 * caption colours and the cursor's path follow it. Key presses call the cockpit, and the outcome
 * comes back through the public slots, which write the state row. A toggled switch is stored and
 * passed on when the long up key confirms it.
 */
#include "pages/connect/MenuGopro.h"

#include <QDebug>
#include <QLabel>

#include "core/AcquisitionSettings.h"
#include "core/Style.h"
#include "platform/ShellCommand.h"
#include "ui/CockpitAccess.h"
#include "ui/GuiController.h"
#include "ui/PagePattern.h"
#include "ui/PageRows.h"
#include "ui/TimeoutMessageDialog.h"

namespace {

// Row numbers in the order the constructor adds the rows. kNome and kStato only display, so the
// cursor passes over them.
enum Riga { kConnessione, kNome, kResetta, kNuovoPairing, kStato };
constexpr int kSpazioSotto = 160;
constexpr int kAvvisoMs = 5000;
constexpr int kAvvisoResetMs = 6000;

}  // namespace

MenuGopro::MenuGopro(QWidget* parent, GuiController* controller, CockpitAccess* cockpit)
    : Page(tr("Connessione GoPro  "), controller, parent),
      cockpit(cockpit),
      rows(new PageRows(this, layout, font36Bold, 0, kSpazioSotto)) {
  rows->addValueRow(tr("Connessione:"));
  rows->addValueRow(tr("Nome GoPro:"), QStringLiteral("---"));
  rows->addLinkRow(tr("Resetta pairing attuale"));
  rows->addLinkRow(tr("Effettua nuovo pairing"));
  rows->addValueRow(tr("Status:"));
  // Caption and value widths by row: value rows add up to 745, such as 265 + 480, and the two link
  // rows have -1 as their value width.
  const struct {
    int caption, value;
  } larghezze[] = {{500, 245}, {265, 480}, {600, -1}, {600, -1}, {200, 545}};
  for (int r = 0; r <= kStato; ++r)
    PagePattern::setRowWidths(*rows, r, larghezze[r].caption, larghezze[r].value);
  PagePattern::setRowSpacing(*rows, 0);
  // The camera names itself: its name is text, never markup.
  rows->valueLabel(kNome)->setTextFormat(Qt::PlainText);
  rows->setRowCursor(riga);
}

void MenuGopro::loadPageData() {
  qDebug("Menu Gopro:load menu");
  goproAttiva = acquisitionSettings.getGoProActive();
  aggiornaNome();
  aggiornaConnessione(cockpit->isGoproConnessa());
  aggiornaMenu();
}

void MenuGopro::savePageData() {
  acquisitionSettings.setGoProActive(goproAttiva);
  acquisitionSettings.save();
}

void MenuGopro::aggiornaMenu() {
  rows->setValue(kConnessione, goproAttiva ? tr("ATTIVA") : tr("NON ATTIVA"));
  // The action the switch allows is white and the other gray. This is only the look; the short
  // keys apply the same rule to the cursor on their own.
  PagePattern::setTextColour(rows->captionLabel(kNuovoPairing), goproAttiva ? Qt::white : Qt::gray);
  PagePattern::setTextColour(rows->captionLabel(kResetta), goproAttiva ? Qt::gray : Qt::white);
}

void MenuGopro::aggiornaNome() {
  rows->setValue(kNome, QString::fromStdString(acquisitionSettings.getNomeGopro()));
}

void MenuGopro::aggiornaConnessione(bool connesso) {
  rows->setValue(kStato, connesso ? tr("connesso") : tr("non connesso"));
}

void MenuGopro::setConnecting() { rows->setValue(kStato, tr("pairing in corso....")); }

// The outcome of the event goes into the notice only. The state row is read afresh from the
// cockpit, which also replaces a passing text such as the one from setConnecting.
void MenuGopro::avvisoEStato(const QString& testo) {
  TimeoutMessageDialog avviso(testo, this, kAvvisoMs, false);
  aggiornaConnessione(cockpit->isGoproConnessa());
}

void MenuGopro::setPairingFinito(bool riuscito) {
  avvisoEStato(riuscito ? tr("<P ALIGN=CENTER>Pairing completato</P>")
                        : tr("<P ALIGN=CENTER>Pairing Fallito. Eseguire reboot</P>"));
}

void MenuGopro::setScansioneFinita() {
  avvisoEStato(tr("<P ALIGN=CENTER>Nessuna Gopro trovata. Eseguire reboot</P>"));
}

void MenuGopro::erroreScansione() {
  avvisoEStato(tr("<P ALIGN=CENTER>Errore scansione Bluetooth. Eseguire reboot</P>"));
}

void MenuGopro::resettaPairing() {
  cockpit->emettiResetPairing();
  // With -f a missing file is no error, so a reset also goes through when nothing was stored.
  ShellCommand::run("rm -f /home/root/bluetoothPaired.tar");
  aggiornaNome();
  TimeoutMessageDialog avviso(tr("<P ALIGN=CENTER>Pairing attuale rimosso. Riavviare il tevrano.</P>"), this,
                              kAvvisoResetMs, false);
}

void MenuGopro::avviaRicerca() {
  // Written before the search is requested, so that a report arriving during the call can still
  // replace it.
  rows->setValue(kStato, tr("Ricerca GoPro in corso...."));
  cockpit->emettiRicercaGopro();
  aggiornaNome();
}

void MenuGopro::handleKeyUpShort() {
  // Only kConnessione enters edit mode and the cursor cannot move meanwhile, so the row needs no
  // check.
  if (modifica) {
    goproAttiva = !goproAttiva;
    aggiornaMenu();
    return;
  }
  // The switch decides which action row the cursor visits.
  const int azione = goproAttiva ? kNuovoPairing : kResetta;
  if (riga == kConnessione)
    riga = azione;
  else if (riga == kResetta)
    riga = kConnessione;
  else
    riga = goproAttiva ? kConnessione : kResetta;
  rows->setRowCursor(riga);
}

void MenuGopro::handleKeyDownShort() {
  if (modifica) {
    handleKeyUpShort();
    return;
  }
  // With the switch on the cursor alternates between rows 0 and 3, with it off between 0 and 2.
  // The directions differ only when the row does not match the switch: from row 3 with the switch
  // off, up leads to 2 and down to 0.
  if (riga == kConnessione)
    riga = goproAttiva ? kNuovoPairing : kResetta;
  else if (riga == kResetta)
    riga = goproAttiva ? kNuovoPairing : kConnessione;
  else
    riga = kConnessione;
  rows->setRowCursor(riga);
}

void MenuGopro::handleKeyDownLong() {
  if (modifica) return;
  if (riga == kConnessione) {
    modifica = true;
    aggiornaMenu();
    rows->setEditing(kConnessione, true);
  } else if (riga == kResetta) {
    resettaPairing();
  } else {
    avviaRicerca();
  }
}

void MenuGopro::handleKeyUpLong() {
  if (!modifica) {
    controller->back();
    return;
  }
  modifica = false;
  rows->setEditing(kConnessione, false);
  acquisitionSettings.setGoProActive(goproAttiva);
  acquisitionSettings.save();
  // The link follows the switch once the edit is confirmed, not at each toggle.
  cockpit->abilitaGopro(goproAttiva);
}
