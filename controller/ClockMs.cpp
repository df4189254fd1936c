#include "controller/ClockMs.h"

#include <chrono>

#include "core/OpzioniSettings.h"
#include "core/Time.h"

namespace {
constexpr std::int64_t kMsAlGiorno = 86400000;

std::int64_t delGiorno(std::int64_t ms) { return (ms % kMsAlGiorno + kMsAlGiorno) % kMsAlGiorno; }
}  // namespace

int msDelGiornoDi(std::int64_t systemMs) {
  return static_cast<int>(delGiorno(systemMs + std::int64_t(opzioniSettings.getFuso()) * 3600000));
}

std::int32_t centesimiDelGiornoDi(std::int64_t systemMs) {
  return static_cast<std::int32_t>(delGiorno(localClockMs(systemMs)) / 10);
}

std::int64_t monotonicClockMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
