#pragma once

#include <cstdint>

class QCanBusFrame;

// One received CAN frame, as the decoders see it: no Qt type on the decoding
// path, so that tables of frames, the fuzzer and the benchmarks can feed it.
struct CanFrame {
  enum class Tipo : std::uint8_t { Dati, Remoto, Errore, NonValido };

  Tipo tipo = Tipo::Dati;
  bool esteso = false;      // 29-bit identifier
  bool flessibile = false;  // CAN FD: more than 8 bytes, never decoded here
  std::uint32_t identificatore = 0;
  std::uint8_t lunghezza = 0;  // 0..8
  std::uint8_t dati[8] = {};
  std::int64_t tempoUs = 0;  // receive time, microseconds since the epoch

  // Receive time in ms: seconds × 1000 + microseconds / 1000.
  std::int64_t tempoMs() const { return tempoUs / 1000; }

  // Only standard-format data frames of classic CAN carry channels.
  bool decodificabile() const {
    return tipo == Tipo::Dati && !esteso && !flessibile && identificatore < 2048;
  }

  // Any frame but an error or invalid one shows that the bus is alive and at
  // its bitrate.
  bool traffico() const { return tipo == Tipo::Dati || tipo == Tipo::Remoto; }
};

CanFrame daQCanBusFrame(const QCanBusFrame& frame);
