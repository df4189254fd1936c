/*
 * Limits how often one message reaches the log, in two ways that share the same counters. Failures
 * form runs that fallimento() opens and successo() closes; events have no end, and a count they
 * leave behind is written by controlla(), run by the flusher. The state lives in a shared Stato,
 * to which the flusher holds only a weak pointer, so a waiting check does not keep a destroyed log
 * alive.
 */
#include "core/RepeatedLog.h"

#include <QtGlobal>
#include <mutex>
#include <utility>

#include "core/RepeatedLogFlusher.h"

struct RepeatedLog::Stato {
  Stato(std::string m, std::function<std::int64_t()> o) : messaggio(std::move(m)), orologio(std::move(o)) {}

  std::mutex lock;
  const std::string messaggio;
  const std::function<std::int64_t()> orologio;
  // The log is gone: its clock may be gone with it.
  bool chiuso = false;
  // For failures, a run is open; for events, it stays true from the first line on.
  bool inCorso = false;
  // The flusher holds a check of this log's events.
  bool controllato = false;
  // Failures or events since the last line, and failures in the whole run.
  long nonScritti = 0;
  long totale = 0;
  std::int64_t ultimaRiga = 0;

  // The caller holds the lock, and resets the count itself if the log lives on.
  void scriviConteggio() const {
    const std::size_t fine = messaggio.find_last_not_of(' ');
    const std::string testa = fine == std::string::npos ? std::string() : messaggio.substr(0, fine + 1);
    qDebug("%s (%ld not logged since the last)", testa.c_str(), nonScritti);
  }
};

RepeatedLog::RepeatedLog(std::string messaggio, std::function<std::int64_t()> orologio)
    : stato_(std::make_shared<Stato>(std::move(messaggio), std::move(orologio))) {}

RepeatedLog::~RepeatedLog() {
  // A moved-from log has no state left.
  if (!stato_) return;
  std::lock_guard<std::mutex> guard(stato_->lock);
  // A check is handed over for events alone, so a run of failures cut short leaves no line here.
  if (stato_->controllato && stato_->nonScritti > 0) stato_->scriviConteggio();
  stato_->chiuso = true;
}

bool RepeatedLog::inCorso() const {
  std::lock_guard<std::mutex> guard(stato_->lock);
  return stato_->inCorso;
}

void RepeatedLog::fallimento() {
  Stato& s = *stato_;
  std::lock_guard<std::mutex> guard(s.lock);
  const std::int64_t adesso = s.orologio();
  ++s.totale;
  if (!s.inCorso) {
    s.inCorso = true;
    s.ultimaRiga = adesso;
    qDebug("%s", s.messaggio.c_str());
    return;
  }
  ++s.nonScritti;
  // With a failure each 50 ms and the first line at 0, the one at 1000 is the 20th counted and
  // writes "20 more times".
  if (adesso - s.ultimaRiga < kIntervalloMs) return;
  qDebug("%s (%ld more times)", s.messaggio.c_str(), s.nonScritti);
  s.nonScritti = 0;
  s.ultimaRiga = adesso;
}

void RepeatedLog::successo() {
  Stato& s = *stato_;
  std::lock_guard<std::mutex> guard(s.lock);
  if (!s.inCorso) return;
  qDebug("%s (over: %ld times in all)", s.messaggio.c_str(), s.totale);
  s.inCorso = false;
  s.nonScritti = 0;
  s.totale = 0;
}

bool RepeatedLog::evento(const std::string& testo) {
  Stato& s = *stato_;
  {
    std::lock_guard<std::mutex> guard(s.lock);
    const std::int64_t adesso = s.orologio();
    if (!s.inCorso || adesso - s.ultimaRiga >= kIntervalloMs) {
      if (s.nonScritti > 0)
        qDebug("%s%s (%ld not logged since the last)", s.messaggio.c_str(), testo.c_str(), s.nonScritti);
      else
        qDebug("%s%s", s.messaggio.c_str(), testo.c_str());
      s.inCorso = true;
      s.nonScritti = 0;
      s.ultimaRiga = adesso;
      return true;
    }
    ++s.nonScritti;
    if (s.controllato) return false;
    // Set under the lock, so that one check at most is pending for this log; controlla() clears it
    // when it gives up its place.
    s.controllato = true;
  }
  // Handed over after the log's lock is released, so that it is not held while the flusher takes
  // its own.
  RepeatedLogFlusher::aggiungi([debole = std::weak_ptr<Stato>(stato_)] { return controlla(debole); });
  return false;
}

std::optional<std::int64_t> RepeatedLog::controlla(const std::weak_ptr<Stato>& debole) {
  // Declared before the guard, so the mutex is unlocked before this reference, perhaps the last,
  // frees it.
  const std::shared_ptr<Stato> stato = debole.lock();
  if (!stato) return std::nullopt;
  Stato& s = *stato;
  std::lock_guard<std::mutex> guard(s.lock);
  if (s.chiuso || s.nonScritti == 0) {
    s.controllato = false;
    return std::nullopt;
  }
  const std::int64_t adesso = s.orologio();
  // With the last line at 5000 and the clock at 5100, 1900 ms remain. A line written meanwhile
  // moves ultimaRiga and so puts the deadline off.
  const std::int64_t resta = s.ultimaRiga + kConteggioSoloMs - adesso;
  if (resta > 0) return resta;
  s.scriviConteggio();
  s.nonScritti = 0;
  s.ultimaRiga = adesso;
  s.controllato = false;
  return std::nullopt;
}
