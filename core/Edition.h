#pragma once

// The build switch between the three editions. Only sources compiled once
// per edition may include this header; the build finds them by it.
#if defined(KELVRA_EDITION_BRASK)
#define KELVRA_EDITION_NAME "KelvraBrask"
#elif defined(KELVRA_EDITION_GORVEL)
#define KELVRA_EDITION_NAME "KelvraGorvel"
#elif defined(KELVRA_EDITION_VANDREL)
#define KELVRA_EDITION_NAME "Vandrel"
#else
#error "core/Edition.h is for sources built once per edition"
#endif

namespace Edition {
#if defined(KELVRA_EDITION_GORVEL)
inline constexpr bool bluetoothOnly = true;
#else
inline constexpr bool bluetoothOnly = false;
#endif
#if defined(KELVRA_EDITION_VANDREL)
inline constexpr bool dataLogger = true;
#else
inline constexpr bool dataLogger = false;
#endif
inline constexpr bool fullDashboard = !bluetoothOnly && !dataLogger;
inline constexpr const char* name = KELVRA_EDITION_NAME;
}  // namespace Edition
