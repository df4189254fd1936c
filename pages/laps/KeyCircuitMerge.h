#pragma once

class TrackManager;

// The circuits read from a copy of the circuits file on the USB key, merged
// with what the device knows: a circuit whose valid finish line the library
// in use has under that name keeps the device's records, map, predictive
// references and sessions, and takes the file's three split lines when split
// line 1 moved; any other circuit stays as the file gives it, with the file's
// sessions.
void unisciDallaChiavetta(TrackManager& dalFile, const TrackManager& inUso);
