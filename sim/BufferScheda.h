#pragma once

#include <cstdint>

// The acquisition board's 384-byte buffer as the board itself writes it
// (little-endian): ten records of fields h0..h20 and the board state.
namespace BufferScheda {

constexpr int DIMENSIONE = 384;
constexpr int CAMPI = 21;

struct Stato {
  bool nuoviDati = true;           // low byte of the status word
  std::uint8_t alimentazione = 0;  // bit 1 power off, bit 0 key off
  // The board may also signal the state as 0x80 + state in byte 262.
  bool alimentazioneNellaParolaDiStato = false;
  std::uint8_t versione1 = 0;
  std::uint8_t versione2 = 0;
};

// Writes every field; 10-bit fields (h3..h14) are cut to 10 bits.
void codifica(const std::uint16_t (&campi)[10][CAMPI], const Stato& stato,
              std::uint8_t (&buffer)[DIMENSIONE]);

}  // namespace BufferScheda
