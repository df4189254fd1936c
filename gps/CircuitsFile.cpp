#include "gps/CircuitsFile.h"

#include <QDebug>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <locale>
#include <map>
#include <sstream>
#include <stdexcept>

#include "core/FieldReader.h"
#include "core/Latitude.h"
#include "core/Longitude.h"
#include "core/StringConversions.h"
#include "core/Utf8Text.h"
#include "gps/CircuitFields.h"
#include "gps/TrackManager.h"

namespace {

// A damaged lap line must not make the library invent thousands of
// sessions: the sessions of a circuit are numbered from 0 without gaps, and
// only the lap-less sessions between two written ones come back from the
// file, so the lines of one circuit may invent at most this many sessions in
// all (not a hundred a line, which lets a file of lines that each leap a
// hundred ahead grow the library far beyond the file).
constexpr std::uint32_t kMaxSessioniMancanti = 100;

const char kUnsetLine[] = "0000.0000,S;00000.0000,E;000;";

std::string lapTimeText(const Time& time) { return time.toString(2); }

// A time of milliseconds (a predictive checkpoint) in the lap-time form,
// which writes the minutes within the hour only.
std::string lapTimeText(std::int32_t milliseconds) {
  const std::uint32_t ms = static_cast<std::uint32_t>(milliseconds);
  return Time(0, ms % 3600000u / 60000u, ms / 1000u % 60u, ms % 1000u).toString(2);
}

std::string lineText(const TrackLine& line) {
  if (!line.isValid()) return kUnsetLine;
  char heading[16];
  std::snprintf(heading, sizeof heading, "%03d", line.heading());
  return line.position().latitude().toNmea() + ";" + line.position().longitude().toNmea() + ";" + heading +
         ";";
}

std::string speedText(float speed) {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out << static_cast<double>(speed);
  return out.str();
}

// Fields 11 to 18 of a lap line: a number read as a float, truncated.
std::uint32_t sampleWord(const std::string& field) {
  const float value = stringToFloat(field);
  if (!(value > -2147483649.0f && value < 2147483648.0f))
    throw std::runtime_error("bad conversion: " + field);
  return static_cast<std::uint32_t>(static_cast<std::int32_t>(value));
}

void writePredictiveLine(std::ostream& out, const Track& track, const Time& lap,
                         const std::vector<std::int32_t>& times) {
  if (times.empty()) return;
  std::string line = track.getName() + ";" + lineText(track.getPredictiveReferenceLine()) +
                     track.getReferenceDate().toString(0) + ";" + lapTimeText(lap) + ";";
  for (std::int32_t time : times) line += lapTimeText(time) + ";";
  out << line << '\n' << std::flush;
}

// The name field of a map, lap or predictive line, taken as the record's
// name is, so that the line finds its circuit.
std::string nameField(FieldReader& fields) {
  const std::string field = fields.next(';');
  return circuitNameText(field).value_or(field);
}

// Field n (from 2) of a predictive line, its name into name; empty when the
// line has no name.
std::string predictiveField(const std::string& line, std::string& name, int n) {
  FieldReader fields(line);
  name = nameField(fields);
  if (name.empty()) return std::string();
  for (int i = 2; i < n; ++i) fields.next(';');
  return fields.next(';');
}

// What a read adds up while it goes: the longest file the records and lap
// lines read so far can be written as, and the laps of each circuit. The
// maps and predictive references, which a later line replaces, are counted
// once the read is over (withinFileBounds).
class ReadSize {
 public:
  // False once the library read is larger than any library the file holds.
  bool record(const Track& track) { return add(circuitsFileBound::riga(track.getName().size())); }
  bool lap(const Track& track) {
    return ++laps_[track.getName()] <= kGiriPerCircuito &&
           add(circuitsFileBound::riga(track.getName().size()));
  }

 private:
  bool add(std::size_t bytes) {
    bytes_ += bytes;
    return bytes_ <= kMaxByteFileCircuiti;
  }
  std::size_t bytes_ = circuitsFileBound::kIntestazioni;
  std::map<std::string, std::size_t> laps_;
};

}  // namespace

bool withinFileBounds(const TrackManager& library) {
  using namespace circuitsFileBound;
  std::size_t bytes = kIntestazioni;
  for (const Track& track : library.getTracks()) {
    const std::size_t name = track.getName().size();
    const std::size_t laps = library.getLapCount(track);
    const std::size_t points = track.getMapPointCount();
    const std::size_t best = track.getPredictiveBestCount();
    const std::size_t day = track.getPredictiveDayCount();
    if (laps > kGiriPerCircuito || points > kPuntiMappaPerCircuito || best > kPuntiMappaPerCircuito ||
        day > kPuntiMappaPerCircuito)
      return false;
    // The writer leaves out an empty map or predictive reference.
    bytes += riga(name) + laps * riga(name) + (points > 0 ? mappa(name, points) : 0) +
             (best > 0 ? predictive(name, best) : 0) + (day > 0 ? predictive(name, day) : 0);
    if (bytes > kMaxByteFileCircuiti) return false;
  }
  return true;
}

bool fitsCircuitsFile(const std::string& name) {
  if (!name.empty() && name[0] == '#') return false;
  // The first record's name would read as the file's encoding mark.
  if (name.rfind(kUtf8ByteOrderMark, 0) == 0) return false;
  const bool controllo = std::any_of(name.begin(), name.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f || c == ';';
  });
  return !controllo && isUtf8Text(name);
}

std::optional<Track> leggiRigaTrack(const std::string& line) {
  const std::optional<std::string> name = circuitNameText(FieldReader(line).next(';'));
  if (!name || name->find_first_not_of(' ') == std::string::npos || !fitsCircuitsFile(Track(*name).getName()))
    return std::nullopt;
  Track track;
  track.setSplit3Line(TrackLine());
  if (!readTrackRecord(track, line, RecordSource::File))
    qWarning("TRACKMANAGER: circuito %s, campi non leggibili lasciati fuori: %.120s", track.getName().c_str(),
             line.c_str());
  return track;
}

Track parseRigaTrack(const std::string& line) { return leggiRigaTrack(line).value_or(Track()); }

Position parsePuntoMappa(const std::string& field) {
  const std::size_t comma = field.find(',');
  try {
    const std::int32_t lat = stringToInt(field.substr(0, comma));
    const std::int32_t lon =
        stringToInt(comma == std::string::npos ? std::string() : field.substr(comma + 1));
    return Position(Latitude(lat), Longitude(lon));
  } catch (const std::runtime_error&) {
    return Position();
  }
}

std::vector<Position> parseRigaMappa(const std::string& line, std::string& name) {
  FieldReader fields(line);
  name = nameField(fields);
  std::vector<Position> points;
  if (name.empty()) return points;
  for (std::string field = fields.next(';'); !field.empty(); field = fields.next(';'))
    points.push_back(parsePuntoMappa(field));
  return points;
}

Lap parseRigaGiro(const std::string& line, std::string& name, std::optional<std::uint32_t>& number,
                  Date& date, Time& time) {
  Lap lap;
  FieldReader fields(line);
  name = nameField(fields);
  if (name.empty()) name = "error";
  try {
    const std::string session = fields.next(';');
    number = session.empty() ? 0u : stringToUInt(session);
    for (int i = 0; i < 4; ++i) {
      readLapTime(fields.next(';'), i == 0 ? lap.lapTime : lap.sectorTime[i - 1]);
    }
    std::string field = fields.next(';');
    if (!field.empty()) lap.topSpeed = stringToFloat(field);
    for (int word : {SensorSample::MOTORE, SensorSample::VELOCITA_1, SensorSample::VELOCITA_2}) {
      field = fields.next(';');
      if (!field.empty()) lap.sample.parole[word] = stringToUInt(field);
    }
    for (int word = 0; word < 8; ++word) {
      field = fields.next(';');
      if (!field.empty()) lap.sample.parole[word] = sampleWord(field);
    }
    field = fields.next(';');
    const std::optional<Date> day = field.empty() ? std::nullopt : Date::parse(field, 0);
    date = day ? *day : Date(1, 1, 2000);
    field = fields.next(';');
    const std::optional<Time> ora = field.empty() ? std::nullopt : Time::parse(field, 0);
    time = ora ? *ora : Time();
    field = fields.next(';');
    if (!readLapTime(field, lap.sectorTime[3])) lap.sectorTime[3] = noTime();
  } catch (const std::exception&) {
    // What was read before the bad field stays.
  }
  return lap;
}

std::vector<std::int32_t> parseTempiPredictive(const std::string& line, std::string& name) {
  FieldReader fields(line);
  name = nameField(fields);
  std::vector<std::int32_t> times;
  if (name.empty()) return times;
  for (int i = 2; i <= 6; ++i) fields.next(';');
  try {
    for (std::string field = fields.next(';'); !field.empty(); field = fields.next(';')) {
      Time time;
      if (!readLapTime(field, time)) break;
      times.push_back(static_cast<std::int32_t>(time.value()));
    }
  } catch (const std::exception&) {
    // The list ends with the times read before the bad one.
  }
  return times;
}

Date parseDataPredictive(const std::string& line, std::string& name) {
  const std::string field = predictiveField(line, name, 5);
  try {
    const std::optional<Date> date = field.empty() ? std::nullopt : Date::parse(field, 0);
    if (date) return *date;
  } catch (const std::exception&) {
  }
  return Date();
}

TrackLine parseLineaPredictive(const std::string& line, std::string& name) {
  FieldReader fields(line);
  name = nameField(fields);
  if (name.empty()) return TrackLine();
  const std::string lat = fields.next(';');
  const std::string lon = fields.next(';');
  const std::string heading = fields.next(';');
  if (lat.empty() || lon.empty() || heading.empty()) return TrackLine();
  try {
    return TrackLine(readPosition(lat, lon), stringToUInt(heading));
  } catch (const std::exception&) {
    return TrackLine();
  }
}

Time parseGiroPredictive(const std::string& line, std::string& name) {
  const std::string field = predictiveField(line, name, 6);
  Time time;
  try {
    readLapTime(field, time);
  } catch (const std::exception&) {
    time = Time();
  }
  return time;
}

CircuitsRead parseFileCircuiti(TrackManager& library, std::istream& in) {
  qDebug("TRACKMANAGER: Inizio parsing file circuiti");
  CircuitsRead read;
  enum class Section { Records, Maps, Sessions, PredictiveBest, PredictiveDay };
  Section section = Section::Records;
  unsigned renameCounter = 1;
  // The sessions without a line of their own the file made so far, by circuit.
  std::map<std::string, std::uint32_t> invented;
  ReadSize size;
  // A file holding more than a library keeps is refused whole, as soon as
  // that shows: its read stops there, so it costs no more than a library.
  const auto refuse = [&](const char* what) {
    qWarning("TRACKMANAGER: file circuiti oltre quanto tiene una libreria (%s): non letto", what);
    library = TrackManager();
    read.tooLarge = true;
    return read;
  };
  std::string line;
  for (bool first = true; std::getline(in, line); first = false) {
    // A file a PC text editor saved may begin with the UTF-8 byte-order
    // mark, which is no part of its first line, and end its lines with CR LF.
    if (first && line.rfind(kUtf8ByteOrderMark, 0) == 0) line.erase(0, sizeof kUtf8ByteOrderMark - 1);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    std::string name;
    switch (section) {
      case Section::Records: {
        if (line == "Mappe:") {
          section = Section::Maps;
          break;
        }
        ++read.records;
        std::optional<Track> letto = leggiRigaTrack(line);
        if (!letto) {
          // One damaged record must not cost the others.
          ++read.skipped;
          qWarning("TRACKMANAGER: circuito non leggibile, riga saltata: %.80s", line.c_str());
          break;
        }
        Track& track = *letto;
        while (library.contains(track)) {
          char renamed[32];
          std::snprintf(renamed, sizeof renamed, "Error%02u", renameCounter++);
          track.setName(renamed);
        }
        library.addTrack(track);
        if (!size.record(track)) return refuse("circuiti");
        break;
      }
      case Section::Maps: {
        if (line == "Sessions:") {
          section = Section::Sessions;
          break;
        }
        const std::vector<Position> points = parseRigaMappa(line, name);
        if (points.size() > kPuntiMappaPerCircuito) return refuse("punti di una mappa");
        library.setMap(Track(name), points);
        break;
      }
      case Section::Sessions: {
        if (line == "PredictiveBest:") {
          section = Section::PredictiveBest;
          break;
        }
        std::optional<std::uint32_t> number;
        Date date;
        Time time;
        const Lap lap = parseRigaGiro(line, name, number, date, time);
        const Track track(name);
        if (!library.contains(track)) break;
        if (!number) {
          qWarning("TRACKMANAGER: riga giro senza numero di sessione, ignorata: %s", line.c_str());
          break;
        }
        const std::size_t count = library.getSessionCount(track);
        std::uint32_t& made = invented[track.getName()];
        const std::uint64_t gap = *number > count ? *number - count : 0;
        if (gap > kMaxSessioniMancanti - made) {
          qWarning("TRACKMANAGER: sessione %u fuori dai limiti (%zu sessioni), riga giro ignorata", *number,
                   count);
          break;
        }
        made += static_cast<std::uint32_t>(gap);
        library.addLapToSession(track, *number, lap, date, time);
        if (!size.lap(track)) return refuse("giri");
        break;
      }
      case Section::PredictiveBest: {
        if (line == "PredictiveDay:") {
          section = Section::PredictiveDay;
          break;
        }
        const std::vector<std::int32_t> times = parseTempiPredictive(line, name);
        if (times.size() > kPuntiMappaPerCircuito) return refuse("tempi predictive");
        library.setPredictiveBestOf(Track(name), times, parseDataPredictive(line, name),
                                    parseLineaPredictive(line, name));
        break;
      }
      case Section::PredictiveDay: {
        const std::vector<std::int32_t> times = parseTempiPredictive(line, name);
        if (times.size() > kPuntiMappaPerCircuito) return refuse("tempi predictive");
        library.setPredictiveDayOf(Track(name), times, parseDataPredictive(line, name),
                                   parseLineaPredictive(line, name), parseGiroPredictive(line, name));
        break;
      }
    }
  }
  if (!withinFileBounds(library)) return refuse("mappe e tempi predictive");
  return read;
}

void scriviRigaTrack(const TrackManager& library, std::ostream& out, const Track& track) {
  std::string line = track.getName() + ";" + lineText(track.getFinishLine()) +
                     lineText(track.getSplit1Line()) + lineText(track.getSplit2Line()) +
                     lapTimeText(track.getBestLap()) + ";" + lapTimeText(track.getIdealLap()) + ";" +
                     speedText(library.getMaxSpeed(track)) + ";";
  for (int n = 1; n <= 3; ++n) line += lapTimeText(track.getBestSplit(n)) + ";";
  for (int n = 1; n <= 3; ++n) line += lapTimeText(track.getBestLapSplit(n)) + ";";
  line += lineText(track.getSplit3Line()) + lapTimeText(track.getBestSplit(4)) + ";" +
          lapTimeText(track.getBestLapSplit(4)) + ";";
  out << line;
}

void scriviRigaMappa(std::ostream& out, const Track& track) {
  if (!track.hasMap() || track.getMapPointCount() == 0) return;
  std::string line = track.getName() + ";";
  char point[32];
  for (std::size_t i = 0; i < track.getMapPointCount(); ++i) {
    const Position p = track.getMapPoint(i);
    std::snprintf(point, sizeof point, "%d,%d;", p.latitude().value(), p.longitude().value());
    line += point;
  }
  out << line << '\n' << std::flush;
}

void scriviRigheSessioni(std::ostream& out, const Lap& lap, const std::string& name, const Session& session) {
  std::string line = name + ";" + std::to_string(session.getNumber()) + ";" + lapTimeText(lap.lapTime) + ";";
  for (int i = 0; i < 3; ++i) line += lapTimeText(lap.sectorTime[i]) + ";";
  line += speedText(lap.topSpeed) + ";";
  for (int word : {SensorSample::MOTORE, SensorSample::VELOCITA_1, SensorSample::VELOCITA_2})
    line += std::to_string(lap.sample.parole[word]) + ";";
  for (int word = 0; word < 8; ++word)
    line += std::to_string(static_cast<std::int32_t>(lap.sample.parole[word])) + ";";
  line += session.getDate().toString(0) + ";" + session.getOra().toString(0) + ";" +
          lapTimeText(lap.sectorTime[3]) + ";";
  out << line;
}

void scriviRigaPredictiveBest(std::ostream& out, const Track& track) {
  std::vector<std::int32_t> times(track.getPredictiveBestCount());
  for (std::size_t i = 0; i < times.size(); ++i) times[i] = track.getPredictiveBest(i);
  writePredictiveLine(out, track, track.getBestLap(), times);
}

void scriviRigaPredictiveDay(std::ostream& out, const Track& track) {
  std::vector<std::int32_t> times(track.getPredictiveDayCount());
  for (std::size_t i = 0; i < times.size(); ++i) times[i] = track.getPredictiveDay(i);
  writePredictiveLine(out, track, track.getPredictiveDayLap(), times);
}

void scriviFileCircuiti(const TrackManager& library, std::ostream& out) {
  const std::vector<Track> tracks = library.getTracks();
  for (const Track& track : tracks) {
    scriviRigaTrack(library, out, track);
    out << '\n' << std::flush;
  }
  out << "\nMappe:\n\n" << std::flush;
  for (const Track& track : tracks) scriviRigaMappa(out, track);
  out << "\n\nSessions:\n\n" << std::flush;
  for (const Track& track : tracks) {
    for (const Session& session : library.getSessions(track)) {
      for (const Lap& lap : session.getLaps()) {
        scriviRigheSessioni(out, lap, track.getName(), session);
        out << '\n' << std::flush;
      }
    }
  }
  out << "\nPredictiveBest:\n\n" << std::flush;
  for (const Track& track : tracks) scriviRigaPredictiveBest(out, track);
  out << "\nPredictiveDay:\n\n" << std::flush;
  for (const Track& track : tracks) scriviRigaPredictiveDay(out, track);
}
