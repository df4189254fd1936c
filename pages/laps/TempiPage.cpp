/*
 * Shows the sessions and laps of the current circuit in one table, read from the circuit library,
 * with the ideal and best lap below. The loading notice is put up first through mostraCaricamento;
 * loadPageData then fills the table, takes the notice down and, when the laps reach the limit,
 * shows a second notice that a timer closes. The lap total is counted while the table is filled
 * and serves that limit check and totaleGiri.
 */
#include "pages/laps/TempiPage.h"

#include <QDebug>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <vector>

#include "core/Style.h"
#include "gps/Session.h"
#include "gps/Track.h"
#include "gps/TrackManager.h"
#include "pages/laps/LapPages.h"
#include "ui/CockpitAccess.h"
#include "ui/GuiController.h"

namespace {

constexpr int kColumns = 7;
// One width for each column, 760 pixels together: 88 for the lap number and six times 112.
constexpr int kColumnWidths[kColumns] = {88, 112, 112, 112, 112, 112, 112};
constexpr int kMemoriaMs = 1500;

// An empty frame of fixed size, used as a spacer in the layouts; the page owns it as its parent.
QFrame* spazio(QWidget* page, int width, int height) {
  auto* frame = new QFrame(page);
  frame->setFrameShape(QFrame::NoFrame);
  frame->setFixedSize(width, height);
  return frame;
}

QString testo(const Time& t, int formato) { return QString::fromStdString(t.toString(formato)); }

}  // namespace

TempiPage::TempiPage(QWidget* parent, GuiController* controller, CockpitAccess* cockpit)
    : Page(tr("Tempi  "), controller, parent),
      caricamento(this, "caricamentoTempi"),
      memoria(this, "memoriaTempi"),
      chiusuraMemoria(new QTimer(this)),
      tabella(new QTableWidget(this)),
      ideal(new QLabel(tr("Ideal time: "), this)),
      best(new QLabel(tr("Best time: "), this)),
      cockpit(cockpit) {
  layout->addWidget(spazio(this, 5, 5));
  auto* colonne = new QLabel(
      tr("Giri           Tempo      Split1     Split2    Split3    Split4      Vel Massima"), this);
  colonne->setFont(font20BoldItalic);
  layout->addWidget(colonne);
  tabella->setColumnCount(kColumns);
  for (int c = 0; c < kColumns; ++c) tabella->setColumnWidth(c, kColumnWidths[c]);
  LapPages::configuraTabella(tabella, font20Bold);
  layout->addWidget(tabella);
  auto* sotto = new QHBoxLayout;
  sotto->addWidget(spazio(this, 80, 5));
  for (QLabel* label : {ideal, best}) {
    label->setFont(font20BoldItalic);
    sotto->addWidget(label);
  }
  sotto->addStretch();
  layout->addLayout(sotto);
  // Single shot, so each start closes the notice once; a start while it runs begins the 1500 ms
  // anew.
  chiusuraMemoria->setSingleShot(true);
  chiusuraMemoria->setInterval(kMemoriaMs);
  connect(chiusuraMemoria, &QTimer::timeout, this, [this] { memoria.nascondi(); });
}

void TempiPage::mostraCaricamento(bool mostra) {
  if (!mostra) {
    caricamento.nascondi();
    return;
  }
  caricamento.mostra(tr("<P ALIGN=CENTER><br>   CARICAMENTO TEMPI   <br>in corso...<br></P>"));
  // Painted now: the load that follows runs before any queued paint.
  caricamento.finestra()->repaint();
  repaint();
  // The notice is a window of its own; the page takes activation and focus back so that keys still
  // reach it.
  activateWindow();
  setFocus(Qt::OtherFocusReason);
}

void TempiPage::loadPageData() {
  qDebug("Carico pagina tempi");
  if (cockpit->getTrackCorrente() != nullptr) riempi();
  // Taken down whether or not there was a circuit to fill from, and before the memory notice can
  // come up.
  mostraCaricamento(false);
  if (totale >= kGiriMassimi) {
    // Not a modal notice: the load runs in the controller's event, which
    // must not be entered again while the notice waits.
    memoria.mostra(tr("<P ALIGN=CENTER>Memoria tempi esaurita"));
    chiusuraMemoria->start();
  }
  qDebug("Fine load pagina Tempi");
}

void TempiPage::riempi() {
  const Track circuito = *cockpit->getTrackCorrente();
  tabella->clearContents();
  tabella->setRowCount(0);
  totale = 0;
  qDebug("Inizio riempimento tempi");
  // Without a library the list of sessions is empty: the table ends up with no rows, while the
  // ideal and best lap still come from the circuit.
  const TrackManager* libreria = cockpit->getTrackManager();
  const std::vector<Session> sessioni =
      libreria != nullptr ? libreria->getSessions(circuito) : std::vector<Session>();
  qDebug("creo vettore");
  // Each session takes one heading row plus one row per lap: two sessions of 3 and 5 laps need 10
  // rows.
  std::size_t righe = sessioni.size();
  for (const Session& s : sessioni) righe += s.getLapCount();
  // One row count for the whole table: raising it row by row would lay the
  // view out again for every lap.
  tabella->setUpdatesEnabled(false);
  // The rows must exist before the items are set, as the table takes no item for a row it does not
  // have.
  tabella->setRowCount(static_cast<int>(righe));
  const bool miglia = LapPages::inMiglia();
  int r = 0;
  // Runs from the last session to the first. The index is unsigned, so it is tested before it is
  // lowered: three sessions give 2, 1, 0 and are numbered 3, 2, 1, and an empty list is never
  // entered.
  for (std::size_t i = sessioni.size(); i-- > 0;) {
    const Session& s = sessioni[i];
    const QString cellule[kColumns] = {QStringLiteral("Sess:"),
                                       QString::number(i + 1),
                                       QStringLiteral(" "),
                                       QStringLiteral(" "),
                                       QStringLiteral(" "),
                                       testo(s.getOra(), 9),
                                       QString::fromStdString(s.getDate().toString(7))};
    for (int c = 0; c < kColumns; ++c) {
      QTableWidgetItem* item = LapPages::cella(cellule[c], c >= 5);
      item->setBackground(Qt::lightGray);
      tabella->setItem(r, c, item);
    }
    // From the heading to the first lap. The lap loop then moves r on with each lap, so after a
    // heading in row 0 and 3 laps the next heading goes into row 4.
    ++r;
    totale += static_cast<int>(s.getLapCount());
    const std::vector<Lap>& giri = s.getLaps();
    for (std::size_t j = 0; j < giri.size(); ++j, ++r) {
      const Lap& g = giri[j];
      tabella->setItem(r, 0, LapPages::cella(QStringLiteral("L-%1").arg(j + 1), false));
      tabella->setItem(r, 1, LapPages::cella(testo(g.lapTime, 5), true));
      // The four sector times fill columns 2 to 5, between the lap time and the top speed.
      for (int k = 0; k < 4; ++k)
        tabella->setItem(r, 2 + k, LapPages::cella(testo(g.sectorTime[k], 6), true));
      tabella->setItem(
          r, 6,
          LapPages::cella(QString::asprintf(miglia ? "%.0fMph" : "%.0fKm/h", static_cast<double>(g.topSpeed)),
                          true));
    }
  }
  // Must be reached after every fill, or the table would stop repainting.
  tabella->setUpdatesEnabled(true);
  qDebug("fine riempimento tempi");
  ideal->setText(tr("Ideal time: ") + LapPages::tempo(circuito.getIdealLap()));
  ideal->adjustSize();
  best->setText(tr("Best time: ") + LapPages::tempo(circuito.getBestLap()));
  best->adjustSize();
}

void TempiPage::handleKeyUpShort() {
  qDebug("premuto tasto up");
  // The table gives -1 when no row is current. Up then does nothing, while down, below, selects
  // row 0.
  const int riga = tabella->currentRow();
  if (tabella->rowCount() > 0 && riga > 0) LapPages::selezionaRiga(tabella, riga - 1);
}

void TempiPage::handleKeyDownShort() {
  qDebug("premuti tasti giu");
  const int riga = tabella->currentRow();
  // Stops at the last row without wrapping; in an empty table neither key selects anything.
  if (tabella->rowCount() > 0 && riga < tabella->rowCount() - 1) LapPages::selezionaRiga(tabella, riga + 1);
}

void TempiPage::handleKeyUpLong() {
  qDebug("premuti tasti esci");
  controller->back();
}
