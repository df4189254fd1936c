#pragma once

#include <vector>

class Track;
class TrackManager;

// Merges the circuits the PC application sent (its list of 20) into the
// circuit library in use. A received circuit whose finish line the library
// already has under that name keeps the library's records, map, predictive
// references and sessions, and takes only the received split lines when
// split line 1 moved; any other received circuit comes in as sent, without
// sessions. Circuits the PC did not send are gone afterwards. A list with a
// name the circuits file cannot hold is refused whole: false, and the
// library stays as it was. The library object stays the same and takes the
// merged contents, so that whoever holds it goes on using it.
bool unisciCircuiti(TrackManager& libreria, const std::vector<Track>& ricevuti);
// The merge, then the circuits file written; false (with a log line) when
// the list was refused, or when the file could not be written (the merged
// library is then kept in memory).
bool importaCircuiti(TrackManager& libreria, const std::vector<Track>& ricevuti);
