/*
 * Edits the suspension clicks as signed offsets from a centre and sends them to the board whenever
 * an edit ends. loadPageData turns the stored numbers into offsets and fits the rows to the
 * motorcycle type; savePageData turns them back, stores them and then sends them. Whether the
 * suspension is active decides which fork rows count: the single adjustment or the compression and
 * extension pair. aggiornaPagina and both cursor handlers follow that same choice and must stay in
 * agreement.
 */
#include "pages/vehicles/bmw/Hp4Page.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>
#include <stdexcept>

#include "acquisition/I2C.h"
#include "core/Style.h"
#include "ui/CockpitAccess.h"
#include "ui/GuiController.h"
#include "ui/PageId.h"
#include "ui/PagePattern.h"
#include "ui/PageRows.h"
#include "ui/TimeoutMessageDialog.h"
#include "vehicle/ConversionSettings.h"

namespace {

constexpr int kGapAbove = 5;
// Stored clicks are the shown ones plus 7: a stored 9 shows as 2, a stored 7 as 0 and a stored 0
// as -7.
constexpr int kClicCentrale = 7;
constexpr int kCalibrazioneMs = 6000;
constexpr int kEsitoMs = 2000;
constexpr unsigned kHp4 = 19;

QString clic(int v) { return QString::asprintf("%d   ", v); }
const QString kNonInUso = QStringLiteral("---   ");

}  // namespace

Hp4Page::Hp4Page(QWidget* parent, GuiController* controller, CockpitAccess* cockpit, I2C* i2c)
    : Page(tr("Settaggio DDC  "), controller, parent),
      cockpit(cockpit),
      i2c(i2c),
      rows(new PageRows(this, layout, font36Bold, kGapAbove, 0)) {
  // The order of the table is the order of the rows on the page, so it has to match the row enum.
  // QT_TR_NOOP only marks the texts for translation; tr looks them up in the loop below.
  const struct {
    const char* nome;
    bool valore;
    int larghezza;
    int larghezzaValore;
  } righe[] = {
      {QT_TR_NOOP("Compressione Mono:"), true, 500, 245},
      {QT_TR_NOOP("Estensione mono:"), true, 400, 345},
      {QT_TR_NOOP("Regolazione forcella:"), true, 585, 160},
      {QT_TR_NOOP("Compressione forcella:"), true, 545, 200},
      {QT_TR_NOOP("Estensione forcella:"), true, 545, 200},
      {QT_TR_NOOP("Calibrazione"), false, 545, -1},
      {QT_TR_NOOP("User Map"), false, 545, -1},
  };
  for (const auto& r : righe) {
    const int indice = r.valore ? rows->addValueRow(tr(r.nome)) : rows->addLinkRow(tr(r.nome));
    PagePattern::setRowWidths(*rows, indice, r.larghezza, r.larghezzaValore);
  }
  auto* rigaLogo = new QHBoxLayout;
  rigaLogo->setAlignment(Qt::AlignRight);
  auto* logo = new QLabel(this);
  logo->setPixmap(QPixmap(QStringLiteral(":gui/res/HP4logo.png")));
  rigaLogo->addWidget(logo);
  layout->addLayout(rigaLogo);
  addHint(tr("Premere Dn a lungo per selezionare, Up a lungo per uscire"));
  // The value rows are still without clicks here; loadPageData fills them in and decides whether
  // the user map row is visible.
  setCursor(kCompressioneMono);
  qDebug("creo pagina HP4");
}

void Hp4Page::loadPageData() {
  estensioneMono = int(conversionSettings.leggiRebRear()) - kClicCentrale;
  compressioneMono = int(conversionSettings.leggiComRear()) - kClicCentrale;
  estensioneForcella = int(conversionSettings.leggiRebFront()) - kClicCentrale;
  compressioneForcella = int(conversionSettings.leggiComFront()) - kClicCentrale;
  forcella = int(conversionSettings.leggiFront()) - kClicCentrale;
  // Closes an edit left open from an earlier visit. It has to come before the cursor is reset
  // below, because the highlight to remove is on the old rigaSelezionata.
  if (inModifica) evidenzia(rigaSelezionata, false);
  inModifica = false;
  // The user map row exists on the 2015 and 2018 models only.
  const bool userMap = conversionSettings.getTipoMoto() != kHp4;
  // The cursor handlers wrap at this row, so a hidden user map row cannot be selected.
  rigaMassima = userMap ? kUserMap : kCalibrazione;
  rows->cursorLabel(kUserMap)->setVisible(userMap);
  rows->captionLabel(kUserMap)->setVisible(userMap);
  aggiornaPagina();
  rigaSelezionata = kCompressioneMono;
  setCursor(rigaSelezionata);
}

// Adding the centre undoes the subtraction in loadPageData; an offset below -7 would wrap to a
// huge unsigned number. The settings are stored before the send, so they are kept even if the send
// throws.
void Hp4Page::savePageData() {
  conversionSettings.setRebRear(unsigned(estensioneMono + kClicCentrale));
  conversionSettings.setComRear(unsigned(compressioneMono + kClicCentrale));
  conversionSettings.setRebFront(unsigned(estensioneForcella + kClicCentrale));
  conversionSettings.setComFront(unsigned(compressioneForcella + kClicCentrale));
  conversionSettings.setFront(unsigned(forcella + kClicCentrale));
  conversionSettings.salva();
  i2c->inviaSospensioni(0);
}

// Returns a reference so that the key handlers can write the new clicks straight back. Any row not
// listed yields compressioneMono, which is why the callers first check that the row is a value
// row.
int& Hp4Page::valore(int riga) {
  switch (riga) {
    case kEstensioneMono:
      return estensioneMono;
    case kForcella:
      return forcella;
    case kCompressioneForcella:
      return compressioneForcella;
    case kEstensioneForcella:
      return estensioneForcella;
    default:
      return compressioneMono;
  }
}

// The fork rows out of use show dashes instead of their clicks, but their members keep the values
// and are saved with the rest.
void Hp4Page::aggiornaPagina() {
  const bool attive = conversionSettings.getSospensioniAttive();
  rows->setValue(kCompressioneMono, clic(compressioneMono));
  rows->setValue(kEstensioneMono, clic(estensioneMono));
  rows->setValue(kForcella, attive ? kNonInUso : clic(forcella));
  rows->setValue(kCompressioneForcella, attive ? clic(compressioneForcella) : kNonInUso);
  rows->setValue(kEstensioneForcella, attive ? clic(estensioneForcella) : kNonInUso);
}

void Hp4Page::evidenzia(int riga, bool acceso) {
  if (riga <= kEstensioneForcella) rows->setEditing(riga, acceso);
}

void Hp4Page::setCursor(int riga) { rows->setRowCursor(riga); }

void Hp4Page::handleKeyUpShort() {
  if (inModifica) {
    if (rigaSelezionata <= kEstensioneForcella)
      valore(rigaSelezionata) = PagePattern::increased(valore(rigaSelezionata), kClicMassimo);
    aggiornaPagina();
    return;
  }
  // Moves first, wrapping from the top row to rigaMassima, and then corrects the landing if that
  // fork row is not in use.
  rigaSelezionata = rigaSelezionata == 0 ? rigaMassima : rigaSelezionata - 1;
  const bool attive = conversionSettings.getSospensioniAttive();
  // Going up from kCalibrazione lands on kEstensioneForcella; with the suspension inactive both
  // rows of the pair are passed over in one step, to kForcella.
  if (!attive && (rigaSelezionata == kCompressioneForcella || rigaSelezionata == kEstensioneForcella))
    rigaSelezionata = kForcella;
  // With the suspension active, going up from kCompressioneForcella passes over the single
  // adjustment to kEstensioneMono.
  if (attive && rigaSelezionata == kForcella) rigaSelezionata = kEstensioneMono;
  setCursor(rigaSelezionata);
}

void Hp4Page::handleKeyDownShort() {
  if (inModifica) {
    if (rigaSelezionata <= kEstensioneForcella)
      valore(rigaSelezionata) = PagePattern::decreased(valore(rigaSelezionata), -kClicMassimo);
    aggiornaPagina();
    return;
  }
  rigaSelezionata = rigaSelezionata >= rigaMassima ? 0 : rigaSelezionata + 1;
  const bool attive = conversionSettings.getSospensioniAttive();
  // Jumping from the first row of the pair to kCalibrazione skips the second one too, so
  // kEstensioneForcella needs no test of its own in this direction.
  if (!attive && rigaSelezionata == kCompressioneForcella) rigaSelezionata = kCalibrazione;
  if (attive && rigaSelezionata == kForcella) rigaSelezionata = kCompressioneForcella;
  setCursor(rigaSelezionata);
}

void Hp4Page::handleKeyDownLong() {
  if (inModifica) return;
  if (rigaSelezionata == kCalibrazione) {
    calibrazione();
    return;
  }
  if (rigaSelezionata == kUserMap) {
    controller->goToPage(PageId::kUserBmwPage);
    return;
  }
  // Only value rows reach this point; the calibration and user map rows act at once and never
  // enter editing.
  inModifica = true;
  aggiornaPagina();
  evidenzia(rigaSelezionata, true);
}

void Hp4Page::handleKeyUpLong() {
  if (!inModifica) {
    controller->back();
    return;
  }
  // Ending an edit is what saves and sends. Leaving the page with a further long up does neither,
  // as nothing is pending by then.
  inModifica = false;
  evidenzia(rigaSelezionata, false);
  // Only std::runtime_error is absorbed; any other exception passes through, with the edit already
  // closed on screen.
  try {
    savePageData();
  } catch (const std::runtime_error&) {
    // The board link reports its own failures; the clicks stay as edited.
  }
}

// The order matters: the reset is requested first, the 6 s message follows, and the flag is read
// last because it has to tell the outcome of this request.
void Hp4Page::calibrazione() {
  cockpit->azzeraSospensioniHp4();
  TimeoutMessageDialog(tr("<P ALIGN=CENTER><br> Calibrazione in corso... <br></P>"), this, kCalibrazioneMs,
                       false);
  // The HP4 reports a finished calibration with its bit; the 2015 and 2018
  // models with its absence.
  const bool bit = cockpit->getFlagHp4();
  const bool completata = conversionSettings.getTipoMoto() == kHp4 ? bit : !bit;
  // A named object, unlike the message above, because isVisible is asked of it afterwards; it
  // lasts until the method returns.
  TimeoutMessageDialog esito(completata ? tr("<P ALIGN=CENTER><br> Calibrazione completata <br></P>")
                                        : tr("<P ALIGN=CENTER><br> Errore calbrazione <br></P>"),
                             this, kEsitoMs, false);
  if (esito.isVisible()) qDebug("Finestra visibile");
}
