/*
 * Shows the current circuit and edits its name, trace and timing lines through a small state
 * machine driven by four keys. In kScelta short keys move the cursor and long DN opens the row; in
 * kModifica short keys change the value and long UP applies it; the other three modes wait for
 * short DN to confirm or short UP to cancel. Edits to lines and trace are made on a copy of the
 * circuit, which is then saved. Key handlers that act on the circuit first call circuitoCambiato,
 * so that nothing pending reaches a circuit other than the one shown.
 */
#include "pages/laps/DettagliPage.h"

#include <QDebug>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/Style.h"
#include "gps/Track.h"
#include "gps/TrackManager.h"
#include "pages/laps/LapPages.h"
#include "pages/laps/TraceProjection.h"
#include "ui/CockpitAccess.h"
#include "ui/EditableLabel.h"
#include "ui/GuiController.h"
#include "ui/PageId.h"
#include "ui/PagePattern.h"
#include "ui/PageRows.h"
#include "ui/TimeoutMessageDialog.h"

namespace {

// The selectable rows, top to bottom; the statistics lines above the first
// have no cursor.
enum Riga { kRigaMappa = 1, kRigaNome, kRigaTraguardo, kRigaSplit1, kRigaSplit2, kRigaSplit3 };
// The cursor moves between these two limits, so a row added at either end of Riga has to be
// reflected here.
constexpr int kPrimaRiga = kRigaMappa;
constexpr int kUltimaRiga = kRigaSplit3;
// Rows of the statistics block before "Rimuovi mappa".
constexpr int kStatistiche = 4;
constexpr int kRigaGiri = 0;
constexpr int kRigaBest = 1;
constexpr int kRigaIdeal = 2;
constexpr int kRigaVelocita = 3;
// Room for caption and value together beside the picture: a caption of 313 leaves 132 for its
// value, one of 265 leaves 180.
constexpr int kStatWidth = 445;
constexpr int kLineCaptionWidth = 465;
constexpr int kLineValueWidth = 280;
constexpr int kFrameWidth = 780;
constexpr int kFrameHeight = 10;
constexpr int kDoneMs = 1500;
constexpr int kNoFixMs = 4000;

// Indexed by the option value of the finish line, so the order must follow Opzione.
const char* const kTestiTraguardo[] = {
    QT_TRANSLATE_NOOP("DettagliPage", "Assente"), QT_TRANSLATE_NOOP("DettagliPage", "Modifica"),
    QT_TRANSLATE_NOOP("DettagliPage", "Mappa"), QT_TRANSLATE_NOOP("DettagliPage", "Auto"),
    QT_TRANSLATE_NOOP("DettagliPage", "Presente")};
// Indexed by the option value of a split. From index 3 on it differs from the finish list: splits
// have no "Auto", so "Presente" is 3 and the dashes are 4.
const char* const kTestiSplit[] = {
    QT_TRANSLATE_NOOP("DettagliPage", "Assente"), QT_TRANSLATE_NOOP("DettagliPage", "Modifica"),
    QT_TRANSLATE_NOOP("DettagliPage", "Mappa"), QT_TRANSLATE_NOOP("DettagliPage", "Presente"), "--------"};
// Indexed by line: 0 finish, 1 to 3 the splits.
const char* const kBoxGps[] = {
    QT_TRANSLATE_NOOP("DettagliPage",
                      "<P ALIGN=CENTER>TRAGUARDO<br> Premere DN per fissare le  <br>coordinate "
                      "correnti,<br>UP per annullare</P>"),
    QT_TRANSLATE_NOOP("DettagliPage",
                      "<P ALIGN=CENTER>SPLIT1<br> Premere DN per fissare le  <br>coordinate "
                      "correnti,<br>UP per annullare</P>"),
    QT_TRANSLATE_NOOP("DettagliPage",
                      "<P ALIGN=CENTER>SPLIT2<br> Premere DN per fissare le  <br>coordinate "
                      "correnti,<br>UP per annullare</P>"),
    QT_TRANSLATE_NOOP("DettagliPage",
                      "<P ALIGN=CENTER>SPLIT3<br> Premere DN per fissare le  <br>coordinate "
                      "correnti,<br>UP per annullare</P>")};

// PageRows index of a selectable row.
int indice(int riga) { return kStatistiche + riga - kRigaMappa; }
// The line of a line row: 0 finish, 1 to 3 splits.
int lineaDi(int riga) { return riga - kRigaTraguardo; }
// Guards lineaDi, which gives a usable line number, 0 to 3, for these rows alone; the name row
// would give -1.
bool rigaDiLinea(int riga) { return riga >= kRigaTraguardo && riga <= kRigaSplit3; }

QFrame* spazio(QWidget* page) {
  auto* frame = new QFrame(page);
  frame->setFrameShape(QFrame::NoFrame);
  frame->setFixedSize(kFrameWidth, kFrameHeight);
  return frame;
}

}  // namespace

DettagliPage::DettagliPage(QWidget* parent, GuiController* controller, CockpitAccess* cockpit)
    : Page(tr("Dettagli Circuito "), controller, parent),
      cockpit(cockpit),
      nome(new EditableLabel(tr("Circuito"), this)),
      mappa(new QLabel(this)),
      picture(QString::fromLatin1(TraceFrame::kSmall.emptyPicture)) {
  layout->addWidget(spazio(this));
  auto* alto = new QHBoxLayout;
  mappa->setPixmap(picture);
  mappa->setFixedSize(TraceFrame::kSmall.width, TraceFrame::kSmall.height);
  alto->addWidget(mappa, 0, Qt::AlignTop);
  auto* blocco = new QVBoxLayout;
  alto->addLayout(blocco);
  layout->addLayout(alto);

  // Rows are numbered in the order they are added here. Four statistics take 0 to 3, then "Rimuovi
  // mappa" is 4, the name 5, the finish 6 and the splits 7 to 9, which is what indice computes
  // from Riga. Adding or moving a row shifts these numbers.
  rows = new PageRows(this, blocco, font26Bold, 0, 0);
  // Beside the picture each line has 445 pixels for its caption and value.
  const struct {
    const char* caption;
    int width;
  } statistiche[] = {{QT_TR_NOOP("Numero giri percorsi:"), 313},
                     {QT_TR_NOOP("Best Lap:"), 265},
                     {QT_TR_NOOP("Ideal Lap:"), 265},
                     {QT_TR_NOOP("Velocita  massima"), 265}};
  for (const auto& s : statistiche)
    PagePattern::setRowWidths(*rows, rows->addValueRow(tr(s.caption)), s.width, kStatWidth - s.width);
  PagePattern::setRowWidths(*rows, rows->addLinkRow(tr("Rimuovi mappa")), kStatWidth);
  blocco->addStretch();

  // The rows added so far stand beside the picture; from here on they go into the page's own
  // layout, below it.
  rows->continueIn(layout);
  nome->setMaxLength(10);
  PagePattern::setRowWidths(*rows, rows->addRowWithValue(tr("Modifica nome:"), nome), kLineCaptionWidth,
                            kLineValueWidth);
  for (const char* caption :
       {QT_TR_NOOP("Modifica posizione traguardo:"), QT_TR_NOOP("Aggiungi/Modifica split1:"),
        QT_TR_NOOP("Aggiungi/Modifica split2:"), QT_TR_NOOP("Aggiungi/Modifica split3:")})
    PagePattern::setRowWidths(*rows, rows->addValueRow(tr(caption)), kLineCaptionWidth, kLineValueWidth);
  layout->addWidget(spazio(this));
  layout->addStretch();
  // Places the cursor on the first selectable row, which must exist by now.
  rows->setRowCursor(indice(currentRow));
  loadPageData();
}

void DettagliPage::loadPageData() {
  int giri = 0;
  QString best = QStringLiteral("--:--.--");
  QString ideal = best;
  float velocita = 0;
  // Only the library's own circuit is shown: any other has nowhere to go back to.
  const Track* corrente = LapPages::circuitoDellaLibreria(*cockpit);
  if (corrente == nullptr) {
    // Blocks editing: long DN does nothing while this is false, and mostraOpzioni leaves the
    // dashes written below in place.
    abilitata = false;
    mostrato.clear();
    nome->setText(QStringLiteral("-----"));
    for (int k = 0; k < 4; ++k) rows->setValue(indice(kRigaTraguardo + k), QStringLiteral("-----"));
    picture = QPixmap(QString::fromLatin1(TraceFrame::kSmall.emptyPicture));
    mappa->setPixmap(picture);
  } else {
    cockpit->setAutotraguardo(false);
    const Track circuito = *corrente;
    disegnaMappa();
    if (const TrackManager* libreria = cockpit->getTrackManager())
      giri = static_cast<int>(libreria->getLapCount(circuito));
    best = LapPages::tempo(circuito.getBestLap());
    ideal = LapPages::tempo(circuito.getIdealLap());
    velocita = circuito.getMaxSpeed();
    mostrato = circuito.getName();
    nome->setText(QString::fromStdString(circuito.getName()));
    // Options are derived afresh from the stored lines at each load. With a finish and no split 1
    // they become 4, 0, 0, 0, and cascata turns them into 4, 0, 4, 4.
    opzioni[0] = LapPages::presente(circuito.getFinishLine()) ? kPresenteTraguardo : kAssente;
    for (int k = 1; k <= 3; ++k)
      opzioni[k] = LapPages::presente(LapPages::linea(circuito, k)) ? kPresenteSplit : kAssente;
    cascata();
    // Must be set before mostraOpzioni, which returns at once while the page is disabled.
    abilitata = true;
    mostraOpzioni();
  }
  rows->setValue(kRigaGiri, QString::asprintf("%3d", giri));
  rows->setValue(kRigaBest, best);
  rows->setValue(kRigaIdeal, ideal);
  rows->setValue(kRigaVelocita, QString::asprintf(LapPages::inMiglia() ? "%3.1f Mph" : "%3.1f Kmh",
                                                  static_cast<double>(velocita)));
}

void DettagliPage::disegnaMappa() {
  const Track* corrente = cockpit->getTrackCorrente();
  if (corrente == nullptr) return;
  const TraceProjection traccia(*corrente, TraceFrame::kSmall);
  if (traccia.isDrawable()) {
    traccia.draw(picture, [](std::size_t) { return QColor(Qt::white); });
  } else {
    picture = traccia.emptyPicture();
  }
  mappa->setPixmap(picture);
}

// The first missing line decides, and all splits after it become unavailable, even one that has
// coordinates stored. It only ever closes splits: opening one again, after an earlier line is
// created, takes a new load of the options.
void DettagliPage::cascata() {
  if (opzioni[0] == kAssente) {
    opzioni[1] = opzioni[2] = opzioni[3] = kNonDisponibile;
  } else if (opzioni[1] == kAssente) {
    opzioni[2] = opzioni[3] = kNonDisponibile;
  } else if (opzioni[2] == kAssente) {
    opzioni[3] = kNonDisponibile;
  }
}

void DettagliPage::mostraOpzioni() {
  if (!abilitata) return;
  rows->setValue(indice(kRigaTraguardo), tr(kTestiTraguardo[opzioni[0]]));
  for (int k = 1; k <= 3; ++k) rows->setValue(indice(kRigaTraguardo + k), tr(kTestiSplit[opzioni[k]]));
}

const Track* DettagliPage::circuito() const { return LapPages::circuitoMostrato(*cockpit, mostrato); }

// Called at the start of a key's handling; on true the caller must drop the key, because the page
// now shows other data. A disabled page has no circuit to lose and gives false.
bool DettagliPage::circuitoCambiato() {
  if (!abilitata || circuito() != nullptr) return false;
  qDebug("DettagliPage: circuito %s sostituito", mostrato.c_str());
  chiudiBox();
  // Checked before fineModifica, which resets the mode this test depends on.
  if (modo == Modo::kModifica && currentRow == kRigaNome) nome->endEdit();
  fineModifica();
  loadPageData();
  return true;
}

// Also ends the confirmations that grew out of an edit. The cursor moves in kScelta alone, so
// currentRow is still the row that was marked as being edited.
void DettagliPage::fineModifica() {
  modo = Modo::kScelta;
  rows->setEditing(indice(currentRow), false);
}

// The dialog is hidden and its pointer kept, to be passed to the next showConfirmation.
void DettagliPage::chiudiBox() {
  if (box != nullptr) box->hide();
}

void DettagliPage::handleKeyUpShort() {
  if (circuitoCambiato()) return;
  switch (modo) {
    case Modo::kScelta:
      currentRow = PagePattern::rowAbove(currentRow, kPrimaRiga, kUltimaRiga);
      rows->setRowCursor(indice(currentRow));
      break;
    case Modo::kModifica:
      if (currentRow == kRigaNome)
        nome->nextChar();
      else
        modificaOpzione(+1);
      break;
    case Modo::kRimozioneMappa:
      chiudiBox();
      // No row was marked as being edited for this question, so the mode is simply set back.
      modo = Modo::kScelta;
      break;
    case Modo::kConfermaGps:
      chiudiBox();
      // The option still reads "Modifica" at this point; the copy taken when the edit began brings
      // back the previous state.
      opzioni = ricordate;
      mostraOpzioni();
      fineModifica();
      break;
    case Modo::kEliminaTraguardo:
      chiudiBox();
      qDebug("annullata");
      // Restoring the finish option is enough: an edit changes the option of its own row, and the
      // splits have not been touched while the question was open.
      opzioni[0] = ricordate[0];
      mostraOpzioni();
      fineModifica();
      break;
  }
}

void DettagliPage::handleKeyDownShort() {
  if (circuitoCambiato()) return;
  switch (modo) {
    case Modo::kScelta:
      currentRow = PagePattern::rowBelow(currentRow, kPrimaRiga, kUltimaRiga);
      rows->setRowCursor(indice(currentRow));
      break;
    case Modo::kModifica:
      if (currentRow == kRigaNome)
        nome->prevChar();
      else
        modificaOpzione(-1);
      break;
    case Modo::kRimozioneMappa:
      rimuoviMappa();
      chiudiBox();
      modo = Modo::kScelta;
      break;
    case Modo::kConfermaGps:
      chiudiBox();
      // Uses currentRow to know which line to set, and ends by loading the page again; the edit is
      // closed after that, whether or not a position was available.
      fissaDaGps();
      fineModifica();
      break;
    case Modo::kEliminaTraguardo:
      chiudiBox();
      qDebug("confermata");
      // Splits cannot stand without a finish, so all four lines go. Each pass fetches the circuit
      // again, so it continues from the state the previous one saved. The options end as 0, 4, 4,
      // 4.
      for (int k = 0; k < 4; ++k) eliminaLinea(k);
      mostraOpzioni();
      fineModifica();
      break;
  }
}

void DettagliPage::handleKeyDownLong() {
  if (circuitoCambiato()) return;
  if (modo == Modo::kModifica && currentRow == kRigaNome) {
    // While the name is being edited long DN steps through its characters; long UP is what ends
    // the edit.
    nome->nextPos();
    return;
  }
  // Confirmations do not react to long DN, and a page without a circuit cannot enter an edit.
  if (modo != Modo::kScelta || !abilitata) return;
  if (currentRow == kRigaMappa) {
    box = PagePattern::showConfirmation(
        this, box,
        tr("<P ALIGN=CENTER> Rimuovere la mappa del circuito?<br>DN per confermare UP per annullare</P>"));
    modo = Modo::kRimozioneMappa;
    return;
  }
  if (currentRow == kRigaNome) nome->startEdit();
  modo = Modo::kModifica;
  rows->setEditing(indice(currentRow), true);
  // Kept for two uses: cancelling restores it, and applicaOpzioni compares with it to see which
  // lines were just removed.
  ricordate = opzioni;
  // Number of choices the keys run through, always starting at 0. A line that does not exist yet
  // must not offer "Presente", the last choice: the finish then has 4 (0 to 3) and a split 3 (0 to
  // 2).
  conteggi[0] = (opzioni[0] == kAssente || opzioni[0] == kModifica || opzioni[0] == kAuto) ? 4 : 5;
  for (int k = 1; k <= 3; ++k) conteggi[k] = (opzioni[k] == kAssente || opzioni[k] == kModifica) ? 3 : 4;
}

void DettagliPage::handleKeyUpLong() {
  // Leaving acts on no circuit.
  if (modo != Modo::kScelta && circuitoCambiato()) return;
  switch (modo) {
    case Modo::kScelta:
      cockpit->emettiNumeroIntertempi();
      controller->back();
      break;
    case Modo::kModifica:
      if (currentRow == kRigaNome) {
        rinomina();
        fineModifica();
      } else {
        applicaOpzioni();
      }
      break;
    // An open question needs a short key as its answer, so long UP is ignored.
    default:
      break;
  }
}

void DettagliPage::modificaOpzione(int passo) {
  const int k = lineaDi(currentRow);
  if (k > 0 && opzioni[k] == kNonDisponibile) return;
  // Adding the count keeps the sum from going negative before the remainder. A finish line present
  // with 5 choices goes from 4 up to (4 + 1 + 5) % 5 = 0; an absent one with 4 goes from 0 down to
  // (0 - 1 + 4) % 4 = 3, "Auto".
  opzioni[k] = (opzioni[k] + passo + conteggi[k]) % conteggi[k];
  mostraOpzioni();
}

// Carries out the choice made on a line row. Positions from the GPS and the removal of the finish
// wait for an answer, so those paths return with the row still marked as being edited; the
// confirming or cancelling key closes it.
void DettagliPage::applicaOpzioni() {
  bool mappa = false;
  for (int k = 0; k < 4; ++k) mappa = mappa || opzioni[k] == kMappa;
  if (mappa) {
    // The edit is closed and the line to place is given to the cockpit before the map page is
    // opened.
    fineModifica();
    for (int k = 0; k < 4; ++k)
      if (opzioni[k] == kMappa) cockpit->setSplitInModifica(k);
    controller->goToPage(PageId::kMappaPage);
  }
  if (currentRow == kRigaTraguardo) {
    if (opzioni[0] == kAuto) {
      fineModifica();
      cockpit->setAutotraguardo(true);
    } else {
      cockpit->setAutotraguardo(false);
    }
  }
  bool daGps = false;
  for (int k = 0; k < 4; ++k) {
    if (opzioni[k] != kModifica) continue;
    box = PagePattern::showConfirmation(this, box, tr(kBoxGps[k]));
    daGps = true;
  }
  if (daGps) {
    // Nothing is stored yet: the position is read when DN confirms, so it is the one at that
    // moment.
    modo = Modo::kConfermaGps;
    return;
  }
  // Looks for splits that have just been set to "Assente" and removes them together with those
  // after them, without asking. With three splits present, clearing split 1 deletes 1, 2 and 3 and
  // leaves the options at 4, 0, 4, 4; clearing split 3 deletes that one alone.
  for (int k = 1; k <= 3; ++k) {
    if (opzioni[k] != kAssente || ricordate[k] == kAssente) continue;
    for (int j = k; j <= 3; ++j) eliminaLinea(j);
  }
  if (opzioni[0] == kAssente && ricordate[0] != kAssente) {
    box = PagePattern::showConfirmation(
        this, box,
        tr("<P ALIGN=CENTER>Eliminare il traguardo?<br> Premere DN per confermare <br>UP per annullare</P>"));
    modo = Modo::kEliminaTraguardo;
    // Returns ahead of cascata on purpose of the cancel path: that restores option 0 alone, so the
    // split options must still be intact.
    return;
  }
  cascata();
  mostraOpzioni();
  fineModifica();
}

// Writes an empty TrackLine over line k in a copy of the circuit and saves the copy. Does nothing
// when the circuit shown is gone.
void DettagliPage::eliminaLinea(int k) {
  const Track* corrente = circuito();
  if (corrente == nullptr) return;
  Track cambiato = *corrente;
  LapPages::impostaLinea(cambiato, k, TrackLine());
  opzioni[k] = kAssente;
  cascata();
  LapPages::salvaCircuito(*cockpit, cambiato);
}

void DettagliPage::fissaDaGps() {
  const Track* corrente = circuito();
  if (corrente == nullptr || !rigaDiLinea(currentRow)) return;
  TrackLine posizione = cockpit->getLineaPosizioneAttuale();
  // Latitude and longitude both exactly zero are taken as "no position"; the options then return
  // to what they were before the edit.
  if (posizione.position().latitude().value() == 0 && posizione.position().longitude().value() == 0) {
    TimeoutMessageDialog(tr("<P ALIGN=CENTER> Coordinate non assegnate,<br> controllare  il segnale GPS "
                            "<br>e  la velocit  minima (>10kmh)</P>"),
                         this, kNoFixMs, true);
    opzioni = ricordate;
    mostraOpzioni();
    return;
  }
  posizione.setValid(true);
  Track cambiato = *corrente;
  LapPages::impostaLinea(cambiato, lineaDi(currentRow), posizione);
  TimeoutMessageDialog(LapPages::salvaCircuito(*cockpit, cambiato)
                           ? tr("<P ALIGN=CENTER>Coordinate Assegnate</P>")
                           : tr("Errore"),
                       this, kDoneMs, true);
  // Reads the options back from what is stored. This also opens the next split: after a first
  // finish line is set, split 1 changes from dashes to "Assente".
  loadPageData();
}

void DettagliPage::rinomina() {
  nome->endEdit();
  const QString testo = nome->getText();
  qDebug("stringa=%sfine", qPrintable(testo));
  TrackManager* libreria = cockpit->getTrackManager();
  const Track* corrente = circuito();
  if (corrente == nullptr || libreria == nullptr) return;
  // Copied before the rename, which changes the library while the old circuit is still needed as
  // its argument.
  const Track vecchio = *corrente;
  const std::string nuovo = testo.toStdString();
  // A single space or a name already in the library is refused and the old name put back.
  // Confirming the name unchanged ends here too, since the library contains it.
  if (testo == QLatin1String(" ") || libreria->contains(Track(nuovo))) {
    nome->setText(QString::fromStdString(vecchio.getName()));
    return;
  }
  libreria->rinominaTrack(vecchio, nuovo);
  LapPages::salvaLibreria(*libreria);
  // The current circuit is fetched again under its new name, once the library has it.
  cockpit->setTrackCorrente(libreria->getTrack(Track(nuovo)));
  // circuito() looks the circuit up by this name, so it has to follow the rename; otherwise the
  // next key would search for the old one. It is taken from a Track to match the form getName
  // gives.
  mostrato = Track(nuovo).getName();
  // While the automatic finish line is on, the cockpit's track name is left alone.
  if (!cockpit->isAutotraguardo()) cockpit->setTrackName(testo);
}

// Saves a copy of the circuit without its trace, then shows the empty picture directly; the other
// rows do not depend on the trace, so the page is not loaded again.
void DettagliPage::rimuoviMappa() {
  const Track* corrente = circuito();
  if (corrente == nullptr) return;
  Track senzaMappa = *corrente;
  senzaMappa.clearMap();
  LapPages::salvaCircuito(*cockpit, senzaMappa);
  picture = QPixmap(QString::fromLatin1(TraceFrame::kSmall.emptyPicture));
  mappa->setPixmap(picture);
}
