#pragma once

#include <cstdint>
#include <vector>

#include "core/Date.h"
#include "core/Time.h"
#include "gps/Lap.h"

// One outing on a circuit: its number among the circuit's sessions (from 0),
// the date and time of day it began, and its laps in the order run.
class Session {
 public:
  Session(std::uint32_t number, const Date& date, const Time& ora);

  std::uint32_t getNumber() const { return number_; }
  Date getDate() const { return date_; }
  Time getOra() const { return ora_; }
  const std::vector<Lap>& getLaps() const { return laps_; }
  std::size_t getLapCount() const { return laps_.size(); }
  void addLap(const Lap& lap) { laps_.push_back(lap); }

 private:
  std::uint32_t number_;
  Date date_;
  Time ora_;
  std::vector<Lap> laps_;
};
