/*
 * Runs three USB-key operations from a three-row menu: writing the circuits out, reading them back
 * and writing the lap-times report. Short presses move the cursor, a long down press starts the
 * operation of the current row, and a long up press leaves. An operation that passes its first
 * checks marks its row as busy, mounts the key, does its file work, then restores the row and
 * unmounts the key. The saved caption is shared by the three, so marking and restoring must come
 * in pairs, with the cursor still on the same row.
 */
#include "pages/laps/EsportaImportaPage.h"

#include <QDebug>
#include <QFileInfo>
#include <QLabel>
#include <QVBoxLayout>
#include <exception>
#include <vector>

#include "acquisition/UsbKeyMount.h"
#include "core/Date.h"
#include "core/Paths.h"
#include "core/Style.h"
#include "gps/CircuitExport.h"
#include "gps/Track.h"
#include "gps/TrackManager.h"
#include "pages/laps/KeyCircuitMerge.h"
#include "pages/laps/LapPages.h"
#include "platform/AtomicFile.h"
#include "ui/CockpitAccess.h"
#include "ui/GuiController.h"
#include "ui/PagePattern.h"
#include "ui/PageRows.h"
#include "ui/TimeoutMessageDialog.h"
#include "ui/UsbKeyNotice.h"
#include "ui/WarningText.h"

namespace {

// The values are row numbers: they follow the order in which the constructor adds the captions,
// and the first and last also limit the cursor. A row added or moved has to change in both places.
enum Riga { kEsportaCircuiti, kImportaCircuiti, kEsportaTempi };
constexpr int kRowSpacing = 5;
constexpr int kCaptionWidth = 650;
constexpr int kGapAbove = 10;
constexpr int kGapBelow = 200;
constexpr int kDoneMs = 2000;
constexpr int kFailedMs = 3000;

std::string nomeFile(const std::string& percorso) {
  return QFileInfo(QString::fromStdString(percorso)).fileName().toStdString();
}

// Joins the bare file name and the text for the error number, so that the result can fill the %1
// of a failure notice without the whole path.
std::string motivo(const std::string& percorso, int errore) {
  return nomeFile(percorso) + ": " + UsbKeyMount::motivoErrore(errore);
}

}  // namespace

EsportaImportaPage::EsportaImportaPage(QWidget* parent, GuiController* controller, CockpitAccess* cockpit)
    : Page(tr("Esporta/Importa "), controller, parent),
      rows(new PageRows(this, layout, font36Bold, kGapAbove, kGapBelow)),
      cockpit(cockpit) {
  // QT_TR_NOOP only marks the literals for the translation tools; the lookup happens in
  // tr(caption) at run time. A plain literal here would not be collected, because tr() is given a
  // variable.
  for (const char* caption : {QT_TR_NOOP("Esporta circuiti su USB"), QT_TR_NOOP("Importa circuiti da USB"),
                              QT_TR_NOOP("Esporta tempi su USB")})
    PagePattern::setRowWidths(*rows, rows->addLinkRow(tr(caption)), kCaptionWidth);
  PagePattern::setRowSpacing(*rows, kRowSpacing);
  addHint(tr("Premere Dn a lungo per selezionare, Up a lungo per uscire"));
  setCursor(currentRow);
  PagePattern::setBackground(this, ":gui/res/sfondoCrono.png");
}

void EsportaImportaPage::setCursor(int riga) { rows->setRowCursor(riga); }

void EsportaImportaPage::handleKeyUpShort() {
  currentRow = PagePattern::rowAbove(currentRow, kEsportaCircuiti, kEsportaTempi);
  setCursor(currentRow);
}

void EsportaImportaPage::handleKeyDownShort() {
  currentRow = PagePattern::rowBelow(currentRow, kEsportaCircuiti, kEsportaTempi);
  setCursor(currentRow);
}

void EsportaImportaPage::handleKeyDownLong() {
  switch (currentRow) {
    case kEsportaCircuiti:
      esportaCircuiti();
      break;
    case kImportaCircuiti:
      importaCircuiti();
      break;
    // Takes the third row, kEsportaTempi.
    default:
      esportaTempi();
      break;
  }
}

void EsportaImportaPage::handleKeyUpLong() { controller->back(); }

void EsportaImportaPage::segnaLavoro(const QString& testo) {
  QLabel* caption = rows->captionLabel(currentRow);
  // Saved before the overwrite. A second call without ripristinaRiga() in between would save the
  // busy text as if it were the caption.
  testoSalvato = caption->text();
  caption->setText(testo);
  PagePattern::setTextColour(caption, Qt::yellow);
}

// Acts on currentRow, not on a remembered row, so the cursor must not have moved since
// segnaLavoro(). The colour is not saved: it goes back to white.
void EsportaImportaPage::ripristinaRiga() {
  QLabel* caption = rows->captionLabel(currentRow);
  caption->setText(testoSalvato);
  PagePattern::setTextColour(caption, Qt::white);
}

// An empty errore means success and shows only fatto; any other text is logged and takes the place
// of %1 in fallito. A caller that has only a failure to tell can therefore pass an empty fatto, as
// importaCircuiti() does.
void EsportaImportaPage::esito(const QString& fatto, const QString& fallito, const std::string& errore) {
  if (errore.empty()) {
    TimeoutMessageDialog(fatto, this, kDoneMs, false);
    return;
  }
  // The text goes through "%s" because a percent sign in a file name would otherwise be read as a
  // format.
  qDebug("%s", errore.c_str());
  TimeoutMessageDialog(warningText(fallito.arg(QString::fromStdString(errore))), this, kFailedMs, false);
}

void EsportaImportaPage::esportaCircuiti() {
  const TrackManager* libreria = cockpit->getTrackManager();
  if (libreria == nullptr) {
    cockpit->mostraAvvioInCorso();
    return;
  }
  segnaLavoro(tr("Esportazione in corso..."));
  // A non-zero result ends the operation before any file is touched and without an unmount; only
  // the row has to be put back.
  if (montaChiavettaConAvviso(this) != 0) {
    ripristinaRiga();
    return;
  }
  std::string errore;
  try {
    int e = 0;
    const std::string linee = PATH_USB_CIRCUITI_KASPEN.str();
    const std::string copia = PATH_USB_CIRCUITI_INOUT.str();
    // The steps stop at the first failure, so errore names the file that caused it. If the second
    // or third step fails, the line file already written stays on the key, yet the whole export is
    // told as failed.
    if (!libreria->exportTracks(linee, e)) {
      errore = motivo(linee, e);
    } else if (!QFileInfo::exists(PATH_CIRCUITI.qstr())) {
      errore = nomeFile(PATH_CIRCUITI.str()) + ": file mancante";
    } else if (!copyFileAtomically(PATH_CIRCUITI.str(), copia, e)) {
      errore = motivo(copia, e);
    }
  } catch (const std::exception&) {
    ripristinaRiga();
    smontaChiavettaConLog(true);
    return;
  }
  ripristinaRiga();
  esito(tr("<P ALIGN=CENTER>Circuiti esportati correttamente.</P>"), tr("Esportazione non riuscita<br>%1"),
        errore);
  smontaChiavettaConLog(true);
}

void EsportaImportaPage::importaCircuiti() {
  TrackManager* libreria = cockpit->getTrackManager();
  if (libreria == nullptr) {
    cockpit->mostraAvvioInCorso();
    return;
  }
  segnaLavoro(tr("Importazione in corso..."));
  if (montaChiavettaConAvviso(this) != 0) {
    ripristinaRiga();
    return;
  }
  TrackManager nuova;
  try {
    nuova = TrackManager(PATH_USB_CIRCUITI_INOUT.str());
  } catch (const std::exception& e) {
    qDebug("%s", e.what());
    // An unreadable file becomes an empty library, which the count check below refuses: one notice
    // serves both a file that cannot be read and one with the wrong number of circuits.
    nuova = TrackManager();
  }
  const std::vector<Track> importati = nuova.getTracks();
  // Exactly 20 circuits are accepted: a file with 19 or 21 is refused before the library in use is
  // touched.
  if (importati.size() != kCircuiti) {
    TimeoutMessageDialog(warningText(tr("File non valido")), this, kFailedMs, false);
    ripristinaRiga();
    smontaChiavettaConLog(true);
    return;
  }
  // The merge changes nuova and only reads the library in use, so a failed save below leaves the
  // circuits in memory as they were.
  unisciDallaChiavetta(nuova, *libreria);
  // Written first: a library that cannot be saved does not replace the one in use.
  if (!LapPages::salvaLibreria(nuova)) {
    ripristinaRiga();
    esito(QString(), tr("Importazione non riuscita<br>%1"), nomeFile(PATH_CIRCUITI.str()) + ": non salvato");
    smontaChiavettaConLog(true);
    return;
  }
  // The library object stays: whoever holds it goes on with the new contents.
  *libreria = nuova;
  // Unloaded before the notice, whose event loop goes on timing laps: the
  // old circuit must not be written back into the new library.
  cockpit->scaricaCircuito();
  ripristinaRiga();
  TimeoutMessageDialog(tr("<P ALIGN=CENTER>Circuiti importati correttamente.</P>"), this, kDoneMs, false);
  smontaChiavettaConLog(true);
}

void EsportaImportaPage::esportaTempi() {
  const TrackManager* libreria = cockpit->getTrackManager();
  // Checked before the key is mounted, since the report is about the current circuit and there is
  // nothing to write without one.
  if (!LapPages::circuitoCaricato(*cockpit) || libreria == nullptr) {
    TimeoutMessageDialog(tr("<P ALIGN=CENTER>Nessun circuito selezionato</P>"), this, kDoneMs, false);
    return;
  }
  segnaLavoro(tr("Esportazione in corso..."));
  if (montaChiavettaConAvviso(this) != 0) {
    ripristinaRiga();
    return;
  }
  std::string errore;
  try {
    const Track circuito = *cockpit->getTrackCorrente();
    int e = 0;
    // The path is worked out only on failure, to name the file in the notice.
    if (!libreria->exportLapTimes(circuito, e)) errore = motivo(percorsoTempi(circuito, Date()), e);
  } catch (const std::exception&) {
    ripristinaRiga();
    smontaChiavettaConLog(true);
    return;
  }
  ripristinaRiga();
  esito(tr("<P ALIGN=CENTER>Tempi esportati correttamente.</P>"), tr("Esportazione non riuscita<br>%1"),
        errore);
  smontaChiavettaConLog(true);
}
