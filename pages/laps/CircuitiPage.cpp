/*
 * Lists the library's circuits in a table and makes the chosen one current. loadPageData fills the
 * table and, in the same order, the vector of names, so a row number indexes both. Short keys move
 * the selection within the table's ends, long UP goes back, and long DN runs caricaCircuito, which
 * looks the stored name up again in the library before handing the circuit to the cockpit. The
 * names are the link between row and library, so the two must be filled together.
 */
#include "pages/laps/CircuitiPage.h"

#include <QDebug>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>
#include <vector>

#include "core/Style.h"
#include "gps/Track.h"
#include "gps/TrackManager.h"
#include "pages/laps/LapPages.h"
#include "ui/CockpitAccess.h"
#include "ui/GuiController.h"
#include "ui/TimeoutMessageDialog.h"

namespace {

constexpr int kColumnWidths[] = {220, 200, 160, 160};
// Bounds the loop that reads kColumnWidths, so it must not exceed the number of widths there.
constexpr int kColumns = 4;
constexpr int kNoticeMs = 1500;

}  // namespace

CircuitiPage::CircuitiPage(QWidget* parent, GuiController* controller, CockpitAccess* cockpit)
    : Page(tr("Circuiti "), controller, parent), cockpit(cockpit), tabella(new QTableWidget(this)) {
  tabella->setColumnCount(kColumns);
  for (int c = 0; c < kColumns; ++c) tabella->setColumnWidth(c, kColumnWidths[c]);
  tabella->setHorizontalHeaderLabels({tr("Nome"), tr("Best Lap"), tr("Giri"), tr("Vel. Massima")});
  LapPages::configuraTabella(tabella, font22Bold);

  auto* intestazione = new QLabel(
      tr("  Nome                              Best Lap               Giri         Vel Massima"), this);
  intestazione->setFont(font20BoldItalic);
  layout->addWidget(intestazione);
  layout->addWidget(tabella);
  auto* aiuto = new QLabel(tr("Premere Dn a lungo per caricare il circuito"), this);
  aiuto->setFont(font20BoldItalic);
  aiuto->setAlignment(Qt::AlignCenter);
  layout->addWidget(aiuto);
  // Comes last because it fills the table, whose columns must already be set up.
  loadPageData();
}

void CircuitiPage::loadPageData() {
  const TrackManager* libreria = cockpit->getTrackManager();
  // Without a library the table and the names both stay as they were, still matching each other.
  if (libreria == nullptr) return;
  const std::vector<Track> circuiti = libreria->getTracks();
  nomi.clear();
  for (const Track& t : circuiti) nomi.push_back(t.getName());
  // Emptied first: no row stays current.
  tabella->clearContents();
  tabella->setRowCount(0);
  tabella->setRowCount(static_cast<int>(circuiti.size()));
  const bool miglia = LapPages::inMiglia();
  for (int r = 0; r < tabella->rowCount(); ++r) {
    const Track& t = circuiti[static_cast<std::size_t>(r)];
    tabella->setItem(r, 0, LapPages::cella(" " + QString::fromStdString(t.getName()), false));
    tabella->setItem(r, 1, LapPages::cella(LapPages::tempo(libreria->getBestLap(t)), true));
    tabella->setItem(r, 2, LapPages::cella(QString::number(libreria->getLapCount(t)) + " Lap", true));
    tabella->setItem(r, 3,
                     LapPages::cella(QString::asprintf(miglia ? "%3.1f Mph" : "%3.1f Kmh",
                                                       static_cast<double>(libreria->getMaxSpeed(t))),
                                     true));
  }
}

void CircuitiPage::handleKeyUpShort() {
  const int riga = tabella->currentRow();
  if (tabella->rowCount() > 0 && riga > 0) LapPages::selezionaRiga(tabella, riga - 1);
}

void CircuitiPage::handleKeyDownShort() {
  // With no current row riga is -1, so the first press selects row 0. On the last row of three,
  // riga is 2, the test 2 < 2 fails and the selection stays there.
  const int riga = tabella->currentRow();
  if (tabella->rowCount() > 0 && riga < tabella->rowCount() - 1) LapPages::selezionaRiga(tabella, riga + 1);
}

void CircuitiPage::handleKeyDownLong() { caricaCircuito(); }

void CircuitiPage::handleKeyUpLong() { controller->back(); }

void CircuitiPage::caricaCircuito() {
  const TrackManager* libreria = cockpit->getTrackManager();
  const int riga = tabella->currentRow();
  // A riga of -1 means nothing is selected. It is ruled out before the cast to an unsigned index,
  // which would turn it into a huge number.
  if (libreria == nullptr || riga < 0 || static_cast<std::size_t>(riga) >= nomi.size()) return;
  // A track built from the name alone serves as the search key; the circuit with its data comes
  // from getTrack below.
  const Track scelto(nomi[static_cast<std::size_t>(riga)]);
  if (!libreria->contains(scelto)) {
    qDebug("CircuitiPage: %s non piu' nella libreria", scelto.getName().c_str());
    loadPageData();
    return;
  }
  const Track circuito = libreria->getTrack(scelto);
  const QString nome = QString::fromStdString(circuito.getName());
  // The current circuit is set before the lap and split counts are refreshed, so that these follow
  // the newly loaded circuit.
  cockpit->setTrackCorrente(circuito);
  cockpit->setTrackName(nome);
  cockpit->setAutotraguardo(false);
  cockpit->aggiornaNumeroGiriCircuito();
  cockpit->emettiNumeroIntertempi();
  cockpit->setRegistraMappa(true);
  TimeoutMessageDialog(tr("<P ALIGN=CENTER>Circuito ") + nome + tr(" caricato</P>"), this, kNoticeMs, true);
}
