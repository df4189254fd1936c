#include "controller/CounterAutosave.h"

#include <chrono>
#include <utility>

namespace {

std::int64_t steadyMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

CounterAutosave::CounterAutosave(Contatori& contatori, ClockMs monotonoMs)
    : contatori_(contatori),
      monotono_(monotonoMs ? std::move(monotonoMs) : ClockMs(steadyMs)),
      salvati_(contatori),
      ultimoSalvataggio_(monotono_()) {}

void CounterAutosave::controlla() {
  const std::int64_t adesso = monotono_();
  if (adesso - ultimoSalvataggio_ < kPeriodoMs || contatori_ == salvati_) return;
  contatori_.salva();
  salvati_ = contatori_;
  ultimoSalvataggio_ = adesso;
}
