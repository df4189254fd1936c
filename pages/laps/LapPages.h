#pragma once

#include <QString>
#include <string>

class CockpitAccess;
class QFont;
class QTableWidget;
class QTableWidgetItem;
class Time;
class Track;
class TrackLine;
class TrackManager;

// What the lap-time and circuit pages share: the current circuit's checks,
// the write-back of a changed circuit and the texts of times and speeds.
namespace LapPages {

// The controller has a current circuit and it is the library's own (chosen
// on the circuit list or found near the position).
bool circuitoCaricato(const CockpitAccess& cockpit);
// The current circuit when it is the library's own and the library holds a
// circuit of its name (a circuit is known by its name in the library); null
// otherwise: a circuit that is not there has nowhere to be written back to.
const Track* circuitoDellaLibreria(const CockpitAccess& cockpit);
// The same, when it is still the circuit a page shows by that name. Null
// once the circuits were replaced under the page (received from the PC,
// imported): the page then has nothing to act on.
const Track* circuitoMostrato(const CockpitAccess& cockpit, const std::string& nome);

// The library written to the circuits file; false, with a log line, when
// it could not be (the old file then stays as it was).
bool salvaLibreria(const TrackManager& libreria);
// A change to the current circuit: stored over the library's circuit of
// its name with its sessions, the circuits file written, and the current
// circuit replaced by a fresh copy from the library. False when there is
// no library, when the current circuit is not the library's own or the
// library holds no circuit of that name (the change is dropped, logged:
// a write-back never adds a circuit), or when the file could not be
// written (the change stays in memory).
bool salvaCircuito(CockpitAccess& cockpit, const Track& cambiato);

// Line k of a circuit: 0 the finish line, 1 to 3 the split lines. Setting
// one resets the times it makes meaningless (the circuit's rule).
TrackLine linea(const Track& circuito, int k);
void impostaLinea(Track& circuito, int k, const TrackLine& nuova);
// Both coordinates of the line are set: 0 is "not set" on these pages.
bool presente(const TrackLine& l);

// Speeds in miles per hour for the unit settings 1 and 2, the value as stored.
bool inMiglia();
// Time text format 6: "--------" for the no-time value.
QString tempo(const Time& t);

// A table of the lap pages: no headers, white cells with black text, whole
// rows selected in yellow, the scroll bar always shown and wide enough for
// a finger, no focus of its own (the page keeps the keys).
void configuraTabella(QTableWidget* tabella, const QFont& font);
// A cell that can be selected but not edited.
QTableWidgetItem* cella(const QString& testo, bool centrata);
// The row becomes current and is scrolled into view; no row for -1.
void selezionaRiga(QTableWidget* tabella, int riga);

}  // namespace LapPages
