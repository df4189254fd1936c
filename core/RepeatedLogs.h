#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "core/RepeatedLog.h"

// The lines a peer can make a component log, each message with a repeated
// log of its own (RepeatedLog::evento), made on its first use: every kind is
// written at most once a second, so that no peer fills the store through
// the log, and the kinds do not hide one another; the count of what a kind
// did not log is written later even when the kind falls silent. One user at
// a time.
class RepeatedLogs {
 public:
  explicit RepeatedLogs(std::function<std::int64_t()> orologio = &monotonicClockMs);

  // The message followed by the text; whether it was written.
  bool evento(const std::string& messaggio, const std::string& testo = {});

 private:
  std::function<std::int64_t()> orologio_;
  std::map<std::string, RepeatedLog> log_;
};
