/*
 * Swaps one of the circuits in use for one from a second library kept in its own file, and can
 * replace that library from the USB key. The short keys have three meanings: moving between rows,
 * changing the value of the row being edited, or answering an open confirmation, which is tested
 * first. The lists attivi and inLibreria are copies that the two indices point into, so they have
 * to be read again when the libraries behind them change. ridisegna() turns lists and indices into
 * the text of the rows.
 */
#include "pages/laps/LibreriaPage.h"

#include <QDebug>
#include <QDialog>
#include <QVBoxLayout>
#include <exception>
#include <stdexcept>

#include "acquisition/UsbKeyMount.h"
#include "core/Paths.h"
#include "core/Style.h"
#include "pages/laps/LapPages.h"
#include "ui/CockpitAccess.h"
#include "ui/GuiController.h"
#include "ui/PagePattern.h"
#include "ui/PageRows.h"
#include "ui/TimeoutMessageDialog.h"
#include "ui/UsbKeyNotice.h"
#include "ui/WarningText.h"

namespace {

// Row numbers, in the order in which the constructor adds the rows.
enum Riga { kDaModificare, kAttuale, kNuovo, kNumero, kImporta };
constexpr int kGapAbove = 10;
constexpr int kCaptionWidth = 550;
constexpr int kNameCaptionWidth = 332;
constexpr int kNameValueWidth = 408;
constexpr int kValueWidth = 185;
constexpr int kNoticeMs = 2000;

// The rows the cursor stops on, top to bottom.
int sopra(int riga) { return riga == kDaModificare ? kImporta : riga == kImporta ? kNuovo : kDaModificare; }
// The cursor goes round kDaModificare, kNuovo, kImporta and back to the first; kAttuale and
// kNumero only show values and are passed over. sopra() runs the same round backwards, so the two
// have to change together.
int sotto(int riga) { return riga == kDaModificare ? kNuovo : riga == kNuovo ? kImporta : kDaModificare; }

QString nomeDi(const Track& t) { return QString::fromStdString(t.getName()) + QStringLiteral("  "); }

}  // namespace

LibreriaPage::LibreriaPage(QWidget* parent, GuiController* controller, CockpitAccess* cockpit)
    : Page(tr("Gestione Libreria  "), controller, parent),
      cockpit(cockpit),
      rows(new PageRows(this, layout, font36Bold, kGapAbove, 0)) {
  PagePattern::setRowWidths(*rows, rows->addValueRow(tr("Circuito da modificare:")), kCaptionWidth,
                            kValueWidth);
  PagePattern::setRowWidths(*rows, rows->addValueRow(tr("Circuito attuale:")), kNameCaptionWidth,
                            kNameValueWidth);
  PagePattern::setRowWidths(*rows, rows->addValueRow(tr("Nuovo circuito:")), kNameCaptionWidth,
                            kNameValueWidth);
  PagePattern::setRowWidths(*rows, rows->addValueRow(tr("Numero circuiti in libreria:")), kCaptionWidth,
                            kValueWidth);
  rows->addLinkRow(tr("Importa nuova libreria da USB"));
  layout->addStretch();
  try {
    libreria = TrackManager(PATH_LIBRERIA.str());
  } catch (const std::exception& e) {
    qDebug("%s", e.what());
    // If loading throws, the page still opens with an empty library: the count row shows 0 and the
    // only choice is "Non modificato".
    libreria = TrackManager();
  }
  inLibreria = libreria.getTracks();
  if (const TrackManager* circuiti = cockpit->getTrackManager()) attivi = circuiti->getTracks();
  rows->setRowCursor(currentRow);
  ridisegna();
}

// Reads again only the circuits in use; the second library, the indices and the edit state stay as
// they are.
void LibreriaPage::loadPageData() {
  const TrackManager* circuiti = cockpit->getTrackManager();
  attivi = circuiti != nullptr ? circuiti->getTracks() : std::vector<Track>();
  ridisegna();
}

void LibreriaPage::ridisegna() {
  rows->setValue(kDaModificare, QString::asprintf("%4d  ", indiceCircuito + 1));
  // The name is looked up only when attivi holds exactly kCircuiti entries, which covers an index
  // running from 0 to kCircuiti - 1. With any other count the row stays blank.
  rows->setValue(kAttuale, listaCompleta() ? nomeDi(attivi[static_cast<std::size_t>(indiceCircuito)])
                                           : QStringLiteral("   "));
  // The choice counts from 1 because 0 stands for "no change": choice 3 shows inLibreria[2].
  rows->setValue(kNuovo, sceltaLibreria == 0
                             ? tr("Non modificato") + QStringLiteral("  ")
                             : nomeDi(inLibreria[static_cast<std::size_t>(sceltaLibreria - 1)]));
  rows->setValue(kNumero, QString::asprintf("%4d  ", static_cast<int>(inLibreria.size())));
}

// The pointer is also the state: while it is not null the keys answer the question, so it has to
// be cleared for them to work on the rows again.
void LibreriaPage::chiudiConferma() {
  if (conferma != nullptr) conferma->hide();
  conferma = nullptr;
}

void LibreriaPage::handleKeyUpShort() {
  if (conferma != nullptr) {
    chiudiConferma();
    // Up refuses the swap: the choice is dropped and the circuits in use stay untouched.
    sceltaLibreria = 0;
  } else if (!inModifica) {
    currentRow = sopra(currentRow);
    rows->setRowCursor(currentRow);
  } else if (currentRow == kDaModificare) {
    if (listaCompleta()) indiceCircuito = PagePattern::increased(indiceCircuito, kCircuiti - 1);
    // A replacement chosen for one circuit does not carry over when another one is picked.
    sceltaLibreria = 0;
  } else {
    // The upper limit is the size, not the size less one, because 0 is taken by "no change": 30
    // circuits give the choices 0 to 30.
    sceltaLibreria = PagePattern::increased(sceltaLibreria, static_cast<int>(inLibreria.size()));
  }
  ridisegna();
}

void LibreriaPage::handleKeyDownShort() {
  if (conferma != nullptr) {
    chiudiConferma();
    // Runs before the choice is cleared, since it reads sceltaLibreria to find the new circuit.
    sostituisciCircuito();
    sceltaLibreria = 0;
  } else if (!inModifica) {
    currentRow = sotto(currentRow);
    rows->setRowCursor(currentRow);
  } else if (currentRow == kDaModificare) {
    if (listaCompleta()) indiceCircuito = PagePattern::decreased(indiceCircuito, 0);
    sceltaLibreria = 0;
  } else {
    sceltaLibreria = PagePattern::decreased(sceltaLibreria, 0);
  }
  ridisegna();
}

void LibreriaPage::handleKeyDownLong() {
  // Does nothing while a question is open or a row is already being edited; a long up press ends
  // the editing.
  if (conferma != nullptr || inModifica) return;
  if (currentRow == kImporta) {
    importaLibreria();
    ridisegna();
    return;
  }
  inModifica = true;
  rows->setEditing(currentRow, true);
}

void LibreriaPage::handleKeyUpLong() {
  if (conferma != nullptr) return;
  if (!inModifica) {
    controller->back();
    return;
  }
  inModifica = false;
  rows->setEditing(currentRow, false);
  // Leaving the edit asks for confirmation only on the new-circuit row, with a choice made and at
  // least 20 circuits in use. Nothing is replaced here: that waits for the short down key.
  if (attivi.size() >= static_cast<std::size_t>(kCircuiti) && currentRow == kNuovo && sceltaLibreria != 0) {
    conferma = PagePattern::showConfirmation(
        this, conferma,
        tr("<P ALIGN=CENTER><br> Sostituzione circuito <br> Tutti i dati del vecchio circuito verranno "
           "cancelati<br><br>   Premere DN per confermare   <br>UP per annullare<br></P>"));
  }
}

void LibreriaPage::sostituisciCircuito() {
  // The current circuit may be the one about to be removed, so it is unloaded before the library
  // changes. This comes ahead of the checks, so a swap refused below has unloaded it too.
  cockpit->scaricaCircuito();
  TrackManager* circuiti = cockpit->getTrackManager();
  if (circuiti == nullptr || sceltaLibreria < 1) return;
  const Track nuovo = libreria.getTrackAt(sceltaLibreria - 1);
  qDebug("nome new=%s", nuovo.getName().c_str());
  qDebug(nuovo.hasMap() ? "mappa new valida" : "mappa new NON valida");
  if (static_cast<std::size_t>(indiceCircuito) >= attivi.size()) return;
  // The circuit the page shows: the library may have been replaced since.
  const Track vecchio = attivi[static_cast<std::size_t>(indiceCircuito)];
  const Track gemello = circuiti->getTrack(nuovo);
  qDebug("nome verifica=%s", gemello.getName().c_str());
  // A circuit is known by its name, so a new one whose name is already in use is refused: adding
  // it would put that name in the library twice.
  if (gemello.getName() == nuovo.getName()) return;
  qDebug("nome vecchio=%s", vecchio.getName().c_str());
  if (!circuiti->contains(vecchio)) {
    // Taking a circuit in without one going would make the library one larger.
    qDebug("LibreriaPage: %s non piu' nella libreria, nessuna sostituzione", vecchio.getName().c_str());
    attivi = circuiti->getTracks();
    return;
  }
  circuiti->removeTrack(vecchio);
  circuiti->addTrack(nuovo);
  LapPages::salvaLibreria(*circuiti);
  attivi = circuiti->getTracks();
}

void LibreriaPage::importaLibreria() {
  if (montaChiavettaConAvviso(this) != 0) return;
  // Starts as the failure text; it is replaced only once a library with at least one circuit has
  // been read.
  QString testo = warningText(tr("File non valido"));
  TrackManager caricata;
  try {
    caricata = TrackManager(PATH_USB_LIBRERIA.str());
  } catch (const std::exception& e) {
    qDebug("%s", e.what());
    caricata = TrackManager();
  }
  if (caricata.getTrackCount() != 0) {
    // The store changes only with its file: a library that cannot be saved
    // would be gone at the next start.
    try {
      caricata.saveToFile(PATH_LIBRERIA.str());
      libreria = caricata;
      testo = tr("<P ALIGN=CENTER>Circuiti importati correttamente.</P>");
    } catch (const std::runtime_error& e) {
      qDebug("%s", e.what());
      testo = warningText(tr("Importazione non riuscita<br>%1").arg(QStringLiteral("libreria.txt")));
    }
  }
  TimeoutMessageDialog(testo, this, kNoticeMs, false);
  if (UsbKeyMount::smonta() != 0) qDebug("Errore smontaggio USB");
  inLibreria = libreria.getTracks();
  // An old choice could point past the end of the new list: choice 12 has no entry in a library of
  // 5.
  sceltaLibreria = 0;
}
