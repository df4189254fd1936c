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
// text; a UTF-8 byte-order mark in front (a PC text editor's) is skipped.
// The readers never fail as a whole: a record whose name is no text a
// circuit can bear (see fitsCircuitsFile), or that names none, is skipped
// with a log line; every other record is a circuit, a field that does not
// convert left out (a record whose name clashes with a stored one is stored
// as "Error%02u"); a line of another section stops at its first bad field.
// A name of Latin-1 text is read as such, wherever it stands, and written
// back as UTF-8.

// The library in use holds 20 circuits (the factory's, the PC's uploads);
// a circuit of it holds at most the laps the lap timing stores and the map
// points it records; each of its two predictive references has one
// checkpoint a map point.
inline constexpr std::size_t kCircuitiInUso = 20;
inline constexpr std::size_t kGiriPerCircuito = 500;
inline constexpr std::size_t kPuntiMappaPerCircuito = 250;

namespace circuitsFileBound {
// The longest lines the writer gives for a circuit whose name has `nome`
// bytes: a record or a lap line (each under 256 bytes besides the name), a
// map line of 24 bytes a point at most ("%d,%d;"), a predictive line of 10
// a checkpoint ("mm:ss.fff;") after its line, date and lap. The section
// headers take no more than a line of kNome.
constexpr std::size_t riga(std::size_t nome) { return nome + 256; }
constexpr std::size_t mappa(std::size_t nome, std::size_t punti) { return nome + 2 + 24 * punti; }
constexpr std::size_t predictive(std::size_t nome, std::size_t checkpoint) {
  return nome + 64 + 10 * checkpoint;
}
inline constexpr std::size_t kNome = 64;
inline constexpr std::size_t kIntestazioni = riga(kNome);
inline constexpr std::size_t kCircuito = riga(kNome) + mappa(kNome, kPuntiMappaPerCircuito) +
                                         kGiriPerCircuito * riga(kNome) +
                                         2 * predictive(kNome, kPuntiMappaPerCircuito);
}  // namespace circuitsFileBound

// The largest file the library in use can be (about 3.4 MB): its 20
// circuits at those bounds, and the section headers. A file larger than
// this is no library's own, and is refused unread: a key's file of a
// million laps took the screen for many seconds and half a gigabyte.
inline constexpr std::size_t kMaxByteFileCircuiti =
    kCircuitiInUso * circuitsFileBound::kCircuito + circuitsFileBound::kIntestazioni;

// Whether a library is one whose file the reader takes whole: each circuit
// within the laps, map points and predictive checkpoints above, and its file,
// every line at the longest the writer can give it, within
// kMaxByteFileCircuiti. A file of a few bytes a line can hold far more than
// that (a million lap lines of a one-letter name in 3.4 MB): it is refused
// as a file over the bound is, and a library beyond it is never saved, so
// that no save is refused at the next start.
bool withinFileBounds(const TrackManager& library);

// The record lines a read met, and those it skipped; whether the file was
// refused, larger than kMaxByteFileCircuiti or holding a library beyond
// the bounds of withinFileBounds (the library is then left empty).
struct CircuitsRead {
  std::size_t records = 0;
  std::size_t skipped = 0;
  bool tooLarge = false;
};

// Adds to library the circuits, maps, laps and predictive data of the stream.
CircuitsRead parseFileCircuiti(TrackManager& library, std::istream& in);

// A circuit name, as the circuit gives it, that a record line of the file
// holds and gives back: UTF-8 text without control characters (a line end
// would split the record), without ';', not beginning with '#' (the line
// would read as a comment) nor with the byte-order mark (the first record's
// would read as the file's).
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
