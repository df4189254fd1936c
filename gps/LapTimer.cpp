#include "gps/LapTimer.h"

#include <utility>

#include "gps/LineCrossing.h"

void LapTimer::setCircuit(const Track& circuit) {
  finish_ = circuit.getFinishLine();
  splits_ = {circuit.getSplit1Line(), circuit.getSplit2Line(), circuit.getSplit3Line()};
}

bool LapTimer::addFix(std::unique_ptr<GPS_RMC> fix) {
  if (fix == nullptr || !fix->isValid()) return false;
  fixes_[0] = std::move(fixes_[1]);
  fixes_[1] = std::move(fixes_[2]);
  fixes_[2] = std::move(fix);
  return true;
}

LapTimer::Event LapTimer::timeLines() {
  if (!windowFull() || transponder_) return {};
  const GPS_RMC* oldest = fixes_[0].get();
  const GPS_RMC* previous = fixes_[1].get();
  const GPS_RMC* last = fixes_[2].get();
  if (finish_.isValid()) {
    const std::int32_t time = crossingTimeFromRmc(oldest, previous, last, finish_);
    if (time != -1) {
      markFixesUsed();
      return finish(time);
    }
  }
  if (expected_ < 1) return {};
  for (int line = expected_; line <= 3; ++line) {
    const TrackLine& split = splits_[static_cast<std::size_t>(line - 1)];
    if (!split.isValid()) continue;
    const std::int32_t time = crossingTimeFromRmc(oldest, previous, last, split);
    if (time != -1) {
      markFixesUsed();
      return this->split(line, time);
    }
  }
  return {};
}

bool LapTimer::timeCheckpoints() {
  if (checkpoints_.empty() || !windowFull()) return false;
  std::size_t next = nextCheckpoint_;
  std::size_t first = checkpoints_.size();
  for (std::size_t i = next; i < checkpoints_.size(); ++i) {
    const std::int32_t time =
        crossingTimeFromRmcAlt(fixes_[0].get(), fixes_[1].get(), fixes_[2].get(), checkpoints_[i]);
    if (time == -1) continue;
    const std::int32_t intoLap = crossingInterval(lapStart_, time);
    if (intoLap <= 0) return false;
    checkpointTimes_[i] = intoLap;
    if (first == checkpoints_.size()) {
      first = i;
    } else if (i > first + 3) {
      // A run of crossings on one fix is believed for three places only.
      break;
    }
    next = i + 1;
  }
  nextCheckpoint_ = next;
  return true;
}

LapTimer::Event LapTimer::finish(std::int32_t time) {
  Event event;
  event.time = time;
  if (!running_) {
    event.outcome = Outcome::SessionStarted;
    running_ = true;
    beginLap(time);
  } else {
    event.interval = crossingInterval(lapStart_, time);
    if (event.interval < kMinimumLap) {
      event.outcome = Outcome::LapTooShort;
    } else {
      event.outcome = Outcome::LapCompleted;
      closeLastSector(time);
      event.sectors = sectors_;
      beginLap(time);
    }
  }
  expected_ = splitAfter(0);
  return event;
}

LapTimer::Event LapTimer::split(int line, std::int32_t time) {
  if (!running_ || line < 1 || line > 3) return {};
  expected_ = line;
  Event event;
  event.line = line;
  event.time = time;
  const std::size_t n = static_cast<std::size_t>(line - 1);
  // From the latest crossing kept in this lap: the line before, or when the
  // GPS missed that one, the one before it or the lap start.
  std::int32_t before = lapStart_;
  for (std::size_t k = n; k-- > 0;)
    if (splitCrossings_[k] != -1) {
      before = splitCrossings_[k];
      break;
    }
  const std::int32_t since = crossingInterval(before, time);
  if (since < kMinimumSector) {
    event.outcome = Outcome::SplitTooSoon;
    event.interval = since;
    return event;
  }
  event.outcome = Outcome::SplitCrossed;
  splitCrossings_[n] = time;
  // A sector has a time only when both its lines were crossed in this lap.
  const bool lineBeforeMissed = n > 0 && splitCrossings_[n - 1] == -1;
  event.interval = lineBeforeMissed ? kNoTime : since;
  sectors_[n] = event.interval;
  expected_ = splitAfter(line);
  return event;
}

void LapTimer::endSession() {
  running_ = false;
  lapStart_ = 0;
  expected_ = 0;
  splitCrossings_ = {-1, -1, -1};
  sectors_ = {kNoTime, kNoTime, kNoTime, kNoTime};
}

void LapTimer::setCheckpoints(std::vector<TrackLine> lines) {
  checkpoints_ = std::move(lines);
  checkpointTimes_.assign(checkpoints_.size(), kNoTime);
  nextCheckpoint_ = 0;
}

int LapTimer::splitCount() const {
  if (transponder_) return 3;
  int count = 0;
  while (count < 3 && splits_[static_cast<std::size_t>(count)].isValid()) ++count;
  return count;
}

void LapTimer::markFixesUsed() {
  for (auto& fix : fixes_) fix->invalidateStatus();
}

void LapTimer::beginLap(std::int32_t time) {
  lapStart_ = time;
  splitCrossings_ = {-1, -1, -1};
  sectors_ = {kNoTime, kNoTime, kNoTime, kNoTime};
}

void LapTimer::closeLastSector(std::int32_t time) {
  const std::size_t k = static_cast<std::size_t>(splitCount());
  if (k > 0 && splitCrossings_[k - 1] != -1) sectors_[k] = crossingInterval(splitCrossings_[k - 1], time);
}

int LapTimer::splitAfter(int line) const {
  return line < 3 && splits_[static_cast<std::size_t>(line)].isValid() ? line + 1 : 0;
}
