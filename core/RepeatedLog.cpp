#include "core/RepeatedLog.h"

#include <QtGlobal>
#include <utility>

RepeatedLog::RepeatedLog(std::string messaggio, std::function<std::int64_t()> orologio)
    : messaggio_(std::move(messaggio)), orologio_(std::move(orologio)) {}

void RepeatedLog::fallimento() {
  const std::int64_t adesso = orologio_();
  ++totale_;
  if (!inCorso_) {
    inCorso_ = true;
    ultimaRiga_ = adesso;
    qDebug("%s", messaggio_.c_str());
    return;
  }
  ++nonScritti_;
  if (adesso - ultimaRiga_ < kIntervalloMs) return;
  qDebug("%s (%ld more times)", messaggio_.c_str(), nonScritti_);
  nonScritti_ = 0;
  ultimaRiga_ = adesso;
}

void RepeatedLog::successo() {
  if (!inCorso_) return;
  qDebug("%s (over: %ld times in all)", messaggio_.c_str(), totale_);
  inCorso_ = false;
  nonScritti_ = 0;
  totale_ = 0;
}

bool RepeatedLog::evento(const std::string& testo) {
  const std::int64_t adesso = orologio_();
  if (inCorso_ && adesso - ultimaRiga_ < kIntervalloMs) {
    ++nonScritti_;
    return false;
  }
  if (nonScritti_ > 0)
    qDebug("%s%s (%ld not logged since the last)", messaggio_.c_str(), testo.c_str(), nonScritti_);
  else
    qDebug("%s%s", messaggio_.c_str(), testo.c_str());
  inCorso_ = true;
  nonScritti_ = 0;
  ultimaRiga_ = adesso;
  return true;
}
