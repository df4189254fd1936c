#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/Time.h"

// A log line for a failure that may repeat on every cycle (a board that
// stopped answering fails each 50 ms): the first of a run is logged as it
// is, the next ones are counted and logged as one line a second at most,
// "MESSAGE (N more times)", and the first success after them ends the run
// with "MESSAGE (over: N times in all)". One user at a time (the caller's
// lock or thread).
class RepeatedLog {
 public:
  static constexpr std::int64_t kIntervalloMs = 1000;

  // messaggio: the line as the first failure logs it. orologio: a monotonic
  // clock in ms.
  explicit RepeatedLog(std::string messaggio, std::function<std::int64_t()> orologio = &monotonicClockMs);

  // A run of failures is under way: callers keep their own details quiet.
  bool inCorso() const { return inCorso_; }
  void fallimento();
  void successo();

  // For events that come from outside and may come at any rate (what a
  // peer sends), not mixed with the two above on one object: the message
  // followed by the event's own text, at most one line a second; a line
  // written after events that were not says how many, "MESSAGE TEXT (N not
  // logged since the last)". Whether this one was written.
  bool evento(const std::string& testo = {});

 private:
  std::string messaggio_;
  std::function<std::int64_t()> orologio_;
  bool inCorso_ = false;
  // Failures since the last line, and in the whole run.
  long nonScritti_ = 0;
  long totale_ = 0;
  std::int64_t ultimaRiga_ = 0;
};
