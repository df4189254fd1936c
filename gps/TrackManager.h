#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/Date.h"
#include "core/Position.h"
#include "core/Time.h"
#include "gps/CircuitsFile.h"
#include "gps/Lap.h"
#include "gps/Session.h"
#include "gps/Track.h"
#include "gps/TrackLine.h"

// The circuit library: every known circuit, keyed and ordered by its
// normalised name, with the sessions ridden on it (oldest first). Reads
// answer copies; every change to a stored circuit goes through the library,
// which keeps the circuit's sessions. Operations on a name that is not
// stored change nothing and answer the default value.
class TrackManager {
 public:
  TrackManager() = default;
  // Reads the circuits file at path; an empty library when it cannot be
  // opened, is larger than a library can be (kMaxByteFileCircuiti, the file
  // then left unread) or holds more than a library keeps (withinFileBounds).
  explicit TrackManager(const std::string& path);
  // What the file's read met (nothing for a library not read from a file).
  const CircuitsRead& lettura() const { return lettura_; }
  // Of several circuits with one normalised name only the first is kept.
  explicit TrackManager(const std::vector<Track>& tracks);

  // Replaces the circuits file as a whole. Throws std::runtime_error when it
  // could not be replaced, or when the library is beyond what the file's
  // reader takes (withinFileBounds); the old file is then left as it was.
  void saveToFile(const std::string& path) const;
  // The "t," and "s," lines of every circuit, as a file or as a list. The
  // file is replaced whole or not at all: false, with the error number in
  // error, when it could not be written.
  bool exportTracks(const std::string& path, int& error) const;
  std::vector<std::string> getTrackLines() const;
  // The day's lap-times report of a circuit on the USB key, its speeds in
  // the unit of the visual settings in use; written like the lines' file.
  bool exportLapTimes(const Track& track, int& error) const;

  std::size_t getTrackCount() const { return tracks_.size(); }
  // A default circuit for an index at or past the count, negative ones too.
  Track getTrackAt(int index) const;
  std::vector<Track> getTracks() const;
  bool contains(const Track& track) const { return tracks_.count(track) != 0; }
  Track getTrack(const Track& track) const;
  // Nothing changes when the name is already stored.
  void addTrack(const Track& track);
  void removeTrack(const Track& track) { tracks_.erase(track); }
  // Stores the circuit under its name, keeping the sessions stored there.
  void replaceTrack(const Track& track);
  // The write-back of a circuit taken from the library: the stored circuit
  // of that name replaced, its sessions kept. False, and nothing changes,
  // when the library holds no circuit of that name (it was reloaded since):
  // the library keeps its circuits, one never comes back by a write-back.
  bool updateTrack(const Track& track);
  // Stores the caller's copy under the new name with the old name's
  // sessions; nothing changes when another circuit has the new name.
  void rinominaTrack(const Track& track, const std::string& newName);
  // The circuit whose valid finish line is nearest the position, within
  // just under 4 arc-minutes of latitude and 6 of longitude. Throws
  // std::logic_error for an empty library and std::runtime_error when no
  // circuit is in that window.
  Track findNearestTrack(const Position& position) const;
  // Replaces the map; both predictive sequences are emptied with it.
  void setMap(const Track& track, const std::vector<Position>& points);
  // The reference line and date are shared by both references: the last set wins.
  void setPredictiveDayOf(const Track& track, const std::vector<std::int32_t>& times, const Date& date,
                          const TrackLine& line, const Time& lapTime);
  void setPredictiveBestOf(const Track& track, const std::vector<std::int32_t>& times, const Date& date,
                           const TrackLine& line);

  // A zero time, or 0, for a name not stored.
  Time getBestLap(const Track& track) const;
  float getMaxSpeed(const Track& track) const;
  // Best lap and its sectors, and both predictive references.
  void resetBestTimes(const Track& track);
  // Ideal lap and the best sectors.
  void resetIdealTimes(const Track& track);
  void resetAllTimes(const Track& track);

  std::vector<Session> getSessions(const Track& track) const;
  void setSessions(const Track& track, const std::vector<Session>& sessions);
  std::size_t getSessionCount(const Track& track) const;
  std::size_t getLastSessionLapCount(const Track& track) const;
  // Numbered with the current session count.
  void appendSession(const Track& track, const Date& date, const Time& ora);
  // To the last session; not stored when there is none.
  void addLap(const Track& track, const Lap& lap);
  // Appends sessions up to number n first, all with this date and time.
  void addLapToSession(const Track& track, std::uint32_t n, const Lap& lap, const Date& date,
                       const Time& ora);
  std::size_t getLapCount(const Track& track) const;
  std::size_t getTotalLapCount() const;
  // Also sets the circuit's top speed to 0.
  void clearSessions(const Track& track);

 private:
  // Stores track with the sessions stored under the name of sessionsOf,
  // whose entry goes.
  void store(const Track& track, const Track& sessionsOf);
  // Changes the stored circuit of that name in place of a copy and replace.
  template <typename Change>
  void changeTrack(const Track& track, Change change);

  std::map<Track, std::vector<Session>> tracks_;
  CircuitsRead lettura_;
};
