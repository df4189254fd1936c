#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/Date.h"
#include "core/Position.h"
#include "core/Time.h"
#include "gps/Lap.h"
#include "gps/Session.h"
#include "gps/Track.h"
#include "gps/TrackLine.h"

class TrackManager;

// The circuits file: ';'-separated fields, each closed by its ';', in five
// sections (circuit records; "Mappe:" and map lines; "Sessions:" and lap
// lines; "PredictiveBest:" and "PredictiveDay:" and their lines), UTF-8
// text. The readers never fail as a whole: a record whose name is no text a
// circuit can bear (see fitsCircuitsFile), or that names none, is skipped
// with a log line; every other record is a circuit, a field that does not
// convert left out (a record whose name clashes with a stored one is stored
// as "Error%02u"); a line of another section stops at its first bad field.
// A name of Latin-1 text is read as such, wherever it stands, and written
// back as UTF-8.

// The record lines a read met, and those it skipped.
struct CircuitsRead {
  std::size_t records = 0;
  std::size_t skipped = 0;
};

// Adds to library the circuits, maps, laps and predictive data of the stream.
CircuitsRead parseFileCircuiti(TrackManager& library, std::istream& in);

// A circuit name, as the circuit gives it, that a record line of the file
// holds and gives back: UTF-8 text without control characters (a line end
// would split the record), without ';', and not beginning with '#' (the
// line would read as a comment).
bool fitsCircuitsFile(const std::string& name);
// One record line, without its line end: nothing when the name field is
// blank, or is no text whose name fits the file.
std::optional<Track> leggiRigaTrack(const std::string& line);
// The same, a default circuit in place of nothing.
Track parseRigaTrack(const std::string& line);
std::vector<Position> parseRigaMappa(const std::string& line, std::string& name);
// "lat,lon" in raw units; the zero position when either does not convert.
Position parsePuntoMappa(const std::string& field);
// number stays empty when the session field is not a number: the line
// cannot be placed. date and time keep what the caller preset when the
// reading stops before them.
Lap parseRigaGiro(const std::string& line, std::string& name, std::optional<std::uint32_t>& number,
                  Date& date, Time& time);
std::vector<std::int32_t> parseTempiPredictive(const std::string& line, std::string& name);
Date parseDataPredictive(const std::string& line, std::string& name);
TrackLine parseLineaPredictive(const std::string& line, std::string& name);
Time parseGiroPredictive(const std::string& line, std::string& name);

void scriviFileCircuiti(const TrackManager& library, std::ostream& out);
void scriviRigaTrack(const TrackManager& library, std::ostream& out, const Track& track);
void scriviRigaMappa(std::ostream& out, const Track& track);
void scriviRigheSessioni(std::ostream& out, const Lap& lap, const std::string& name, const Session& session);
void scriviRigaPredictiveBest(std::ostream& out, const Track& track);
void scriviRigaPredictiveDay(std::ostream& out, const Track& track);
