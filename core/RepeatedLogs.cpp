/*
 * Routes each event to the log kept under its message, so counts last between calls.
 */
#include "core/RepeatedLogs.h"

#include <utility>

RepeatedLogs::RepeatedLogs(std::function<std::int64_t()> orologio) : orologio_(std::move(orologio)) {}

bool RepeatedLogs::evento(const std::string& messaggio, const std::string& testo) {
  // try_emplace builds nothing when the message is already a key.
  return log_.try_emplace(messaggio, messaggio, orologio_).first->second.evento(testo);
}
