/*
 * Shows a circuit's recorded trace over the full screen and lets the rider place its finish and
 * split lines on points of that trace. Short presses walk the cursor along the points; a long down
 * press stores the line at the cursor and moves on to the next one. The page works on mostrato,
 * its own copy of the circuit, from which traccia is built. disegnaTraccia() has to run before the
 * markers and the cursor are placed, because both are positioned through traccia.
 */
#include "pages/laps/MappaPage.h"

#include <QDebug>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

#include "core/Style.h"
#include "gps/LineCrossing.h"
#include "gps/Track.h"
#include "pages/laps/LapPages.h"
#include "pages/laps/TraceProjection.h"
#include "ui/CockpitAccess.h"
#include "ui/GuiController.h"
#include "ui/TimeoutMessageDialog.h"

namespace {

// Markers and the cursor hang from this row above the line's point.
constexpr int kBaseMarcatori = 465;
// Markers and legend are taken out of sight by moving them to negative coordinates, not by hiding
// them.
constexpr QPoint kFuoriVista{-30, -30};
constexpr QPoint kLegendaFuori{-150, -150};
constexpr QPoint kLegenda{20, 20};
constexpr QPoint kAiuto{50, 450};
constexpr int kBordoTitolo = 779;
constexpr int kAltoTitolo = 10;
constexpr int kDoneMs = 1500;

// Indexed by line number, as are the titles below: 0 for the finish line, 1 to 3 for the split
// lines, matching LapPages::linea().
const char* const kMarcatori[] = {":gui/res/traguardoVerde.png", ":gui/res/traguardoGiallo.png",
                                  ":gui/res/traguardoAzzurro.png", ":gui/res/traguardoRosa.png"};
// The context is spelled out because these literals stand outside the class; it has to match the
// one that tr() uses in MappaPage, or the translation is not found.
const char* const kTitoli[] = {QT_TRANSLATE_NOOP("MappaPage", "Posiziona: Traguardo "),
                               QT_TRANSLATE_NOOP("MappaPage", "Posiziona: Split1 "),
                               QT_TRANSLATE_NOOP("MappaPage", "Posiziona: Split2 "),
                               QT_TRANSLATE_NOOP("MappaPage", "Posiziona: Split3 ")};

QLabel* immagine(QWidget* page, const char* file) {
  auto* label = new QLabel(page);
  label->setPixmap(QPixmap(QString::fromLatin1(file)));
  label->adjustSize();
  return label;
}

}  // namespace

MappaPage::MappaPage(QWidget* parent, GuiController* controller, CockpitAccess* cockpit)
    : Page(controller, parent),
      cockpit(cockpit),
      mappa(new QLabel(this)),
      picture(QString::fromLatin1(TraceFrame::kFull.emptyPicture)),
      cursore(immagine(this, ":gui/res/traguardo.png")),
      legenda(immagine(this, ":gui/res/legenda.png")),
      aiuto(new QLabel(tr("Premere Dn a lungo per selezionare la posizione, Up a lungo per uscire"), this)),
      titolo(new QLabel(this)) {
  // The picture fills the screen: its pixels are the screen's.
  layout->setContentsMargins(0, 0, 0, 0);
  mappa->setPixmap(picture);
  layout->addWidget(mappa);
  // The font is set before adjustSize(), because the resulting width decides where the hint goes.
  aiuto->setFont(font20BoldItalic);
  aiuto->setAlignment(Qt::AlignCenter);
  aiuto->adjustSize();
  // Drawn whole: a hint wider than the screen from its place moves left.
  aiuto->move(std::min(kAiuto.x(), std::max(0, TraceFrame::kFull.width - aiuto->width())), kAiuto.y());
  for (std::size_t k = 0; k < marcatori.size(); ++k) marcatori[k] = immagine(this, kMarcatori[k]);
  titolo->setFont(font20BoldItalic);
  titolo->setAlignment(Qt::AlignRight);
  // Each raise() puts a label above those raised earlier, so the stack from the bottom is picture,
  // texts, markers, cursor. The cursor stays visible on top of a marker at the same point.
  for (QLabel* sopra : {aiuto, legenda, titolo}) sopra->raise();
  for (QLabel* marcatore : marcatori) marcatore->raise();
  cursore->raise();
  loadPageData();
}

MappaPage::~MappaPage() = default;

void MappaPage::loadPageData() {
  lineaInModifica = cockpit->getSplitInModifica();
  disegnaTraccia();
  mostraMarcatori();
  muoviCursore(0);
}

void MappaPage::disegnaTraccia() {
  // Only a circuit of the library has lines to place.
  const Track* corrente = LapPages::circuitoDellaLibreria(*cockpit);
  // A copy, not the pointer: the current circuit can be replaced while the page is open, and the
  // name kept here is what ancoraMostrato() compares.
  mostrato = corrente != nullptr ? std::optional<Track>(*corrente) : std::nullopt;
  traccia = mostrato ? std::make_unique<TraceProjection>(*mostrato, TraceFrame::kFull) : nullptr;
  if (traccia && traccia->isDrawable()) {
    traccia->draw(picture, [](std::size_t) { return QColor(Qt::white); });
  } else {
    picture =
        traccia ? traccia->emptyPicture() : QPixmap(QString::fromLatin1(TraceFrame::kFull.emptyPicture));
  }
  mappa->setPixmap(picture);
}

void MappaPage::mostraMarcatori() {
  const bool disegnata = traccia && traccia->isDrawable();
  for (int k = 0; k < 4; ++k) {
    QLabel* marcatore = marcatori[static_cast<std::size_t>(k)];
    const TrackLine l = mostrato ? LapPages::linea(*mostrato, k) : TrackLine();
    // A marker leaves the view both when its line is not set and when there is no trace to project
    // it on.
    marcatore->move(disegnata && LapPages::presente(l) ? traccia->project(l.position(), kBaseMarcatori)
                                                       : kFuoriVista);
  }
  legenda->move(disegnata ? kLegenda : kLegendaFuori);
  // The range test guards the array of four titles; a line number outside it gives an empty title.
  titolo->setText(lineaInModifica >= 0 && lineaInModifica <= 3 ? tr(kTitoli[lineaInModifica]) : QString());
  titolo->adjustSize();
  // Aligned by its right edge, so adjustSize() has to come first: a title 200 pixels wide goes to
  // 779 + 1 - 200 = 580 and covers columns 580 to 779.
  titolo->move(kBordoTitolo + 1 - titolo->width(), kAltoTitolo);
}

void MappaPage::muoviCursore(std::size_t indice) {
  indiceCursore = indice;
  const bool disegnata = traccia && traccia->isDrawable();
  cursore->setVisible(disegnata);
  if (disegnata) cursore->move(traccia->at(indice, kBaseMarcatori));
}

bool MappaPage::ancoraMostrato() {
  // With no circuit shown there is nothing that could have been replaced, so the answer is true;
  // the callers then stop at their own tests for a missing circuit or trace.
  if (!mostrato || LapPages::circuitoMostrato(*cockpit, mostrato->getName()) != nullptr) return true;
  qDebug("MappaPage: circuito %s sostituito, si torna ai dettagli", mostrato->getName().c_str());
  controller->back();
  return false;
}

void MappaPage::handleKeyUpShort() {
  if (!ancoraMostrato() || !traccia || !traccia->isDrawable()) return;
  // Wraps at the end: with 100 points, the step after index 99 goes to 0.
  muoviCursore(indiceCursore + 1 < traccia->count() ? indiceCursore + 1 : 0);
}

void MappaPage::handleKeyDownShort() {
  if (!ancoraMostrato() || !traccia || !traccia->isDrawable()) return;
  // Zero is tested before subtracting, because the index is unsigned and would wrap to a huge
  // value; from 0 the cursor goes to the last point.
  muoviCursore(indiceCursore > 0 ? indiceCursore - 1 : traccia->count() - 1);
}

void MappaPage::handleKeyDownLong() {
  if (ancoraMostrato()) posizionaLinea();
}

void MappaPage::handleKeyUpLong() { controller->back(); }

void MappaPage::posizionaLinea() {
  if (!mostrato || !traccia || !traccia->isDrawable()) return;
  const Track* corrente = LapPages::circuitoMostrato(*cockpit, mostrato->getName());
  if (corrente == nullptr) return;
  // The point under the cursor is one of the trace drawn, which the
  // projection and the cursor were made from.
  const std::size_t n = mostrato->getMapPointCount();
  const std::size_t i = std::min(indiceCursore, n - 1);
  // The heading of the segment that starts at the cursor; of the last one on the last point.
  const Position da = mostrato->getMapPoint(i + 1 < n ? i : i - 1);
  // With 100 points, a cursor at 40 uses the segment from 40 to 41, and a cursor at 99 the one
  // from 98 to 99.
  const Position a = mostrato->getMapPoint(i + 1 < n ? i + 1 : i);
  const int verso = headingBetween(da.longitude().value(), da.latitude().value(), a.longitude().value(),
                                   a.latitude().value());
  TrackLine nuova(mostrato->getMapPoint(i), static_cast<unsigned>(verso));
  nuova.setValid(true);
  // The line is set on a copy, so the circuit in use stays as it is until salvaCircuito() stores
  // the change.
  Track circuito = *corrente;
  LapPages::impostaLinea(circuito, lineaInModifica, nuova);
  TimeoutMessageDialog(LapPages::salvaCircuito(*cockpit, circuito)
                           ? tr("<P ALIGN=CENTER>Coordinate Assegnate</P>")
                           : tr("Errore"),
                       this, kDoneMs, true);
  if (lineaInModifica >= 3) {
    controller->back();
    return;
  }
  ++lineaInModifica;
  // Takes a fresh copy of the current circuit, so that the line just stored appears among the
  // markers; the cursor then starts again from the first point.
  disegnaTraccia();
  mostraMarcatori();
  muoviCursore(0);
}
