#include "core/RepeatedLogs.h"

#include <utility>

RepeatedLogs::RepeatedLogs(std::function<std::int64_t()> orologio) : orologio_(std::move(orologio)) {}

bool RepeatedLogs::evento(const std::string& messaggio, const std::string& testo) {
  auto voce = log_.find(messaggio);
  if (voce == log_.end()) voce = log_.emplace(messaggio, RepeatedLog(messaggio, orologio_)).first;
  return voce->second.evento(testo);
}
