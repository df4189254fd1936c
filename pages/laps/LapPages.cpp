/*
 * Gathers stateless helpers for the lap and circuit pages: checks on the current circuit, saving,
 * access to a circuit's lines by number, and table set-up. The checks build on one another:
 * circuitoMostrato() asks circuitoDellaLibreria(), which asks circuitoCaricato(), each adding a
 * condition. A changed circuit goes through salvaCircuito(), which updates the library in memory,
 * writes the file and then renews the current circuit, in that order.
 */
#include "pages/laps/LapPages.h"

#include <QDebug>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableWidget>
#include <stdexcept>

#include "core/Paths.h"
#include "core/Time.h"
#include "core/VisualSettings.h"
#include "gps/Track.h"
#include "gps/TrackManager.h"
#include "ui/CockpitAccess.h"

namespace LapPages {

bool circuitoCaricato(const CockpitAccess& cockpit) {
  return cockpit.getTrackCorrente() != nullptr && cockpit.getRegistraMappa();
}

bool salvaLibreria(const TrackManager& libreria) {
  try {
    libreria.saveToFile(PATH_CIRCUITI.str());
    return true;
  } catch (const std::runtime_error& e) {
    qWarning("errore salvataggio trackmanager");
    qDebug("%s", e.what());
    return false;
  }
}

const Track* circuitoDellaLibreria(const CockpitAccess& cockpit) {
  const TrackManager* libreria = cockpit.getTrackManager();
  const Track* corrente = cockpit.getTrackCorrente();
  // The order of the tests matters: circuitoCaricato() has ruled out a null corrente before
  // contains() dereferences it.
  if (!circuitoCaricato(cockpit) || libreria == nullptr || !libreria->contains(*corrente)) return nullptr;
  return corrente;
}

const Track* circuitoMostrato(const CockpitAccess& cockpit, const std::string& nome) {
  const Track* corrente = circuitoDellaLibreria(cockpit);
  return corrente != nullptr && corrente->getName() == nome ? corrente : nullptr;
}

bool salvaCircuito(CockpitAccess& cockpit, const Track& cambiato) {
  TrackManager* libreria = cockpit.getTrackManager();
  if (libreria == nullptr) return false;
  if (!circuitoCaricato(cockpit) || !libreria->updateTrack(cambiato)) {
    qWarning("LapPages: circuito %s non piu' nella libreria, non salvato", cambiato.getName().c_str());
    return false;
  }
  // The result is kept instead of returned at once, so that the current circuit is renewed even
  // when the file could not be written and still matches the library in memory.
  const bool salvata = salvaLibreria(*libreria);
  cockpit.setTrackCorrente(libreria->getTrack(cambiato));
  return salvata;
}

TrackLine linea(const Track& circuito, int k) {
  switch (k) {
    case 1:
      return circuito.getSplit1Line();
    case 2:
      return circuito.getSplit2Line();
    case 3:
      return circuito.getSplit3Line();
    // Reading and writing treat a wrong number differently: here anything outside 1 to 3 gives the
    // finish line, while impostaLinea() changes nothing outside 0 to 3.
    default:
      return circuito.getFinishLine();
  }
}

void impostaLinea(Track& circuito, int k, const TrackLine& nuova) {
  switch (k) {
    case 0:
      circuito.setFinishLine(nuova);
      break;
    case 1:
      circuito.setSplit1Line(nuova);
      break;
    case 2:
      circuito.setSplit2Line(nuova);
      break;
    case 3:
      circuito.setSplit3Line(nuova);
      break;
    default:
      break;
  }
}

bool presente(const TrackLine& l) {
  return l.position().latitude().value() != 0 && l.position().longitude().value() != 0;
}

bool inMiglia() {
  const unsigned unita = currentVisualSettings->getUnitaVel();
  return unita == 1 || unita == 2;
}

QString tempo(const Time& t) { return QString::fromStdString(t.toString(6)); }

namespace {
constexpr int kScrollBarWidth = 50;
}

void configuraTabella(QTableWidget* tabella, const QFont& font) {
  tabella->horizontalHeader()->hide();
  tabella->verticalHeader()->hide();
  tabella->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  tabella->verticalScrollBar()->setFixedWidth(kScrollBarWidth);
  tabella->setStyleSheet("background: rgb(255,255,255);color:rgb(0,0,0);");
  tabella->setSelectionBehavior(QAbstractItemView::SelectRows);
  tabella->setEditTriggers(QAbstractItemView::NoEditTriggers);
  QPalette palette = tabella->palette();
  palette.setColor(QPalette::All, QPalette::Highlight, Qt::yellow);
  palette.setColor(QPalette::All, QPalette::HighlightedText, Qt::black);
  tabella->setPalette(palette);
  tabella->setFont(font);
  tabella->setFocusPolicy(Qt::NoFocus);
}

QTableWidgetItem* cella(const QString& testo, bool centrata) {
  // Created without an owner: the caller hands it to a table with setItem(), which takes
  // ownership, or must delete it.
  auto* item = new QTableWidgetItem(testo);
  item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
  if (centrata) item->setTextAlignment(Qt::AlignCenter);
  return item;
}

void selezionaRiga(QTableWidget* tabella, int riga) {
  tabella->setCurrentCell(riga, 0);
  // A negative row has no model index to scroll to, so only the current cell is cleared.
  if (riga >= 0) tabella->scrollTo(tabella->model()->index(riga, 0));
}

}  // namespace LapPages
