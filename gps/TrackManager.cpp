/*
 * Holds circuits as the keys of an ordered map with their sessions as the values, loads that map
 * from a file and writes it out again. A Track passed to a lookup serves only as a name:
 * normalised names are compared and its other fields ignored. Since map keys are const, a stored
 * circuit is altered either by erasing it and emplacing a new one (store) or by taking its node
 * out and putting it back (changeTrack), and both carry the sessions along. Output text is built
 * in memory and then handed over for a single write.
 */
#include "gps/TrackManager.h"

#include <QDebug>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>

#include "core/VisualSettings.h"
#include "gps/CircuitExport.h"
#include "gps/CircuitsFile.h"
#include "platform/AtomicFile.h"

namespace {

// Half-widths of the window around a finish line, in raw units.
constexpr std::int64_t kWindowLatitude = 39999;
// findNearestTrack takes 600000 raw units to a degree, so an arc-minute is 10000 units and 59999
// stays just under six.
constexpr std::int64_t kWindowLongitude = 59999;

}  // namespace

TrackManager::TrackManager(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    qWarning("ERRORE: File circuiti non aperto");
    return;
  }
  qDebug("GPS: File circuiti aperto");
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  // Checked before parsing, so an oversized file costs no reading. When the size itself cannot be
  // found, the file is parsed all the same.
  if (!error && size > kMaxByteFileCircuiti) {
    qWarning("TRACKMANAGER: file circuiti di %llu byte, oltre i %llu di una libreria: non letto",
             static_cast<unsigned long long>(size), static_cast<unsigned long long>(kMaxByteFileCircuiti));
    lettura_.tooLarge = true;
    return;
  }
  lettura_ = parseFileCircuiti(*this, in);
  qDebug("GPS: Parse file circuiti fatto");
}

TrackManager::TrackManager(const std::vector<Track>& tracks) {
  // emplace never overwrites an existing key, so a later circuit with the same normalised name is
  // dropped.
  for (const Track& track : tracks) tracks_.emplace(track, std::vector<Session>());
}

void TrackManager::saveToFile(const std::string& path) const {
  // A file the next start would refuse must not replace one it reads.
  if (!withinFileBounds(*this)) {
    qWarning("TRACKMANAGER: libreria oltre quanto tiene il file circuiti: %s non scritto", path.c_str());
    throw std::runtime_error("circuits file beyond the library's bounds, not written: " + path);
  }
  // The whole text exists before the file is touched, so a failure while composing it leaves the
  // old file alone.
  std::ostringstream out;
  scriviFileCircuiti(*this, out);
  if (!writeFileAtomically(path, out.str())) throw std::runtime_error("circuits file not written: " + path);
}

bool TrackManager::exportTracks(const std::string& path, int& error) const {
  std::ostringstream out;
  scriviFileTS(getTracks(), out);
  return writeFileAtomically(path, out.str(), error);
}

std::vector<std::string> TrackManager::getTrackLines() const {
  std::vector<std::string> lines;
  // Circuits are numbered from 1 in name order, so adding or removing one shifts the numbers of
  // those after it.
  int n = 1;
  for (const auto& entry : tracks_) {
    for (std::string& line : righeTS(entry.first, n)) lines.push_back(std::move(line));
    ++n;
  }
  return lines;
}

bool TrackManager::exportLapTimes(const Track& track, int& error) const {
  const unsigned unitaVel = currentVisualSettings->getUnitaVel();
  // The same Date goes into the report and into its path, so the two cannot disagree.
  const Date today;
  std::ostringstream out;
  scriviTempi(track, getSessions(track), today, unitaVel == 1 || unitaVel == 2, out);
  return writeFileAtomically(percorsoTempi(track, today), out.str(), error);
}

Track TrackManager::getTrackAt(int index) const {
  // The cast turns a negative index into a huge one, -1 into 4294967295, so one comparison covers
  // both ends. The step to the entry below is linear in the index, as map iterators move one at a
  // time.
  if (static_cast<unsigned>(index) >= tracks_.size()) return Track();
  return std::next(tracks_.begin(), index)->first;
}

std::vector<Track> TrackManager::getTracks() const {
  std::vector<Track> tracks;
  tracks.reserve(tracks_.size());
  for (const auto& entry : tracks_) tracks.push_back(entry.first);
  return tracks;
}

Track TrackManager::getTrack(const Track& track) const {
  const auto it = tracks_.find(track);
  return it == tracks_.end() ? Track() : it->first;
}

// An existing entry wins, with its circuit data and sessions untouched; replaceTrack is the call
// that overwrites.
void TrackManager::addTrack(const Track& track) { tracks_.emplace(track, std::vector<Session>()); }

void TrackManager::replaceTrack(const Track& track) { store(track, track); }

bool TrackManager::updateTrack(const Track& track) {
  if (!contains(track)) return false;
  store(track, track);
  return true;
}

// The data stored is the caller's copy, not the library's. A new name that differs only in outer
// spaces normalises to the old one, is found by contains, and changes nothing.
void TrackManager::rinominaTrack(const Track& track, const std::string& newName) {
  Track renamed(track);
  renamed.setName(newName);
  if (!contains(renamed)) store(renamed, track);
}

// The sessions are moved out before the erase destroys them, and the erase comes before the
// emplace, which would otherwise do nothing when the name is unchanged. Neither argument may refer
// to the key being erased; the public reads return copies, so callers hold no such reference. The
// new key is copy-constructed, so the valid flags of its lines come across, which assignment would
// not do.
void TrackManager::store(const Track& track, const Track& sessionsOf) {
  std::vector<Session> sessions;
  const auto it = tracks_.find(sessionsOf);
  if (it != tracks_.end()) {
    sessions = std::move(it->second);
    tracks_.erase(it);
  }
  tracks_.emplace(track, std::move(sessions));
}

Track TrackManager::findNearestTrack(const Position& position) const {
  // Kept apart from the failure at the end, so a caller can tell an empty library from a position
  // far from every circuit.
  if (tracks_.empty()) throw std::logic_error("nessuna Track caricata nella libreria");
  const std::int64_t lat = position.latitude().value();
  const std::int64_t lon = position.longitude().value();
  // A raw unit of longitude is shorter than one of latitude by the cosine
  // of the latitude: the nearest line is chosen on the ground.
  const double lonScale = std::cos(static_cast<double>(lat) / 600000.0 * M_PI / 180.0);
  const Track* nearest = nullptr;
  double nearestDistance = std::numeric_limits<double>::infinity();
  for (const auto& entry : tracks_) {
    const TrackLine& finish = entry.first.getFinishLine();
    // An unset line sits at (0, 0) and must not compete as a real place.
    if (!finish.isValid()) continue;
    const std::int64_t dLat = std::llabs(lat - finish.position().latitude().value());
    const std::int64_t dLon = std::llabs(lon - finish.position().longitude().value());
    // The window is tested in raw units, before the longitude is scaled, so its width on the
    // ground shrinks towards the poles.
    if (dLat > kWindowLatitude || dLon > kWindowLongitude) continue;
    const double east = static_cast<double>(dLon) * lonScale;
    const double distance = static_cast<double>(dLat * dLat) + east * east;
    // The strict comparison leaves a tie with the circuit that comes first by name.
    if (distance < nearestDistance) {
      nearestDistance = distance;
      nearest = &entry.first;
    }
  }
  if (nearest == nullptr) throw std::runtime_error("nessuna Track entro la distanza massima");
  return *nearest;
}

// Extracting the node makes its key writable without copying the circuit, and the sessions travel
// in the same node. The change must leave the name alone: if it took the name of another circuit,
// insert would refuse the node and the circuit would be lost with it.
template <typename Change>
void TrackManager::changeTrack(const Track& track, Change change) {
  auto node = tracks_.extract(track);
  if (node.empty()) return;
  // The name, and so the place in the map, does not change.
  change(node.key());
  tracks_.insert(std::move(node));
}

void TrackManager::setMap(const Track& track, const std::vector<Position>& points) {
  changeTrack(track, [&points](Track& stored) {
    // addMapPoint only appends, so the old points must go first. This also empties the predictive
    // sequences, so new ones have to be set after the map. An empty list of points still sets the
    // map flag.
    stored.clearMap();
    for (const Position& point : points) stored.addMapPoint(point);
    stored.setHasMap();
  });
}

void TrackManager::setPredictiveDayOf(const Track& track, const std::vector<std::int32_t>& times,
                                      const Date& date, const TrackLine& line, const Time& lapTime) {
  changeTrack(track, [&](Track& stored) {
    stored.setPredictiveReferenceLine(line);
    stored.setReferenceDate(date);
    stored.setPredictiveDay(times);
    stored.setPredictiveDayLap(lapTime);
  });
}

void TrackManager::setPredictiveBestOf(const Track& track, const std::vector<std::int32_t>& times,
                                       const Date& date, const TrackLine& line) {
  // The day's sequence and its lap time stay as they were, although the reference line and date
  // they share with the best are replaced.
  changeTrack(track, [&](Track& stored) {
    stored.setPredictiveReferenceLine(line);
    stored.setReferenceDate(date);
    stored.setPredictiveBest(times);
  });
}

Time TrackManager::getBestLap(const Track& track) const {
  const auto it = tracks_.find(track);
  // A stored circuit without a best lap answers noTime(), while an unknown name answers a default
  // Time.
  return it == tracks_.end() ? Time() : it->first.getBestLap();
}

float TrackManager::getMaxSpeed(const Track& track) const {
  const auto it = tracks_.find(track);
  return it == tracks_.end() ? 0.0f : it->first.getMaxSpeed();
}

// The map, the reference line and date, the ideal lap and the best sectors all stay.
void TrackManager::resetBestTimes(const Track& track) {
  changeTrack(track, [](Track& stored) {
    stored.setBestLap(noTime());
    for (int n = 1; n <= 4; ++n) stored.setBestLapSplit(noTime(), n);
    stored.clearPredictiveBest();
    stored.clearPredictiveDay();
  });
}

void TrackManager::resetIdealTimes(const Track& track) {
  changeTrack(track, [](Track& stored) {
    stored.setIdealLap(noTime());
    for (int n = 1; n <= 4; ++n) stored.setBestSplit(noTime(), n);
  });
}

// The three steps touch separate values, so their order is free. The circuit keeps its lines and
// map.
void TrackManager::resetAllTimes(const Track& track) {
  resetBestTimes(track);
  resetIdealTimes(track);
  clearSessions(track);
}

std::vector<Session> TrackManager::getSessions(const Track& track) const {
  const auto it = tracks_.find(track);
  return it == tracks_.end() ? std::vector<Session>() : it->second;
}

// The list is stored as given, numbers included; appendSession and addLapToSession rely on a
// session's number matching its position.
void TrackManager::setSessions(const Track& track, const std::vector<Session>& sessions) {
  const auto it = tracks_.find(track);
  if (it != tracks_.end()) it->second = sessions;
}

std::size_t TrackManager::getSessionCount(const Track& track) const {
  const auto it = tracks_.find(track);
  return it == tracks_.end() ? 0 : it->second.size();
}

std::size_t TrackManager::getLastSessionLapCount(const Track& track) const {
  const auto it = tracks_.find(track);
  if (it == tracks_.end() || it->second.empty()) return 0;
  return it->second.back().getLapCount();
}

void TrackManager::appendSession(const Track& track, const Date& date, const Time& ora) {
  const auto it = tracks_.find(track);
  if (it == tracks_.end()) return;
  // The size before the append is the new number: with three sessions stored, numbered 0 to 2, the
  // next is 3.
  it->second.emplace_back(static_cast<std::uint32_t>(it->second.size()), date, ora);
}

void TrackManager::addLap(const Track& track, const Lap& lap) {
  const auto it = tracks_.find(track);
  if (it == tracks_.end() || it->second.empty()) return;
  it->second.back().addLap(lap);
}

// With sessions 0 and 1 stored and n = 4, sessions 2, 3 and 4 are created and the lap goes into 4.
// Sessions already there keep their own date and time.
void TrackManager::addLapToSession(const Track& track, std::uint32_t n, const Lap& lap, const Date& date,
                                   const Time& ora) {
  const auto it = tracks_.find(track);
  if (it == tracks_.end()) return;
  std::vector<Session>& sessions = it->second;
  while (sessions.size() <= n) sessions.emplace_back(static_cast<std::uint32_t>(sessions.size()), date, ora);
  sessions[n].addLap(lap);
}

std::size_t TrackManager::getLapCount(const Track& track) const {
  const auto it = tracks_.find(track);
  if (it == tracks_.end()) {
    // A known circuit without laps also answers 0; only this warning tells the two cases apart.
    qWarning(" Errore in in lap count");
    return 0;
  }
  std::size_t laps = 0;
  for (const Session& session : it->second) laps += session.getLapCount();
  return laps;
}

std::size_t TrackManager::getTotalLapCount() const {
  std::size_t laps = 0;
  for (const auto& entry : tracks_)
    for (const Session& session : entry.second) laps += session.getLapCount();
  return laps;
}

void TrackManager::clearSessions(const Track& track) {
  const auto it = tracks_.find(track);
  if (it == tracks_.end()) return;
  // Sessions are the map's value and can be cleared through the iterator, but the top speed
  // belongs to the const key and needs changeTrack.
  it->second.clear();
  changeTrack(track, [](Track& stored) { stored.setMaxSpeed(0); });
}
