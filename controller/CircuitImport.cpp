#include "controller/CircuitImport.h"

#include <QDebug>
#include <algorithm>
#include <stdexcept>

#include "core/Paths.h"
#include "gps/CircuitsFile.h"
#include "gps/Track.h"
#include "gps/TrackManager.h"


bool unisciCircuiti(TrackManager& libreria, const std::vector<Track>& ricevuti) {
  for (const Track& t : ricevuti) {
    // A circuit whose name the file cannot hold would be gone at the next
    // start: the library would no longer be the one sent.
    if (!fitsCircuitsFile(t.getName())) {
      qDebug("circuiti ricevuti rifiutati, libreria invariata: nome non valido: %.200s", t.getName().c_str());
      return false;
    }
  }
  TrackManager nuova(ricevuti);
  const std::vector<Track> inArrivo = nuova.getTracks();
  for (std::size_t i = 0; i < std::min(inArrivo.size(), kCircuitiInUso); ++i) {
    const Track& t = inArrivo[i];
    // Only a circuit the library holds keeps anything: an unknown name has
    // no records to keep, and an empty stand-in would come in under its own.
    if (!libreria.contains(t)) continue;
    Track s = libreria.getTrack(t);
    if (!t.sameFinishLine(s)) continue;
    if (!t.sameFinishAndSplit1(s)) {
      s.setSplit1Line(t.getSplit1Line());
      s.setSplit2Line(t.getSplit2Line());
      s.setSplit3Line(t.getSplit3Line());
    }
    nuova.replaceTrack(s);
    nuova.setSessions(s, libreria.getSessions(s));
  }
  libreria = nuova;
  return true;
}

bool importaCircuiti(TrackManager& libreria, const std::vector<Track>& ricevuti) {
  if (!unisciCircuiti(libreria, ricevuti)) return false;
  try {
    libreria.saveToFile(PATH_CIRCUITI.str());
  } catch (const std::runtime_error& e) {
    qDebug("ERRORE: salvataggio circuiti importati: %s", e.what());
    return false;
  }
  return true;
}
