/*
 * Compares the live counters with a copy taken at the last save, so unchanged counters cost no
 * write.
 */
#include "controller/CounterAutosave.h"

#include <utility>

CounterAutosave::CounterAutosave(Contatori& contatori, MonotonicMs monotonoMs)
    : contatori_(contatori),
      monotono_(std::move(monotonoMs)),
      salvati_(contatori),
      ultimoSalvataggio_(monotono_()) {}

void CounterAutosave::controlla() {
  const std::int64_t adesso = monotono_();
  if (adesso - ultimoSalvataggio_ < kPeriodoMs || contatori_ == salvati_) return;
  contatori_.salva();
  salvati_ = contatori_;
  // Restarted only by a save: a change after a quiet minute is written at the next call.
  ultimoSalvataggio_ = adesso;
}
