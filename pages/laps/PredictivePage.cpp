/*
 * Lets the rider choose what the predictive lap shows and which stored times it is measured
 * against, and reports whether the current circuit has a usable map and reference. Loading reads
 * the settings, clears stored times that do not match the circuit, writes the circuit back to the
 * cockpit and then fills the map and the status rows from there. The cursor moves between the
 * first two rows only. Down long starts editing, a short key then flips the value, and up long
 * ends editing or, outside it, saves and leaves.
 */
#include "pages/laps/PredictivePage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/Date.h"
#include "core/Style.h"
#include "core/VisualSettings.h"
#include "gps/Lap.h"
#include "gps/LineCrossing.h"
#include "gps/Track.h"
#include "pages/laps/LapPages.h"
#include "pages/laps/TraceProjection.h"
#include "ui/CockpitAccess.h"
#include "ui/GuiController.h"
#include "ui/PagePattern.h"
#include "ui/PageRows.h"

namespace {

// Row numbers in the order the constructor adds the rows; both must change together. The first two
// can be edited, the others only display.
enum Riga { kTipoVista, kRiferimento, kBestGiorno, kData, kStatoMappa, kStatoReference };
constexpr int kTopWidth = 445;
constexpr int kStatusCaptionWidth = 260;
constexpr int kStatusValueWidth = 480;
constexpr int kGapAbove = 10;
// The end points of the map tested against its start points.
constexpr std::size_t kPuntiFine = 4;
// Start points tried against each end point: 4 by 3 gives at most 12 pairs.
constexpr std::size_t kPuntiInizio = 3;
// The map needs more points than this. With 7, the last four are points 3 to 6 and the first three
// 0 to 2, so no point is on both sides of a pair.
constexpr std::size_t kPuntiMinimi = 6;

const char* const kModi[] = {QT_TRANSLATE_NOOP("PredictivePage", "Gap"),
                             QT_TRANSLATE_NOOP("PredictivePage", "Lap")};
const char* const kRiferimenti[] = {QT_TRANSLATE_NOOP("PredictivePage", "Best Lap"),
                                    QT_TRANSLATE_NOOP("PredictivePage", "Daily Best Lap")};

// The checkpoint times of the chosen reference, in milliseconds.
std::int32_t tempoRiferimento(const Track& t, int riferimento, std::size_t i) {
  return riferimento == 1 ? t.getPredictiveDay(i) : t.getPredictiveBest(i);
}
// How many checkpoint times the reference holds. It can be less than the number of map points, so
// an index is checked against it before the time is read.
std::size_t numeroRiferimento(const Track& t, int riferimento) {
  return riferimento == 1 ? t.getPredictiveDayCount() : t.getPredictiveBestCount();
}

}  // namespace

PredictivePage::PredictivePage(QWidget* parent, GuiController* controller, CockpitAccess* cockpit)
    : Page(tr("Predictive Lap settings"), controller, parent),
      cockpit(cockpit),
      mappa(new QLabel(this)),
      picture(QString::fromLatin1(TraceFrame::kPredictive.emptyPicture)) {
  auto* alto = new QHBoxLayout;
  mappa->setPixmap(picture);
  mappa->setFixedSize(TraceFrame::kPredictive.width, TraceFrame::kPredictive.height);
  alto->addWidget(mappa, 0, Qt::AlignTop);
  auto* colonna = new QVBoxLayout;
  alto->addLayout(colonna);
  layout->addSpacing(kGapAbove);
  layout->addLayout(alto);
  rows = new PageRows(this, colonna, font26Bold, 0, 0);
  // Beside the picture each line has 445 pixels for its caption and value.
  const struct {
    const char* caption;
    int width;
  } alte[] = {{QT_TR_NOOP("Tipo vista:"), 235},
              {QT_TR_NOOP("Riferimento:"), 235},
              {QT_TR_NOOP("BestLap del giorno:"), 290},
              {QT_TR_NOOP("Data:"), 235}};
  // The caption's width is taken from the 445 pixels and the value gets the rest: 235 leaves 210,
  // the longer caption's 290 leaves 155.
  for (const auto& r : alte)
    PagePattern::setRowWidths(*rows, rows->addValueRow(tr(r.caption)), r.width, kTopWidth - r.width);
  colonna->addStretch();
  // The two status rows go below the picture at full width, but stay in the same PageRows, so they
  // take numbers 4 and 5 as in the enum.
  rows->continueIn(layout);
  for (const char* caption : {QT_TR_NOOP("Stato mappa:"), QT_TR_NOOP("Stato reference:")})
    PagePattern::setRowWidths(*rows, rows->addValueRow(tr(caption)), kStatusCaptionWidth, kStatusValueWidth);
  layout->addStretch();
  rows->setRowCursor(currentRow);
  // Comes last because it writes into the rows and the map label made above.
  loadPageData();
}

void PredictivePage::loadPageData() {
  modo = visualSettingsPista.getPredictiveMode();
  riferimento = visualSettingsPista.getPredictiveReference();
  QString bestGiorno = QStringLiteral("--:--.--");
  if (cockpit->getTrackCorrente() == nullptr) {
    rows->setValue(kData, QStringLiteral("--/--/--"));
    picture = QPixmap(QString::fromLatin1(TraceFrame::kPredictive.emptyPicture));
    mappa->setPixmap(picture);
    rows->setValue(kStatoMappa, tr("Mappa non presente"));
  } else {
    // References recorded with another finish line, map or day fit no more.
    Track circuito = *cockpit->getTrackCorrente();
    // The stored times go by map point, one for each, so a count that differs from the map's means
    // they belong to another map: 100 times do not fit a map of 120 points.
    const std::size_t punti = circuito.getMapPointCount();
    const TrackLine traguardo = circuito.getFinishLine();
    if (circuito.getPredictiveReferenceLine() != traguardo || circuito.getPredictiveBestCount() != punti) {
      circuito.clearPredictiveBest();
      circuito.setPredictiveReferenceLine(traguardo);
    }
    // The day's times are compared with the cockpit's date only while its predictive flag is set;
    // otherwise they stay as they are.
    if (cockpit->getFlagPredictive()) {
      const Date giorno = cockpit->getValorePredictive();
      if (circuito.getReferenceDate() != giorno || circuito.getPredictiveDayCount() != punti ||
          circuito.getPredictiveReferenceLine() != traguardo) {
        circuito.clearPredictiveDay();
        circuito.setPredictiveReferenceLine(traguardo);
        circuito.setReferenceDate(giorno);
      }
    }
    // The changes were made on a copy. It must be handed back before the calls below, which fetch
    // the circuit from the cockpit again.
    cockpit->setTrackCorrente(circuito);
    disegnaMappa();
    // Runs after the drawing because both write the map status: a warning from here has to replace
    // the "Presente" set there.
    controllaPosizioneTraguardo();
    bestGiorno = LapPages::tempo(circuito.getPredictiveDayLap());
    rows->setValue(kData, QString::fromStdString(circuito.getReferenceDate().toString(4)));
  }
  mostraValori();
  rows->setValue(kBestGiorno, bestGiorno);
  statoReference();
}

// Both settings objects get the same two values, though loadPageData reads them back from
// visualSettingsPista alone.
void PredictivePage::savePageData() {
  visualSettingsPista.setPredictiveMode(modo);
  visualSettingsStrada.setPredictiveMode(modo);
  visualSettingsPista.setPredictiveReference(riferimento);
  visualSettingsStrada.setPredictiveReference(riferimento);
  visualSettingsStrada.save();
  visualSettingsPista.save();
}

// A stored value other than 1 shows as the first text, so an unexpected setting cannot index past
// the two entries.
void PredictivePage::mostraValori() {
  rows->setValue(kTipoVista, tr(kModi[modo == 1 ? 1 : 0]));
  rows->setValue(kRiferimento, tr(kRiferimenti[riferimento == 1 ? 1 : 0]));
}

void PredictivePage::statoReference() {
  const Track* corrente = cockpit->getTrackCorrente();
  if (corrente == nullptr) {
    rows->setValue(kStatoReference, tr("Circuito non caricato"));
    return;
  }
  rows->setValue(kStatoReference, numeroRiferimento(*corrente, riferimento) > 0
                                      ? tr("Reference  presente")
                                      : tr("Reference non presente"));
}

void PredictivePage::disegnaMappa() {
  const Track* corrente = cockpit->getTrackCorrente();
  if (corrente == nullptr) return;
  if (corrente->getMapPointCount() == 0) {
    picture = QPixmap(QString::fromLatin1(TraceFrame::kPredictive.emptyPicture));
    mappa->setPixmap(picture);
    rows->setValue(kStatoMappa, tr("Mappa non presente"));
    return;
  }
  const Track circuito = *corrente;
  const TraceProjection traccia(circuito, TraceFrame::kPredictive);
  if (!traccia.isDrawable()) {
    // One point, or all on one spot: nothing a rider could use.
    picture = traccia.emptyPicture();
    mappa->setPixmap(picture);
    rows->setValue(kStatoMappa, tr("Mappa non presente"));
    return;
  }
  // The "no time" value serves as the limit: a checkpoint counts as timed only when its value is
  // below it.
  const std::int32_t nessuno = static_cast<std::int32_t>(noTime().value());
  const int scelto = riferimento;
  // Called with the index of each segment's first point. The count is tested before the time is
  // read; with 100 points and 40 times, segments 0 to 39 can be green and 40 to 98 are red.
  traccia.draw(picture, [&circuito, scelto, nessuno](std::size_t i) {
    return QColor(i < numeroRiferimento(circuito, scelto) && tempoRiferimento(circuito, scelto, i) < nessuno
                      ? Qt::green
                      : Qt::red);
  });
  mappa->setPixmap(picture);
  rows->setValue(kStatoMappa, tr("Presente"));
}

void PredictivePage::controllaPosizioneTraguardo() {
  const Track* corrente = cockpit->getTrackCorrente();
  if (corrente == nullptr) return;
  const std::size_t n = corrente->getMapPointCount();
  if (n <= kPuntiMinimi) {
    rows->setValue(kStatoMappa, tr("Mappa non presente"));
    return;
  }
  const TrackLine traguardo = corrente->getFinishLine();
  if (!traguardo.isValid()) {
    rows->setValue(kStatoMappa, tr("Traguardo non presente"));
    return;
  }
  // The finish line must cross the joint between the lap's last points and its first.
  for (std::size_t e = 1; e <= kPuntiFine; ++e) {
    for (std::size_t s = 0; s < kPuntiInizio; ++s) {
      // Only whether there is a crossing matters here, -1 meaning none. The first pair that
      // crosses ends the check and leaves the status as disegnaMappa set it.
      if (findLineCrossing(corrente->getMapPoint(n - e), Time(), corrente->getMapPoint(s), Time(0, 0, 1),
                           traguardo) != -1)
        return;
    }
  }
  rows->setValue(kStatoMappa, tr("Controllare posizione traguardo"));
}

// Changes the page's own copy only; the settings are written when the page is left.
void PredictivePage::cambia() {
  if (currentRow == kTipoVista)
    modo = modo == 1 ? 0 : 1;
  else
    riferimento = riferimento == 1 ? 0 : 1;
  mostraValori();
}

void PredictivePage::handleKeyUpShort() {
  if (inModifica) {
    cambia();
    return;
  }
  currentRow = currentRow == kTipoVista ? kRiferimento : kTipoVista;
  rows->setRowCursor(currentRow);
}

// With two rows and two values for each, up and down have the same effect.
void PredictivePage::handleKeyDownShort() { handleKeyUpShort(); }

void PredictivePage::handleKeyDownLong() {
  if (inModifica) return;
  inModifica = true;
  rows->setEditing(currentRow, true);
}

void PredictivePage::handleKeyUpLong() {
  // Outside editing the key saves and leaves. During editing it only closes the row, so leaving
  // then takes a second press.
  if (!inModifica) {
    savePageData();
    controller->back();
    return;
  }
  inModifica = false;
  rows->setEditing(currentRow, false);
  // Only the reference decides the map's colours, so a change of view needs no redraw. The
  // finish-line check must follow again, since drawing resets the map status.
  if (currentRow == kRiferimento && cockpit->getTrackCorrente() != nullptr) {
    disegnaMappa();
    controllaPosizioneTraguardo();
  }
  statoReference();
}
