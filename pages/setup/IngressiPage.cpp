/*
 * Keeps a working copy of the inputs' settings in arrays, shows one speed input and one analog
 * input at a time, and writes the whole copy back when an edit ends. loadPageData fills the
 * arrays, aggiorna draws the entries that velocita and analogico select, and the key handlers
 * consult stato to decide whether a press moves the cursor, changes a value or answers the wheel
 * prompt. fineModifica closes an edit: it redraws, then calls savePageData, which stores the copy
 * before it contacts the board.
 */
#include "pages/setup/IngressiPage.h"

#include <QDebug>
#include <QDialog>
#include <QLabel>
#include <QPixmap>

#include "acquisition/I2C.h"
#include "core/Style.h"
#include "pages/setup/SetupNotices.h"
#include "pages/setup/SetupNumbers.h"
#include "ui/EditableLabel.h"
#include "ui/EditableNumericLabel.h"
#include "ui/GuiController.h"
#include "ui/PagePattern.h"
#include "ui/PageRows.h"
#include "ui/TimeoutMessageDialog.h"
#include "vehicle/ConversionSettings.h"

namespace {

// The values are row indices in righe, so they must follow the order in which the constructor adds
// the rows: kNome is 6 because six value rows go in before it.
enum Riga {
  kVelocita,
  kImpulsi,
  kPignone,
  kCorona,
  kCirconferenza,
  kAnalogico,
  kNome,
  kMinimo,
  kMassimo,
  kTipo,
  kUltimaRiga = kTipo,
};

constexpr int kGapAbove = 0;
constexpr int kGapBelow = 0;
constexpr int kLarghezzaDidascalia = 470;
constexpr int kLarghezzaValore = 275;
constexpr int kMassimoImpulsi = 100;
constexpr int kMassimoDenti = 100;
constexpr int kMinimaCirconferenza = 1500;
constexpr int kMassimaCirconferenza = 2500;
constexpr int kIngressiConTipo = 10;
constexpr int kUltimoTipo = 3;
constexpr int kImpulsiConfermati = 5;
constexpr int kAvvisoMs = 1500;
// The Motec models, whose board takes the zero points of inputs 2 and 3.
constexpr unsigned kMotecM800 = 37;
constexpr unsigned kMotecAuto = 46;

const char* const kCursoreGiallo = ":gui/res/triangolinoGiallo.png";

QString numero(float v) { return QStringLiteral("%1").arg(double(v)); }

// These two rows hold no setting of their own but pick which input the others show; they are
// yellow at rest and white while edited, the reverse of the other rows.
bool selettore(int riga) { return riga == kVelocita || riga == kAnalogico; }

}  // namespace

// loadPageData comes last because it writes into rows and labels that must exist by then. The page
// starts on the first wheel input and analog input 1, the initial values of velocita and
// analogico.
IngressiPage::IngressiPage(QWidget* parent, GuiController* controller, I2C* i2c)
    : Page(tr("Settaggi ingressi "), controller, parent),
      i2c(i2c),
      righe(new PageRows(this, layout, font26Bold, kGapAbove, kGapBelow)),
      nome(new EditableLabel(QStringLiteral(" "), this)),
      minimo(new EditableNumericLabel(QStringLiteral(" "), this)),
      massimo(new EditableNumericLabel(QStringLiteral(" "), this)) {
  const char* const didascalie[] = {QT_TR_NOOP("Ingresso digitale:"),     QT_TR_NOOP("  Numero impulsi:"),
                                    QT_TR_NOOP("  Denti pignone:"),       QT_TR_NOOP("  Denti corona:"),
                                    QT_TR_NOOP("  Circonferenza in mm:"), QT_TR_NOOP("Ingresso analogico:")};
  for (const char* d : didascalie) righe->addValueRow(tr(d), QStringLiteral(" "));
  righe->addRowWithValue(tr("  Nome:"), nome);
  righe->addRowWithValue(tr("  Valore minimo:"), minimo);
  righe->addRowWithValue(tr("  Valore massimo:"), massimo);
  righe->addValueRow(tr("  Tipo sensore:"), QStringLiteral(" "));
  for (int r = 0; r <= kUltimaRiga; ++r)
    PagePattern::setRowWidths(*righe, r, kLarghezzaDidascalia, kLarghezzaValore);
  for (int r : {kVelocita, kAnalogico}) {
    PagePattern::setTextColour(righe->captionLabel(r), Qt::yellow);
    PagePattern::setTextColour(righe->valueLabel(r), Qt::yellow);
  }
  PagePattern::setBackground(this, ":gui/res/sfondoOpzioni.png");
  mostraCursore();
  loadPageData();
}

void IngressiPage::loadPageData() {
  // impulsi holds the engine at 0 and the wheels at 1 and 2, while the wheel arrays start at 0
  // with the first wheel; that is why the rest of the page indexes them with velocita - 1.
  impulsi[0] = int(conversionSettings.leggiMotoreImpu());
  impulsi[1] = int(conversionSettings.leggiVeloc1Impu());
  impulsi[2] = int(conversionSettings.leggiVeloc2Impu());
  pignone[0] = int(conversionSettings.leggiVeloc1Pign());
  pignone[1] = int(conversionSettings.leggiVeloc2Pign());
  corona[0] = int(conversionSettings.leggiVeloc1Coro());
  corona[1] = int(conversionSettings.leggiVeloc2Coro());
  circonferenza[0] = SetupNumbers::truncated(conversionSettings.leggiVeloc1Circ());
  circonferenza[1] = SetupNumbers::truncated(conversionSettings.leggiVeloc2Circ());
  // Inputs count from 1 in canaleAnalogico but from 0 in the arrays and in getPSensor: input 10
  // sits at index 9.
  for (int n = 1; n <= kAnalogici; ++n) {
    const DatiCanaleAnalogico dati = conversionSettings.canaleAnalogico(n);
    nomi[n - 1] = QString::fromStdString(dati.nome);
    minimi[n - 1] = numero(dati.minimo);
    massimi[n - 1] = numero(dati.massimo);
    // Only inputs 1..10 have a stored sensor type.
    tipi[n - 1] = n <= kIngressiConTipo ? conversionSettings.getPSensor(n - 1) : 0;
  }
  aggiorna();
}

// Writes back all inputs, whichever row was edited. The board is contacted only once the file is
// written, so a failed save shows its own notice and sends nothing.
void IngressiPage::savePageData() {
  conversionSettings.setVeloc1Impu(unsigned(impulsi[1]));
  conversionSettings.setVeloc2Impu(unsigned(impulsi[2]));
  conversionSettings.setMotoreImpu(unsigned(impulsi[0]));
  conversionSettings.setVeloc1Pign(unsigned(pignone[0]));
  conversionSettings.setVeloc1Coro(unsigned(corona[0]));
  conversionSettings.setVeloc1Circ(float(circonferenza[0]));
  conversionSettings.setVeloc2Pign(unsigned(pignone[1]));
  conversionSettings.setVeloc2Coro(unsigned(corona[1]));
  conversionSettings.setVeloc2Circ(float(circonferenza[1]));
  for (int n = 1; n <= kAnalogici; ++n) {
    DatiCanaleAnalogico dati;
    dati.nome = nomi[n - 1].toStdString();
    dati.minimo = SetupNumbers::toFloat(minimi[n - 1]);
    dati.massimo = SetupNumbers::toFloat(massimi[n - 1]);
    conversionSettings.setCanaleAnalogico(n, dati);
    if (n <= kIngressiConTipo) conversionSettings.setPSensor(n - 1, tipi[n - 1]);
  }
  if (!conversionSettings.salva()) {
    SetupNotices::salvataggioFallito(this);
    return;
  }
  bool ricevuto = i2c->inviaImpulsi();
  const unsigned modello = conversionSettings.getTipoMoto();
  // inviaZeroAnalogici stands first in the && so that it runs even when the pulse counts did not
  // get through; either failure leaves ricevuto false and a single notice covers both.
  if (modello == kMotecM800 || modello == kMotecAuto) ricevuto = i2c->inviaZeroAnalogici() && ricevuto;
  if (!ricevuto) SetupNotices::schedaNonRaggiungibile(this);
}

// Redraws the rows from the arrays after each change. It does more than draw: with a sensor table
// selected it also overwrites the scale texts of the input shown.
void IngressiPage::aggiorna() {
  const QString nomiVelocita[] = {tr("RPM"), tr("VEL1"), tr("VEL2")};
  righe->setValue(kVelocita, nomiVelocita[velocita]);
  if (motore()) {
    // Blank rows keep the page's layout while the engine input has no wheel.
    righe->setCaption(kPignone, QString(24, QLatin1Char(' ')));
    righe->setCaption(kCorona, QString(26, QLatin1Char(' ')));
    righe->setCaption(kCirconferenza, QString(15, QLatin1Char(' ')));
    for (int r : {kPignone, kCorona, kCirconferenza}) righe->setValue(r, QStringLiteral(" "));
  } else {
    const int ruota = velocita - 1;
    righe->setCaption(kPignone, tr("  Denti pignone:"));
    righe->setCaption(kCorona, tr("  Denti corona:"));
    righe->setCaption(kCirconferenza, tr("  Circonferenza in mm:"));
    righe->setValue(kPignone, QString::asprintf("%2d", pignone[ruota]));
    righe->setValue(kCorona, QString::asprintf("%2d", corona[ruota]));
    righe->setValue(kCirconferenza, QString::asprintf("%2d", circonferenza[ruota]));
  }
  const int n = impulsi[velocita];
  righe->setValue(kImpulsi, n == 0 ? QStringLiteral("0.5") : QString::asprintf("%2d", n));
  // Inputs 1 to 8 show their number, 9 to 12 show as EXT-1 to EXT-4.
  righe->setValue(kAnalogico, analogico <= 8 ? QString::asprintf("%2d", analogico)
                                             : QStringLiteral("EXT-%1").arg(analogico - 8));
  const int i = analogico - 1;
  const int tipo = tipi[i];
  if (tipo >= 1 && tipo <= kUltimoTipo) {
    // A sensor table gives the scale: its extremes, stored by the next save.
    minimi[i] = numero(conversionSettings.minimoTabellaSensore(tipo));
    massimi[i] = numero(conversionSettings.massimoTabellaSensore(tipo));
  }
  const bool modificaNome = stato == 1 && rigaCorrente == kNome;
  const bool modificaMinimo = stato == 1 && rigaCorrente == kMinimo;
  const bool modificaMassimo = stato == 1 && rigaCorrente == kMassimo;
  // The label being edited keeps its edit cursor.
  if (!modificaNome) nome->setText(nomi[i]);
  if (!modificaMinimo) minimo->setText(minimi[i]);
  if (!modificaMassimo) massimo->setText(massimi[i]);
  const QString nomiTipo[] = {tr("lineare"), tr("parametrico A"), tr("parametrico B"), tr("parametrico C")};
  righe->setValue(kTipo, tipo >= 0 && tipo <= kUltimoTipo ? nomiTipo[tipo] : nomiTipo[0]);
  // Grey marks a scale the rider cannot edit: with a type other than 0 the cursor skips the
  // minimum and maximum rows.
  const QColor scala = tipo != 0 ? QColor(Qt::gray) : QColor(Qt::white);
  if (!modificaMinimo) PagePattern::setTextColour(minimo, scala);
  if (!modificaMassimo) PagePattern::setTextColour(massimo, scala);
}

void IngressiPage::mostraCursore() {
  righe->setRowCursor(rigaCorrente);
  if (selettore(rigaCorrente)) righe->cursorLabel(rigaCorrente)->setPixmap(QPixmap(kCursoreGiallo));
}

// Applies one step to the selected row and redraws. ruota is -1 while the engine input is shown,
// so the three wheel rows must test motore() before they use it as an index.
void IngressiPage::modifica(bool su) {
  const int ruota = velocita - 1;
  const int i = analogico - 1;
  switch (rigaCorrente) {
    case kVelocita:
      // Adding 2 modulo 3 steps back by one without going negative: from 0 it gives 2.
      velocita = su ? (velocita + 1) % 3 : (velocita + 2) % 3;
      break;
    case kImpulsi: {
      int& n = impulsi[velocita];
      // Only the engine input takes half a pulse per turn, shown 0.5.
      n = su ? PagePattern::increased(n, kMassimoImpulsi) : PagePattern::decreased(n, motore() ? 0 : 1);
      break;
    }
    case kPignone:
      if (!motore())
        pignone[ruota] = su ? PagePattern::increased(pignone[ruota], kMassimoDenti)
                            : PagePattern::decreased(pignone[ruota], 1);
      break;
    case kCorona:
      if (!motore())
        corona[ruota] = su ? PagePattern::increased(corona[ruota], kMassimoDenti)
                           : PagePattern::decreased(corona[ruota], 1);
      break;
    case kCirconferenza:
      if (!motore())
        circonferenza[ruota] = su ? PagePattern::increased(circonferenza[ruota], kMassimaCirconferenza)
                                  : PagePattern::decreased(circonferenza[ruota], kMinimaCirconferenza);
      break;
    case kAnalogico:
      // Wraps within 1 to 12: up from 12 gives 12 % 12 + 1 = 1, down from 1 gives (1 + 12 - 2) %
      // 12 + 1 = 12.
      analogico = su ? analogico % kAnalogici + 1 : (analogico + kAnalogici - 2) % kAnalogici + 1;
      break;
    case kNome:
      if (su) {
        nome->nextChar();
      } else {
        nome->prevChar();
      }
      // The array follows the label at each step, since the one label serves all twelve inputs in
      // turn.
      nomi[i] = nome->getText();
      break;
    case kMinimo:
      if (su) {
        minimo->nextChar();
      } else {
        minimo->prevChar();
      }
      minimi[i] = minimo->getText();
      break;
    case kMassimo:
      if (su) {
        massimo->nextChar();
      } else {
        massimo->prevChar();
      }
      massimi[i] = massimo->getText();
      break;
    case kTipo:
      // Going back to type 0 leaves the last table's extremes in minimi and massimi, where they
      // become the starting point for a typed scale.
      tipi[i] = su ? PagePattern::increased(tipi[i], kUltimoTipo) : PagePattern::decreased(tipi[i], 0);
      break;
    default:
      break;
  }
  aggiorna();
}

void IngressiPage::handleKeyUpShort() {
  if (stato == 2) {
    confermaGiriRuota(false);
    return;
  }
  if (stato == 1) {
    modifica(true);
    return;
  }
  rigaCorrente = rigaCorrente == 0 ? kUltimaRiga : rigaCorrente - 1;
  // Rows that do not apply are jumped over. Coming up from the sensor type, a type other than 0
  // leads straight to the name; coming up from the analog selector with the engine shown leads
  // straight to the pulses.
  if (rigaCorrente == kMassimo && tipi[analogico - 1] != 0) rigaCorrente = kNome;
  if (rigaCorrente == kCirconferenza && motore()) rigaCorrente = kImpulsi;
  mostraCursore();
}

void IngressiPage::handleKeyDownShort() {
  if (stato == 2) {
    confermaGiriRuota(true);
    return;
  }
  if (stato == 1) {
    modifica(false);
    return;
  }
  // The same jumps downwards. They must match those of handleKeyUpShort, or the cursor could stop
  // in one direction on a row that the other passes over.
  if (rigaCorrente == kNome && tipi[analogico - 1] != 0) {
    rigaCorrente = kTipo;
  } else if (rigaCorrente == kImpulsi && motore()) {
    rigaCorrente = kAnalogico;
  } else {
    rigaCorrente = rigaCorrente == kUltimaRiga ? 0 : rigaCorrente + 1;
  }
  mostraCursore();
}

// Starts an edit when browsing. During one, it moves the text rows on to their next position and
// has no effect on the others; the prompt takes only short presses.
void IngressiPage::handleKeyDownLong() {
  if (stato == 2) return;
  if (stato == 1) {
    if (rigaCorrente == kNome) nome->nextPos();
    if (rigaCorrente == kMinimo) minimo->nextPos();
    if (rigaCorrente == kMassimo) massimo->nextPos();
    return;
  }
  stato = 1;
  PagePattern::setTextColour(righe->valueLabel(rigaCorrente),
                             selettore(rigaCorrente) ? Qt::white : Qt::yellow);
  if (rigaCorrente == kNome) nome->startEdit();
  if (rigaCorrente == kMinimo) minimo->startEdit();
  if (rigaCorrente == kMassimo) massimo->startEdit();
}

void IngressiPage::handleKeyUpLong() {
  if (stato == 2) return;
  if (stato == 0) {
    rigaCorrente = 0;
    mostraCursore();
    controller->back();
    return;
  }
  fineModifica();
}

void IngressiPage::fineModifica() {
  const int i = analogico - 1;
  // The editor ends before the save, so that what is stored is the finished
  // text, without the blanks of the edit.
  if (rigaCorrente == kNome) {
    nome->endEdit();
    nomi[i] = nome->getText();
  }
  if (rigaCorrente == kMinimo) {
    minimo->endEdit();
    minimi[i] = minimo->getText();
  }
  if (rigaCorrente == kMassimo) {
    massimo->endEdit();
    massimi[i] = massimo->getText();
  }
  // Must be 0 before aggiorna runs, or the row just edited would still count as being edited and
  // miss the redraw. aggiorna in turn comes before the save, so that a newly chosen sensor type is
  // stored with its table's scale.
  stato = 0;
  PagePattern::setTextColour(righe->valueLabel(rigaCorrente),
                             selettore(rigaCorrente) ? Qt::yellow : Qt::white);
  aggiorna();
  savePageData();
  // Only the first wheel input with a count of 0 asks for the wheel turns. The save has already
  // happened; state 2 hands the next short press to confermaGiriRuota.
  if (rigaCorrente == kImpulsi && velocita == 1 && impulsi[1] == 0) {
    stato = 2;
    avvisoRuota = PagePattern::showConfirmation(
        this, avvisoRuota,
        tr("<P ALIGN=CENTER>Fare due giri completi della ruota posteriore <br>senza mai tornare "
           "indietro.<br>Premere DN per confermare UP per annullare</P>"));
  }
}

// Reached only in state 2, which fineModifica enters as it shows the prompt, so avvisoRuota is set
// by then. DN makes the count 5, UP makes it 1.
void IngressiPage::confermaGiriRuota(bool confermato) {
  avvisoRuota->hide();
  if (confermato) {
    TimeoutMessageDialog(tr("<P ALIGN=CENTER>Impulsi configurati</P>"), this, kAvvisoMs, true);
    if (avvisoRuota->isVisible()) qDebug("Finestra visibile");
  }
  // The count lives in the page until the next edit is saved.
  impulsi[1] = confermato ? kImpulsiConfermati : 1;
  stato = 0;
  aggiorna();
  mostraCursore();
}
