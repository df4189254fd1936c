#pragma once

#include <cstdint>
#include <functional>

#include "core/MonotonicClock.h"

// The progress of a session copy as the PC application hears it over the
// cable: a percentage worked out from 16384-byte chunks, not bytes (the
// first chunk always gives 0 and the last never 100), reported when it
// changes or, unchanged, when more than 100 ms passed since the last
// report; and the file system flushed to the key every 128 chunks (2 MB).
class DownloadProgress {
 public:
  static constexpr std::int64_t kByteBlocco = 16384;
  static constexpr std::uint64_t kBlocchiPerSync = 128;
  static constexpr std::int64_t kRipetizioneMs = 100;

  struct Azioni {
    MonotonicMs trascorsoMs = &monotonicClockMs;
    std::function<void(int percentuale)> riporta = [](int) {};
    std::function<void()> sincronizza = [] {};
  };

  // The clock starts at construction: the time of the operation's start.
  DownloadProgress(std::int64_t byteTotali, Azioni azioni);

  // After each chunk written.
  void bloccoScritto();

  std::uint64_t blocchi() const { return blocchi_; }

 private:
  Azioni azioni_;
  std::uint64_t totale_;
  std::uint64_t blocchi_ = 0;
  std::uint64_t ultimaPercentuale_ = 0;
  std::int64_t ultimoRiportoMs_;
};
