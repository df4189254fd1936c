#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "core/Date.h"
#include "gps/Session.h"
#include "gps/Track.h"

// The circuit lines: for a circuit numbered n in library order, a "t," line
// of its finish line and "s," lines of its split lines, each only when that
// line is valid, each ended by a line feed.
std::vector<std::string> righeTS(const Track& track, int n);
void scriviRigheTS(std::ostream& out, const Track& track, int n);
// Every circuit's lines, numbered in the order given (the library's), then
// one more line feed.
void scriviFileTS(const std::vector<Track>& tracks, std::ostream& out);

// The lap-times report of a circuit on the USB key for that day: its lines'
// coordinates, then every lap of its sessions (oldest first, as the library
// keeps them), the last session first. miles: the speed column in miles per
// hour (the value is not converted).
std::string percorsoTempi(const Track& track, const Date& today);
void scriviTempi(const Track& track, const std::vector<Session>& sessions, const Date& today, bool miles,
                 std::ostream& out);
