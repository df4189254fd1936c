/*
 * Deletes the current circuit's times, in full or in part, after a confirmation. inConferma gives
 * the keys their meaning: DN long asks for confirmation, then DN short runs cancella for the
 * selected row and UP short calls it off. cancella changes the track library first, then gives the
 * cockpit a fresh copy of the circuit, and writes the library to file last.
 */
#include "pages/laps/CancellaPage.h"

#include <QDebug>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <stdexcept>

#include "core/Paths.h"
#include "core/Style.h"
#include "gps/Track.h"
#include "gps/TrackManager.h"
#include "pages/laps/LapPages.h"
#include "ui/CockpitAccess.h"
#include "ui/GuiController.h"
#include "ui/PagePattern.h"
#include "ui/PageRows.h"
#include "ui/TimeoutMessageDialog.h"

namespace {

// Row indexes in caption order; cancella chooses what to delete by them, so a reordered caption
// would delete the wrong times.
enum Riga { kSoloBest, kSoloElenco, kSoloIdeal, kTutti };
constexpr int kNoticeMs = 1500;
constexpr int kGapAbove = 10;

const char* const kAiuto =
    QT_TRANSLATE_NOOP("CancellaPage", "Premere Dn a lungo per selezionare, Up a lungo per uscire");

}  // namespace

CancellaPage::CancellaPage(QWidget* parent, GuiController* controller, CockpitAccess* cockpit)
    : Page(tr("Cancella "), controller, parent),
      cockpit(cockpit),
      rows(new PageRows(this, layout, font36Bold, kGapAbove, 0)) {
  for (const char* caption : {QT_TR_NOOP("Solo Best"), QT_TR_NOOP("Solo elenco tempi"),
                              QT_TR_NOOP("Solo Ideal"), QT_TR_NOOP("Tutti i tempi")})
    rows->addLinkRow(tr(caption));
  layout->addStretch();
  auto* riga = new QHBoxLayout;
  auto* spazio = new QFrame(this);
  spazio->setFrameShape(QFrame::NoFrame);
  spazio->setFixedSize(130, 15);
  riga->addWidget(spazio);
  avviso = new QLabel(this);
  riga->addWidget(avviso);
  conferma = new QLabel(tr("Premere DN  per confermare,    <br> UP per ANNULLARE"), this);
  conferma->setFont(font20BoldItalic);
  conferma->setAlignment(Qt::AlignCenter);
  riga->addWidget(conferma);
  riga->addStretch();
  layout->addLayout(riga);
  aiuto = addHint(tr(kAiuto));
  rows->setRowCursor(currentRow);
  // Sets the starting state. It must come after aiuto, avviso and conferma are created, since it
  // changes all three.
  mostraConferma(false);
  PagePattern::setBackground(this, ":gui/res/sfondoTrash.png");
}

// The only place that changes inConferma, which keeps the flag in step with the hint, the warning
// picture and the question.
void CancellaPage::mostraConferma(bool si) {
  inConferma = si;
  aiuto->setText(si ? QStringLiteral("  ") : tr(kAiuto));
  avviso->setPixmap(QPixmap(si ? ":gui/res/warning.png" : ":gui/res/warning_vuoto.png"));
  conferma->setVisible(si);
}

void CancellaPage::handleKeyUpShort() {
  if (inConferma)
    mostraConferma(false);
  else
    currentRow = rows->selectAbove(currentRow);
}

void CancellaPage::handleKeyDownShort() {
  if (inConferma) {
    // currentRow is still the row the question was asked for, because the cursor does not move
    // while inConferma is set.
    cancella();
    mostraConferma(false);
  } else {
    currentRow = rows->selectBelow(currentRow);
  }
}

void CancellaPage::handleKeyDownLong() {
  if (!inConferma) mostraConferma(true);
}

void CancellaPage::handleKeyUpLong() {
  // Ignored while the question is open; it has to be answered with a short key first.
  if (!inConferma) controller->back();
}

void CancellaPage::cancella() {
  // Assumes success; the branches below replace the text when there is no circuit or an exception
  // arrives.
  QString testo = tr("<P ALIGN=CENTER>Cancellazione eseguita</P>");
  TrackManager* libreria = cockpit->getTrackManager();
  // A circuit the library does not hold has no times there to delete.
  const Track* corrente = LapPages::circuitoDellaLibreria(*cockpit);
  if (corrente == nullptr || libreria == nullptr) {
    testo = tr("<P ALIGN=CENTER>Nessun circuito caricato</P>");
  } else {
    try {
      // A copy, so the calls below keep naming the same circuit whatever they do to the object
      // behind the pointer.
      const Track circuito = *corrente;
      switch (currentRow) {
        case kSoloBest:
          libreria->resetBestTimes(circuito);
          break;
        case kSoloElenco:
          libreria->clearSessions(circuito);
          break;
        case kSoloIdeal:
          libreria->resetIdealTimes(circuito);
          break;
        // Stands for kTutti, the one row without a case of its own.
        default:
          libreria->resetAllTimes(circuito);
          break;
      }
      // A fresh copy also after the list of laps: the copy in use would put
      // its old top speed back into the library with the next lap.
      cockpit->setTrackCorrente(libreria->getTrack(circuito));
      // Deleting only the best or the ideal times skips the lap count.
      if (currentRow == kSoloElenco || currentRow == kTutti) cockpit->aggiornaNumeroGiriCircuito();
      // Reached only if the steps above did not throw. After an exception the file keeps its old
      // content, though the library in memory may already have changed.
      libreria->saveToFile(PATH_CIRCUITI.str());
    } catch (const std::runtime_error& e) {
      testo = tr("Errore");
      qWarning("errore salvataggio trackmanager");
      qDebug("%s", e.what());
    }
  }
  TimeoutMessageDialog(testo, this, kNoticeMs, true);
}
