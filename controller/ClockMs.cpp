/*
 * Shifts a clock reading by the zone's whole hours, then wraps it into one day.
 */
#include "controller/ClockMs.h"

#include <chrono>

#include "core/OpzioniSettings.h"

namespace {
constexpr std::int64_t kMsAlGiorno = 86400000;

// C++ remainders keep the sign: -3600000 needs the second step to become 82800000.
std::int64_t delGiorno(std::int64_t ms) { return (ms % kMsAlGiorno + kMsAlGiorno) % kMsAlGiorno; }
}  // namespace

int msDelGiornoDi(std::int64_t systemMs) {
  return static_cast<int>(delGiorno(systemMs + std::int64_t(opzioniSettings.getFuso()) * 3600000));
}
