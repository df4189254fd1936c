/*
 * Edits the decoding options of one CAN channel on copies held by the page. The constructor only
 * builds the rows; loadPageData picks up the channel chosen in the cockpit, fills the copies and
 * decides which rows can be reached. The short keys browse or, with inModifica set, change a copy
 * through modifica, and savePageData hands the copies back to the settings on leaving.
 */
#include "pages/setup/CanOptionPage.h"

#include <QLabel>
#include <cmath>

#include "can/CanSettings.h"
#include "core/Style.h"
#include "ui/CockpitAccess.h"
#include "ui/EditableAddress.h"
#include "ui/GuiController.h"
#include "ui/PagePattern.h"
#include "ui/PageRows.h"

namespace {

// Row indexes in the order the constructor adds the rows. Mask and division must stay first,
// because a signed channel skips them by starting at kPrimaRigaSegnata.
enum Riga { kMaschera, kDivisione, kByteMultiplex, kValoreMultiplex, kLinea, kUltimaRiga = kLinea };

// The division is kept as an exponent, so this limit is shown as 64.
constexpr int kDivisioneMassima = 6;
// One past the last byte, 7, of a CAN frame; shown as OFF.
constexpr int kNessunMultiplex = 8;
constexpr int kValoreMultiplexMassimo = 255;
constexpr int kPrimaRigaSegnata = kByteMultiplex;
constexpr int kGapBelow = 150;

// 2 to the power of the division, as the decoder divides by it.
QString potenzaDiDue(int esponente) {
  // Above 62 the shift would not fit a qint64, and a negative shift is undefined, so ldexp takes
  // those cases. An exponent of 3 shows 8 by the shift, -1 shows 0.5 by ldexp.
  if (esponente >= 0 && esponente < 63) return QString::number(qint64(1) << esponente);
  return QString::number(std::ldexp(1.0, esponente), 'g', 6);
}

}  // namespace

CanOptionPage::CanOptionPage(QWidget* parent, GuiController* controller, CockpitAccess* cockpit)
    : Page(tr("Opzioni canali can-bus  "), controller, parent), cockpit(cockpit) {
  righe = new PageRows(this, layout, font36Bold, 0, kGapBelow);
  maschera = new EditableAddress(QStringLiteral("1111111111111111"), this);
  PagePattern::setRowWidths(*righe, righe->addRowWithValue(tr("Maschera:"), maschera), 300, 445);
  maschera->setFont(font28Bold);
  struct Linea {
    const char* didascalia;
    int larghezzaDidascalia;
    int larghezzaValore;
  };
  // In the order of Riga after the mask. Each caption and value width add up to 745, as the mask's
  // 300 and 445 do.
  const Linea linee[] = {
      {QT_TR_NOOP("Divisione:"), 400, 345},
      {QT_TR_NOOP("Byte info multiplex:"), 400, 345},
      {QT_TR_NOOP("Valore multiplex"), 500, 245},
      {QT_TR_NOOP("Linea can:"), 500, 245},
  };
  for (const Linea& l : linee) {
    PagePattern::setRowWidths(*righe, righe->addValueRow(tr(l.didascalia), QStringLiteral(" ")),
                              l.larghezzaDidascalia, l.larghezzaValore);
  }
  righe->setRowCursor(0);
}

void CanOptionPage::loadPageData() {
  const int canale = cockpit->getCanaleCanInModifica();
  maschera->setText(QString::fromStdString(canSettings.getMaschera(canale)));
  divisione = canSettings.getDivisione(canale);
  byteMultiplex = canSettings.getByteMultiplex(canale);
  valoreMultiplex = canSettings.getValoreMultiplex(canale);
  lineaCan = canSettings.getLineaCan(canale);
  // Format 0 is the unsigned one; any other value counts as signed.
  const bool segnato = canSettings.getFormato(canale) != 0;
  const QColor colore = segnato ? QColor(Qt::gray) : QColor(Qt::white);
  // The colour is set for both kinds, since the page may have shown a channel of the other kind
  // before.
  for (int r : {kMaschera, kDivisione}) {
    PagePattern::setTextColour(righe->captionLabel(r), colore);
    PagePattern::setTextColour(righe->valueLabel(r), colore);
  }
  primaRiga = segnato ? kPrimaRigaSegnata : kMaschera;
  // The cursor starts again at the first row in reach; the row left from an earlier channel might
  // now be a grey one.
  rigaCorrente = primaRiga;
  righe->setRowCursor(rigaCorrente);
  aggiornaValori();
}

void CanOptionPage::savePageData() {
  // The channel is asked for again here, so it must not change in the cockpit between load and
  // save, or the copies would go to another channel.
  const int canale = cockpit->getCanaleCanInModifica();
  canSettings.setMaschera(canale, maschera->text().toStdString());
  canSettings.setDivisione(canale, divisione);
  canSettings.setByteMultiplex(canale, byteMultiplex);
  canSettings.setValoreMultiplex(canale, valoreMultiplex);
  canSettings.setLineaCan(canale, lineaCan);
  canSettings.salva();
}

// The mask is not refreshed here because its field holds its own text.
void CanOptionPage::aggiornaValori() {
  righe->setValue(kDivisione, potenzaDiDue(divisione));
  righe->setValue(kByteMultiplex,
                  byteMultiplex == kNessunMultiplex ? QStringLiteral("OFF") : QString::number(byteMultiplex));
  righe->setValue(kValoreMultiplex, QString::number(valoreMultiplex));
  righe->setValue(kLinea, QString::number(lineaCan));
}

// Applies one key press to the copy behind the current row; the settings are not touched until
// savePageData.
void CanOptionPage::modifica(bool su) {
  switch (rigaCorrente) {
    case kMaschera:
      if (su) {
        maschera->nextChar();
      } else {
        maschera->prevChar();
      }
      break;
    case kDivisione:
      divisione =
          su ? PagePattern::increased(divisione, kDivisioneMassima) : PagePattern::decreased(divisione, 0);
      break;
    case kByteMultiplex:
      byteMultiplex = su ? PagePattern::increased(byteMultiplex, kNessunMultiplex)
                         : PagePattern::decreased(byteMultiplex, 0);
      break;
    case kValoreMultiplex:
      valoreMultiplex = su ? PagePattern::increased(valoreMultiplex, kValoreMultiplexMassimo)
                           : PagePattern::decreased(valoreMultiplex, 0);
      break;
    case kLinea:
      // With two buses there is nothing to step through: UP picks 2 and DN picks 1.
      lineaCan = su ? 2 : 1;
      break;
    default:
      break;
  }
  aggiornaValori();
}

void CanOptionPage::handleKeyUpShort() {
  if (inModifica) {
    modifica(true);
    return;
  }
  // Wraps within the rows in reach: on a signed channel UP goes from row 2 to row 4.
  rigaCorrente = rigaCorrente == primaRiga ? kUltimaRiga : rigaCorrente - 1;
  righe->setRowCursor(rigaCorrente);
}

void CanOptionPage::handleKeyDownShort() {
  if (inModifica) {
    modifica(false);
    return;
  }
  rigaCorrente = rigaCorrente == kUltimaRiga ? primaRiga : rigaCorrente + 1;
  righe->setRowCursor(rigaCorrente);
}

void CanOptionPage::handleKeyDownLong() {
  if (inModifica) {
    // While editing, a further long DN moves to the next character of the mask; the other rows
    // have no text cursor.
    if (rigaCorrente == kMaschera) maschera->nextPos();
    return;
  }
  inModifica = true;
  aggiornaValori();
  PagePattern::setTextColour(righe->valueLabel(rigaCorrente), Qt::yellow);
  if (rigaCorrente == kMaschera) maschera->startEdit();
}

void CanOptionPage::handleKeyUpLong() {
  if (!inModifica) {
    savePageData();
    controller->back();
    return;
  }
  // Ends the mask's own edit too; the first long UP only does this, and a second one saves and
  // leaves.
  if (rigaCorrente == kMaschera) maschera->endEdit();
  inModifica = false;
  // White is right for whichever row was edited, as a grey row cannot be entered.
  PagePattern::setTextColour(righe->valueLabel(rigaCorrente), Qt::white);
}
