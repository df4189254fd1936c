/*
 * Writes circuits as text in two forms: numbered lines of finish and split coordinates in NMEA
 * form, and an Italian lap-times report. For the first, righeTS builds one circuit's lines,
 * scriviRigheTS streams them and scriviFileTS repeats that over a list. For the second,
 * percorsoTempi gives the path and scriviTempi fills the stream it is handed; neither opens a
 * file. No state is kept between calls.
 */
#include "gps/CircuitExport.h"

#include <cstdarg>
#include <cstdio>

#include "core/Paths.h"

namespace {

std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));

std::string format(const char* pattern, ...) {
  va_list args;
  va_start(args, pattern);
  va_list again;
  // The measuring pass uses up args, so the writing pass needs a copy taken before it.
  va_copy(again, args);
  const int size = std::vsnprintf(nullptr, 0, pattern, args);
  va_end(args);
  std::string text(size > 0 ? static_cast<std::size_t>(size) : 0, '\0');
  // size leaves out the closing null, so the limit is one more; that null lands on the string's
  // own terminator. A negative size, a formatting error, gives an empty text.
  if (size > 0) std::vsnprintf(&text[0], text.size() + 1, pattern, again);
  va_end(again);
  return text;
}

// n is the split's number, not the circuit's: split 2 with heading 7 begins "s,02,SPLIT2," and
// ends "007,1,,,".
std::string splitLine(int n, const TrackLine& line) {
  return format("s,%02d,SPLIT%d,%s,%s,%03d,1,,,\n", n, n, line.position().latitude().toNmea().c_str(),
                line.position().longitude().toNmea().c_str(), line.heading());
}

// The report's line for one line of the circuit: its coordinates as they
// were read, when both are set.
std::string coordinateLine(const char* label, const char* missing, const TrackLine& line) {
  const Position& p = line.position();
  if (p.latitude().value() == 0 || p.longitude().value() == 0) return missing;
  return std::string(label) + p.latitude().text() + "  Longitudine:" + p.longitude().text();
}

// A circuit name may hold characters that the key's FAT file system refuses
// or that would lead the path elsewhere: they become '_' in the file name.
std::string fileNamePart(const std::string& name) {
  std::string part = name;
  for (char& c : part) {
    // Where char is signed, UTF-8 bytes from 0x80 up would be negative and pass for control
    // characters; as unsigned they stay in the name.
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F || std::string("\\/:*?\"<>|").find(c) != std::string::npos) c = '_';
  }
  return part;
}

}  // namespace

std::vector<std::string> righeTS(const Track& track, int n) {
  std::vector<std::string> lines;
  const TrackLine finish = track.getFinishLine();
  if (finish.isValid())
    lines.push_back(format("t,%02d,%s,%s,%s,%03d,1,,,\n", n, track.getName().c_str(),
                           finish.position().latitude().toNmea().c_str(),
                           finish.position().longitude().toNmea().c_str(), finish.heading()));
  const TrackLine splits[3] = {track.getSplit1Line(), track.getSplit2Line(), track.getSplit3Line()};
  // The number is the split's place, not a running count: with split 1 invalid, a valid split 2 is
  // still written as SPLIT2.
  for (int i = 0; i < 3; ++i)
    if (splits[i].isValid()) lines.push_back(splitLine(i + 1, splits[i]));
  return lines;
}

void scriviRigheTS(std::ostream& out, const Track& track, int n) {
  for (const std::string& line : righeTS(track, n)) out << line << std::flush;
}

void scriviFileTS(const std::vector<Track>& tracks, std::ostream& out) {
  int n = 1;
  // n advances even when a circuit writes no line: of three circuits with nothing valid in the
  // second, the others keep 01 and 03.
  for (const Track& track : tracks) scriviRigheTS(out, track, n++);
  out << '\n';
}

std::string percorsoTempi(const Track& track, const Date& today) {
  return PATH_USB_MOUNT + ("Tempi_" + fileNamePart(track.getName()) + "_" + today.toString(1) + ".txt");
}

void scriviTempi(const Track& track, const std::vector<Session>& sessions, const Date& today, bool miles,
                 std::ostream& out) {
  out << "Tempi circuito di: " << track.getName() << '\n';
  out << "Data odierna: " << today.toString(4) << '\n';
  out << coordinateLine("Coordinate traguardo, Latitudine:", "Coordinate traguardo non presenti",
                        track.getFinishLine())
      << '\n';
  out << coordinateLine("Coordinate split1,    Latitudine:", "Coordinate split1 non presenti",
                        track.getSplit1Line())
      << '\n';
  out << coordinateLine("Coordinate split2,    Latitudine:", "Coordinate split2 non presenti",
                        track.getSplit2Line())
      << '\n';
  out << coordinateLine("Coordinate split3,    Latitudine:", "Coordinate split3 non presenti",
                        track.getSplit3Line())
      << '\n';
  out << '\n';
  out << "Giro       Tempo       Split1      Split2      Split3      Split4      Velocita Massima\n";
  out << '\n';
  // Testing before the decrement keeps the unsigned index from wrapping in the body: three
  // sessions give 2, 1, 0, printed as 3, 2, 1, and an empty list gives no session lines.
  for (std::size_t i = sessions.size(); i-- > 0;) {
    const Session& session = sessions[i];
    out << format("Session: %u, Data:%s Ora:%s", static_cast<unsigned>(i + 1),
                  session.getDate().toString(4).c_str(), session.getOra().toString(11).c_str())
        << '\n';
    const std::vector<Lap>& laps = session.getLaps();
    for (std::size_t j = 0; j < laps.size(); ++j) {
      const Lap& lap = laps[j];
      out << format("Lap %03u", static_cast<unsigned>(j + 1)) << "    " << lap.lapTime.toString(5);
      for (const Time& sector : lap.sectorTime) out << "    " << sector.toString(6);
      out << "    " << format(miles ? "%.0f Mph" : "%.0f Km/h", static_cast<double>(lap.topSpeed)) << '\n';
    }
  }
}
