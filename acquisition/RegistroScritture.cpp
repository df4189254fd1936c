#include "acquisition/RegistroScritture.h"

RegistroScritture& RegistroScritture::istanza() {
  // Never destroyed: a recording's file may still close while the process ends.
  static auto* registro = new RegistroScritture;
  return *registro;
}

void RegistroScritture::aperto(const std::string& percorso) {
  const std::lock_guard<std::mutex> lock(mutex_);
  ++aperti_[percorso];
  eventi_.emplace_back(++ultima_, percorso);
  if (eventi_.size() > kVoci) eventi_.pop_front();
}

void RegistroScritture::chiuso(const std::string& percorso) {
  const std::lock_guard<std::mutex> lock(mutex_);
  const auto aperto = aperti_.find(percorso);
  if (aperto != aperti_.end() && --aperto->second == 0) aperti_.erase(aperto);
  eventi_.emplace_back(++ultima_, percorso);
  if (eventi_.size() > kVoci) eventi_.pop_front();
}

std::uint64_t RegistroScritture::marca() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return ultima_;
}

bool RegistroScritture::toccatiDopo(std::uint64_t dopo, std::vector<std::string>& percorsi) const {
  const std::lock_guard<std::mutex> lock(mutex_);
  // Events after the mark were dropped when the oldest kept one is newer
  // than the one right after it.
  if (!eventi_.empty() && eventi_.front().first > dopo + 1) return false;
  for (const auto& [numero, percorso] : eventi_)
    if (numero > dopo) percorsi.push_back(percorso);
  for (const auto& aperto : aperti_) percorsi.push_back(aperto.first);
  return true;
}

std::vector<std::string> RegistroScritture::aperti() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  std::vector<std::string> percorsi;
  for (const auto& aperto : aperti_) percorsi.push_back(aperto.first);
  return percorsi;
}
