#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Date.h"
#include "core/Position.h"
#include "core/Time.h"
#include "gps/TrackLine.h"

// One circuit: its name, finish line and up to three split lines, best and
// ideal times with their sectors, top speed, the recorded map of one lap and
// the predictive-lap references. A value, copied freely; circuits are
// identified and ordered by their normalised name.
class Track {
 public:
  Track();
  explicit Track(const std::string& name);
  Track(const Track& other) = default;
  // Copies everything, except that each of the five lines takes the
  // source's position and heading only when the source line is valid, and
  // the target's valid flags never change. Containers that assign their
  // elements (sorting, erasing in the middle) would apply this rule too:
  // the library keeps circuits in a map and copies are constructed.
  Track& operator=(const Track& other);

  // Normalised names compared bytewise: the order of the circuit library.
  bool operator<(const Track& other) const { return normalised_ < other.normalised_; }

  // Reads one circuit record line into this circuit (see readTrackRecord).
  void fromRecord(const std::string& record);

  // Without spaces at either end; "Error" when nothing is left.
  const std::string& getName() const { return normalised_; }
  void setName(const std::string& name);

  const TrackLine& getFinishLine() const { return finish_; }
  const TrackLine& getSplit1Line() const { return splits_[0]; }
  const TrackLine& getSplit2Line() const { return splits_[1]; }
  const TrackLine& getSplit3Line() const { return splits_[2]; }
  const TrackLine& getPredictiveReferenceLine() const { return predictiveLine_; }
  // A new finish line makes the best lap meaningless.
  void setFinishLine(const TrackLine& line);
  // A new split line changes what the sectors mean: both sector sets and
  // the ideal lap are discarded.
  void setSplit1Line(const TrackLine& line);
  void setSplit2Line(const TrackLine& line);
  void setSplit3Line(const TrackLine& line);
  void setPredictiveReferenceLine(const TrackLine& line) { predictiveLine_ = line; }
  bool sameFinishLine(const Track& other) const { return finish_ == other.finish_; }
  bool sameFinishAndSplit1(const Track& other) const;

  Time getBestLap() const { return bestLap_; }
  void setBestLap(const Time& time) { bestLap_ = time; }
  Time getIdealLap() const { return idealLap_; }
  void setIdealLap(const Time& time) { idealLap_ = time; }
  float getMaxSpeed() const { return maxSpeed_; }
  void setMaxSpeed(float speed) { maxSpeed_ = speed; }
  Time getPredictiveDayLap() const { return predictiveDayLap_; }
  void setPredictiveDayLap(const Time& time) { predictiveDayLap_ = time; }
  Date getReferenceDate() const { return referenceDate_; }
  void setReferenceDate(const Date& date) { referenceDate_ = date; }

  // Sector n = 1..4; any other n reads sector 1 and writes nothing.
  Time getBestSplit(int n) const;
  void setBestSplit(const Time& time, int n);
  Time getBestLapSplit(int n) const;
  void setBestLapSplit(const Time& time, int n);

  bool hasMap() const { return hasMap_; }
  void setHasMap() { hasMap_ = true; }
  std::size_t getMapPointCount() const { return map_.size(); }
  // Throws std::out_of_range at or past the count.
  Position getMapPoint(std::size_t i) const { return map_.at(i); }
  void addMapPoint(const Position& position) { map_.push_back(position); }
  // Empties the map and both predictive sequences and clears the map flag.
  void clearMap();

  // Milliseconds from the start of the lap; noTime() past the end.
  std::int32_t getPredictiveBest(std::size_t i) const;
  std::int32_t getPredictiveDay(std::size_t i) const;
  std::size_t getPredictiveBestCount() const { return predictiveBest_.size(); }
  std::size_t getPredictiveDayCount() const { return predictiveDay_.size(); }
  void setPredictiveBest(const std::vector<std::int32_t>& times) { predictiveBest_ = times; }
  void setPredictiveDay(const std::vector<std::int32_t>& times) { predictiveDay_ = times; }
  void clearPredictiveBest() { predictiveBest_.clear(); }
  // Also forgets the lap time of the day's reference.
  void clearPredictiveDay();

 private:
  void clearSectors();

  bool hasMap_ = false;
  std::vector<Position> map_;
  std::string name_;
  // getName of name_, kept so that comparisons in the library cost nothing.
  std::string normalised_;
  TrackLine finish_;
  TrackLine splits_[3];
  Time bestLap_;
  Time idealLap_;
  float maxSpeed_ = 0;
  Time predictiveDayLap_;
  Time bestSplits_[4];
  Time bestLapSplits_[4];
  Date referenceDate_;
  std::vector<std::int32_t> predictiveBest_;
  std::vector<std::int32_t> predictiveDay_;
  TrackLine predictiveLine_;
};

// Where a record comes from. From the circuits file the optional fields 20
// to 24 (split line 3, sector 4) count only when they begin with a digit,
// and a field that does not convert is left out, the fields after it read
// all the same: the circuit keeps whatever else its record holds. A record
// received whole takes fields 20 to 24 when they are not empty and stops at
// the first field that does not convert. Either way a coordinate that does
// not convert reads as 0, a time whose groups are no numbers is left out,
// and a name field of Latin-1 text is taken as UTF-8 (circuitNameText).
enum class RecordSource { File, Received };

// Reads the fields of one circuit record line into track, each only when it
// is present. Answers whether every field there converted; the fields read
// keep their new values.
bool readTrackRecord(Track& track, const std::string& line, RecordSource source);
