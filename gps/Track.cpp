#include "gps/Track.h"

#include <cctype>
#include <stdexcept>

#include "core/FieldReader.h"
#include "core/StringConversions.h"
#include "gps/CircuitFields.h"
#include "gps/Lap.h"

namespace {

// Strips only the space character, and only at the ends: "  A  B " gives "A  B". Tabs and inner
// spaces stay, so they count when names are compared.
std::string normalise(const std::string& name) {
  std::size_t end = name.size();
  while (end > 0 && name[end - 1] == ' ') --end;
  std::size_t begin = 0;
  while (begin < end && name[begin] == ' ') ++begin;
  if (begin == end) return "Error";
  return name.substr(begin, end - begin);
}

// Takes the source line's position and heading when it is set; the target's
// valid flag stays as it was.
void assignLine(TrackLine& target, const TrackLine& source) {
  if (!source.isValid()) return;
  // Copying the line overwrites the flag too, so it is saved first and put back afterwards.
  const bool valid = target.isValid();
  target = source;
  target.setValid(valid);
}

// Maps sector 2, 3 or 4 to index 1, 2 or 3; everything else, such as 0 or 5, falls to index 0 and
// so stays inside the arrays.
int sectorIndex(int n) { return n >= 2 && n <= 4 ? n - 1 : 0; }

bool notEmpty(const std::string& field) { return !field.empty(); }

// The cast matters for bytes above 127: where char is signed they would be negative, which isdigit
// does not accept.
bool startsWithDigit(const std::string& field) {
  return !field.empty() && std::isdigit(static_cast<unsigned char>(field[0]));
}

}  // namespace

// name_ is declared before normalised_, so it is already constructed when normalise reads it here.
Track::Track()
    : normalised_(normalise(name_)),
      bestLap_(noTime()),
      idealLap_(noTime()),
      predictiveDayLap_(noTime()),
      referenceDate_(1, 1, 2000) {
  clearSectors();
}

// Delegating first gives every time its noTime() start before the name is set.
Track::Track(const std::string& name) : Track() { setName(name); }

Track& Track::operator=(const Track& other) {
  if (this == &other) return *this;
  // Goes through setName so that the name and its normalised form, the sort key, change together.
  setName(other.name_);
  bestLap_ = other.bestLap_;
  idealLap_ = other.idealLap_;
  maxSpeed_ = other.maxSpeed_;
  for (int i = 0; i < 4; ++i) {
    bestSplits_[i] = other.bestSplits_[i];
    bestLapSplits_[i] = other.bestLapSplits_[i];
  }
  hasMap_ = other.hasMap_;
  map_ = other.map_;
  referenceDate_ = other.referenceDate_;
  predictiveBest_ = other.predictiveBest_;
  predictiveDay_ = other.predictiveDay_;
  predictiveDayLap_ = other.predictiveDayLap_;
  // Assigned to the fields, not through setFinishLine and the split setters, which would discard
  // the best lap, ideal lap and sectors copied above.
  assignLine(finish_, other.finish_);
  for (int i = 0; i < 3; ++i) assignLine(splits_[i], other.splits_[i]);
  assignLine(predictiveLine_, other.predictiveLine_);
  return *this;
}

void Track::fromRecord(const std::string& record) {
  setSplit3Line(TrackLine());
  readTrackRecord(*this, record, RecordSource::Received);
}

void Track::setName(const std::string& name) {
  name_ = name;
  normalised_ = normalise(name);
}

void Track::clearSectors() {
  for (int i = 0; i < 4; ++i) {
    bestSplits_[i] = noTime();
    bestLapSplits_[i] = noTime();
  }
}

// Only the best lap goes; the sectors, the ideal lap and the predictive sequences stay until their
// own setters or clearers are called.
void Track::setFinishLine(const TrackLine& line) {
  finish_ = line;
  bestLap_ = noTime();
}

void Track::setSplit1Line(const TrackLine& line) {
  splits_[0] = line;
  clearSectors();
  idealLap_ = noTime();
}

void Track::setSplit2Line(const TrackLine& line) {
  splits_[1] = line;
  clearSectors();
  idealLap_ = noTime();
}

void Track::setSplit3Line(const TrackLine& line) {
  splits_[2] = line;
  clearSectors();
  idealLap_ = noTime();
}

bool Track::sameFinishAndSplit1(const Track& other) const {
  return finish_ == other.finish_ && splits_[0] == other.splits_[0];
}

Time Track::getBestSplit(int n) const { return bestSplits_[sectorIndex(n)]; }

void Track::setBestSplit(const Time& time, int n) {
  if (n >= 1 && n <= 4) bestSplits_[n - 1] = time;
}

Time Track::getBestLapSplit(int n) const { return bestLapSplits_[sectorIndex(n)]; }

void Track::setBestLapSplit(const Time& time, int n) {
  if (n >= 1 && n <= 4) bestLapSplits_[n - 1] = time;
}

void Track::clearMap() {
  map_.clear();
  hasMap_ = false;
  predictiveBest_.clear();
  predictiveDay_.clear();
}

std::int32_t Track::getPredictiveBest(std::size_t i) const {
  // The end marker is noTime() as a plain number, so a caller must compare with that value and not
  // with 0.
  return i < predictiveBest_.size() ? predictiveBest_[i] : static_cast<std::int32_t>(noTime().value());
}

std::int32_t Track::getPredictiveDay(std::size_t i) const {
  return i < predictiveDay_.size() ? predictiveDay_[i] : static_cast<std::int32_t>(noTime().value());
}

void Track::clearPredictiveDay() {
  predictiveDay_.clear();
  predictiveDayLap_ = noTime();
}

bool readTrackRecord(Track& track, const std::string& line, RecordSource source) {
  FieldReader fields(line);
  const bool file = source == RecordSource::File;
  bool (*const counts)(const std::string&) = file ? startsWithDigit : notEmpty;
  bool whole = true;
  // One field's conversion: a received record ends at the first that fails.
  const auto convert = [file, &whole](auto read) {
    try {
      read();
    } catch (const std::exception&) {
      whole = false;
      // The rethrow ends a received record at the outer catch. For the file the error is only
      // noted in whole, and reading goes on.
      if (!file) throw;
    }
  };
  try {
    const std::string name = fields.next(';');
    // Falls back to the raw field when circuitNameText gives no value.
    if (!name.empty()) track.setName(circuitNameText(name).value_or(name));

    // A line is set only when its three fields are all there.
    const auto readLine = [&fields, &convert](bool (*present)(const std::string&), TrackLine& line) {
      // All three fields are consumed before any conversion, so a failure in one cannot shift the
      // next line's fields.
      const std::string lat = fields.next(';');
      const std::string lon = fields.next(';');
      const std::string heading = fields.next(';');
      bool complete = false;
      convert([&] {
        // The heading is converted even when a coordinate is missing, so a malformed heading still
        // counts as a failed field.
        const unsigned degrees = present(heading) ? stringToUInt(heading) : 0;
        complete = present(lat) && present(lon) && present(heading);
        if (complete) line = TrackLine(readPosition(lat, lon), degrees);
      });
      return complete;
    };
    TrackLine line;
    if (readLine(notEmpty, line)) track.setFinishLine(line);
    if (readLine(notEmpty, line)) track.setSplit1Line(line);
    if (readLine(notEmpty, line)) track.setSplit2Line(line);

    // Kept aside: setting split line 3 discards them.
    Time ideal, bestSplits[3], bestLapSplits[3];
    // A time left out is no time, also where split line 3 sets the kept one again.
    const auto readTime = [&convert](const std::string& field, Time& out) {
      bool read = false, converted = false;
      convert([&] {
        // If this throws, both flags stay false: the caller sets nothing, and the kept copy
        // becomes noTime() below.
        read = readLapTime(field, out);
        converted = true;
      });
      if (!converted) out = noTime();
      return read;
    };
    Time time;
    if (readTime(fields.next(';'), time)) track.setBestLap(time);
    if (readTime(fields.next(';'), ideal)) track.setIdealLap(ideal);
    const std::string speed = fields.next(';');
    convert([&] {
      if (!speed.empty()) track.setMaxSpeed(stringToFloat(speed));
    });
    for (int n = 1; n <= 3; ++n)
      if (readTime(fields.next(';'), bestSplits[n - 1])) track.setBestSplit(bestSplits[n - 1], n);
    for (int n = 1; n <= 3; ++n)
      if (readTime(fields.next(';'), bestLapSplits[n - 1])) track.setBestLapSplit(bestLapSplits[n - 1], n);

    if (readLine(counts, line)) {
      // Empties all four slots of both sector sets and the ideal lap, so the kept values are
      // written back right after it.
      track.setSplit3Line(line);
      for (int n = 1; n <= 3; ++n) {
        track.setBestSplit(bestSplits[n - 1], n);
        track.setBestLapSplit(bestLapSplits[n - 1], n);
      }
      track.setIdealLap(ideal);
    }
    std::string field = fields.next(';');
    if (counts(field) && readTime(field, time)) track.setBestSplit(time, 4);
    field = fields.next(';');
    if (counts(field) && readTime(field, time)) track.setBestLapSplit(time, 4);
  } catch (const std::exception&) {
    return false;
  }
  return whole;
}
