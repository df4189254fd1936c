#pragma once

#include <cstdint>
#include <utility>
#include <vector>

// The CAN channel values decoded from frames received in the same
// millisecond. Channels 1..135 by their index, MD entry i as 136 + i.
class DatiTempoT {
 public:
  // Keeps the low 32 bits of the time in ms since the epoch: the clock of the
  // sensor packets.
  explicit DatiTempoT(std::int64_t tempoMs) : tempo_(static_cast<std::uint32_t>(tempoMs)) {
    valori_.reserve(8);
  }

  std::uint32_t getTempo() const { return tempo_; }
  bool contiene(int canale) const;
  // Replaces an earlier value of the same channel.
  void inserisci(int canale, int valore);
  // 0 for a channel the record does not hold.
  int getValore(int canale) const;
  int numeroValori() const { return static_cast<int>(valori_.size()); }

  // The 32-bit clock wraps every 49 days: times are compared by their
  // difference, a − b, read as signed.
  static std::int32_t differenza(std::uint32_t a, std::uint32_t b) {
    return static_cast<std::int32_t>(a - b);
  }

 private:
  std::uint32_t tempo_;
  // Sorted by channel; a record holds a handful of values.
  std::vector<std::pair<int, int>> valori_;
};
