#include "pages/laps/KeyCircuitMerge.h"

#include <QDebug>
#include <vector>

#include "gps/Track.h"
#include "gps/TrackManager.h"

void unisciDallaChiavetta(TrackManager& dalFile, const TrackManager& inUso) {
  for (const Track& t : dalFile.getTracks()) {
    Track vecchio = inUso.getTrack(t);
    if (vecchio.hasMap()) qDebug("valida old");
    if (!t.sameFinishLine(vecchio) || !t.getFinishLine().isValid()) continue;
    // A moved split line 1 brings the file's split lines, all three: a split
    // line 3 the file no longer has is gone too.
    if (!t.sameFinishAndSplit1(vecchio)) {
      vecchio.setSplit1Line(t.getSplit1Line());
      vecchio.setSplit2Line(t.getSplit2Line());
      vecchio.setSplit3Line(t.getSplit3Line());
    }
    dalFile.replaceTrack(vecchio);
    dalFile.setSessions(vecchio, inUso.getSessions(vecchio));
  }
}
