/*
 * Shows and switches two board functions, offers a clear command and lets the user browse the
 * decoded error codes. The two flags come from the conversion settings, while the error words come
 * from the cockpit at construction and from aggiornaValori afterwards. Key presses change the
 * flags or the position in the error list, and aggiornaPagina redraws both. Closing an edit and
 * leaving the page each store the flags and send them to the board.
 */
#include "pages/vehicles/ducati/DucatiPage.h"

#include <QDebug>
#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

#include "acquisition/I2C.h"
#include "core/Style.h"
#include "ui/CockpitAccess.h"
#include "ui/GuiController.h"
#include "ui/PagePattern.h"
#include "ui/PageRows.h"
#include "ui/TimeoutMessageDialog.h"
#include "vehicle/ConversionSettings.h"

namespace {

constexpr int kGapAbove = 5;
constexpr int kGapText = 35;
constexpr int kGapBelow = 80;
constexpr int kCaptionWidth = 500;
constexpr int kValueWidth = 245;
constexpr int kLinkWidth = 400;
constexpr int kTextWidth = 800;
constexpr int kTextPixels = 45;
constexpr int kAttesaMs = 10000;
constexpr int kOkMs = 2000;

QFrame* spazio(QWidget* pagina, int altezza) {
  auto* f = new QFrame(pagina);
  f->setFrameShape(QFrame::NoFrame);
  f->setFixedSize(PageRows::kFrameWidth, altezza);
  return f;
}

}  // namespace

// Builds the rows in the order of Riga, since its enumerators are used as row numbers. The two
// flags keep their false defaults here; loadPageData has to run before savePageData, or false
// would be stored for both.
DucatiPage::DucatiPage(QWidget* parent, GuiController* controller, CockpitAccess* cockpit,
                       const QString& titolo, I2C* i2c)
    : Page(titolo, controller, parent),
      cockpit(cockpit),
      i2c(i2c),
      rows(new PageRows(this, layout, font36Bold, kGapAbove, kGapText)),
      testo(new QLabel(this)) {
  qDebug("costruttore");
  PagePattern::setBackground(this, QStringLiteral(":gui/res/sfondoDucati.png"));
  PagePattern::setRowWidths(*rows, rows->addValueRow(QStringLiteral("DDA"), tr("NON ATTIVA")), kCaptionWidth,
                            kValueWidth);
  PagePattern::setRowWidths(*rows, rows->addValueRow(QStringLiteral("DQS"), tr("NON ATTIVA")), kCaptionWidth,
                            kValueWidth);
  PagePattern::setRowWidths(*rows, rows->addLinkRow(tr("Cancella DDA")), kLinkWidth);
  PagePattern::setRowWidths(*rows, rows->addValueRow(tr("Codici errore:"), QStringLiteral("0")),
                            kCaptionWidth, kValueWidth);
  PagePattern::setTextColour(rows->captionLabel(kErrori), Qt::yellow);
  PagePattern::setTextColour(rows->valueLabel(kErrori), Qt::yellow);
  QFont carattere(QStringLiteral("Bitstream Vera Sans"));
  carattere.setPixelSize(kTextPixels);
  carattere.setBold(true);
  testo->setFont(carattere);
  testo->setFixedWidth(kTextWidth);
  testo->setAlignment(Qt::AlignCenter);
  layout->addWidget(testo);
  layout->addWidget(spazio(this, kGapBelow));
  rows->setRowCursor(kDda);
  // Starts from the words the cockpit already holds, so codes can be shown before the first call
  // of aggiornaValori.
  parole = cockpit->getErroriDucati();
  decodificaErrori();
  errori.mostraUltimo();
  aggiornaPagina();
  qDebug("fine costruttore");
}

// Replaces the error words but leaves the two flags alone, so an edit in progress survives new
// data. Decoding comes before the index is limited, because the new words may hold fewer codes
// than the old ones.
void DucatiPage::aggiornaValori(const Parole& nuove) {
  parole = nuove;
  decodificaErrori();
  errori.limitaIndice();
  aggiornaPagina();
}

void DucatiPage::loadPageData() {
  ddaAttiva = conversionSettings.isDdaAttiva();
  dqsAttiva = conversionSettings.isDqsAttiva();
  decodificaErrori();
  errori.mostraUltimo();
  aggiornaPagina();
}

void DucatiPage::savePageData() {
  conversionSettings.setDdaAttiva(ddaAttiva);
  conversionSettings.setDqsAttiva(dqsAttiva);
  // The settings are updated and written before the send, which is given no values from the page.
  conversionSettings.salva();
  i2c->inviaParametri1198F3();
}

void DucatiPage::decodificaErrori() {
  // Only the low byte of each word carries codes.
  errori.decodifica(parole.data(), int(parole.size()));
}

// Codes without a text of their own, such as 3, fall back to the generic text of ErrorList.
QString DucatiPage::testoErrore(int codice) const {
  switch (codice) {
    case 1:
      return tr("Errore TPS scollegato");
    case 2:
      return tr("Errore TPS in corto");
    case 5:
      return tr("Errore sensore acqua");
    case 12:
      return tr("Errore bobina orizzontale");
    case 14:
      return tr("Errore bobina verticale");
    case 28:
      return tr("Errore ventole");
    case 37:
      return tr("Errore pick up");
    case 41:
      return tr("Errore motore minimo");
    case 58:
      return tr("Errore Traction");
    default:
      return ErrorList::codiceDebug(codice);
  }
}

void DucatiPage::aggiornaPagina() {
  rows->setValue(kDda, ddaAttiva ? tr("ATTIVA") : tr("NON ATTIVA"));
  rows->setValue(kDqs, dqsAttiva ? tr("ATTIVA") : tr("NON ATTIVA"));
  rows->setValue(kErrori, errori.contatore());
  // The lambda captures the page because testoErrore is a non-static member.
  testo->setText(errori.testo([this](int codice) { return testoErrore(codice); }));
}

void DucatiPage::evidenzia(int r, bool acceso) {
  if (r == kDda || r == kDqs) rows->setEditing(r, acceso);
  // The counter is yellow at rest and white while browsed.
  if (r == kErrori) PagePattern::setTextColour(rows->valueLabel(kErrori), acceso ? Qt::white : Qt::yellow);
}

// With two states, up and down both toggle a flag; the two keys differ just in the direction they
// move the selection or browse the errors.
void DucatiPage::handleKeyUpShort() {
  if (!inModifica) {
    rigaSelezionata = rows->selectAbove(rigaSelezionata);
    return;
  }
  if (rigaSelezionata == kDda) ddaAttiva = !ddaAttiva;
  if (rigaSelezionata == kDqs) dqsAttiva = !dqsAttiva;
  if (rigaSelezionata == kErrori) errori.avanti();
  aggiornaPagina();
}

void DucatiPage::handleKeyDownShort() {
  if (!inModifica) {
    rigaSelezionata = rows->selectBelow(rigaSelezionata);
    return;
  }
  if (rigaSelezionata == kDda) ddaAttiva = !ddaAttiva;
  if (rigaSelezionata == kDqs) dqsAttiva = !dqsAttiva;
  if (rigaSelezionata == kErrori) errori.indietro();
  aggiornaPagina();
}

void DucatiPage::handleKeyDownLong() {
  if (inModifica) return;
  // The clear row acts at once and never enters editing, so no closing press is needed after it.
  if (rigaSelezionata == kCancella) {
    cancellaDda();
    return;
  }
  // With no codes there is nothing to browse, so the row stays closed.
  if (rigaSelezionata == kErrori && errori.conteggio() == 0) return;
  inModifica = true;
  aggiornaPagina();
  evidenzia(rigaSelezionata, true);
}

// Closing the error row also passes through savePageData, so the flags are stored and sent even
// when just the codes were browsed.
void DucatiPage::handleKeyUpLong() {
  if (!inModifica) {
    savePageData();
    controller->back();
    return;
  }
  inModifica = false;
  evidenzia(rigaSelezionata, false);
  savePageData();
}

// Sends the command first, then goes through two messages, with 10000 ms for the wait and 2000 ms
// for the confirmation. Each dialog is local to its loop pass and is destroyed before the next one
// is built. No result of the send is read here: the second text follows by order alone.
void DucatiPage::cancellaDda() {
  i2c->inviaParametriDefault();
  for (const auto& [testoAvviso, ms] :
       {std::pair{tr("<P ALIGN=CENTER><br>         Wait..       <br></P>"), kAttesaMs},
        std::pair{tr("<P ALIGN=CENTER><br>          Ok          <br></P>"), kOkMs}}) {
    TimeoutMessageDialog avviso(testoAvviso, this, ms, false);
    if (avviso.isVisible()) qDebug("Finestra visibile");
  }
}
