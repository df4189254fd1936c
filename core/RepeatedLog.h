#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/Time.h"

// A log line for a failure that may repeat on every cycle (a board that
// stopped answering fails each 50 ms): the first of a run is logged as it
// is, the next ones are counted and logged as one line a second at most,
// "MESSAGE (N more times)", and the first success after them ends the run
// with "MESSAGE (over: N times in all)". One user at a time (the caller's
// lock or thread); the flusher's thread takes the log's own lock.
class RepeatedLog {
 public:
  static constexpr std::int64_t kIntervalloMs = 1000;
  // A count of events not logged that no line of its kind has taken within
  // this time of the last line is written alone: one second after its own
  // second, so that a flood that goes on carries its counts on its lines.
  static constexpr std::int64_t kConteggioSoloMs = 2 * kIntervalloMs;

  // messaggio: the line as the first failure logs it. orologio: a monotonic
  // clock in ms; for events it is also read from the flusher's thread, as
  // long as the log lives.
  explicit RepeatedLog(std::string messaggio, std::function<std::int64_t()> orologio = &monotonicClockMs);
  // A count still waiting is written now: nothing touches the log later.
  ~RepeatedLog();
  RepeatedLog(RepeatedLog&&) noexcept = default;
  RepeatedLog& operator=(RepeatedLog&&) = delete;
  RepeatedLog(const RepeatedLog&) = delete;
  RepeatedLog& operator=(const RepeatedLog&) = delete;

  // A run of failures is under way: callers keep their own details quiet.
  bool inCorso() const;
  void fallimento();
  void successo();

  // For events that come from outside and may come at any rate (what a
  // peer sends), not mixed with the two above on one object: the message
  // followed by the event's own text, at most one line a second; a line
  // written after events that were not says how many, "MESSAGE TEXT (N not
  // logged since the last)". When no event of the kind comes to carry the
  // count, it is written alone kConteggioSoloMs after the last line,
  // "MESSAGE (N not logged since the last)" (the message without its
  // trailing blanks), and counts as the kind's line of that second.
  // Whether this one was written.
  bool evento(const std::string& testo = {});

 private:
  struct Stato;
  // The flusher's check of a log that may be gone.
  static std::optional<std::int64_t> controlla(const std::weak_ptr<Stato>& debole);

  // Shared with the flusher's check, which may hold it a moment after the
  // log has gone.
  std::shared_ptr<Stato> stato_;
};
