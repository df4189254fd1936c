/*
 * Lays ten records and the board state out in one byte image. Each record is split: h0 to h16 fill
 * 26 bytes from 26 × i, and h17 to h20 fill 8 bytes from 268 + 8 × i, with the state bytes between
 * the two areas.
 */
#include "sim/BufferScheda.h"

#include <cstring>

namespace {

void scrivi16(std::uint8_t* p, std::uint32_t v) {
  p[0] = v & 0xFF;
  p[1] = (v >> 8) & 0xFF;
}

void scrivi32(std::uint8_t* p, std::uint32_t v) {
  scrivi16(p, v & 0xFFFF);
  scrivi16(p + 2, v >> 16);
}

// Masking keeps an oversized field out of its neighbours, and bits 30 and 31 stay 0. Fields 1, 2,
// 3 give 0x300801.
std::uint32_t impacchetta(std::uint16_t a, std::uint16_t b, std::uint16_t c) {
  return (a & 0x3FFu) | ((b & 0x3FFu) << 10) | ((c & 0x3FFu) << 20);
}

}  // namespace

namespace BufferScheda {

void codifica(const std::uint16_t (&campi)[10][CAMPI], const Stato& stato,
              std::uint8_t (&buffer)[DIMENSIONE]) {
  // Bytes that no field covers, such as 261 or those from 348 on, must read 0.
  std::memset(buffer, 0, sizeof buffer);
  for (int i = 0; i < 10; ++i) {
    const std::uint16_t* h = campi[i];
    std::uint8_t* r = buffer + 26 * i;
    scrivi16(r + 0, h[0]);
    scrivi16(r + 2, h[1]);
    scrivi16(r + 4, h[2]);
    scrivi32(r + 6, impacchetta(h[3], h[4], h[5]));
    scrivi32(r + 10, impacchetta(h[6], h[7], h[8]));
    scrivi32(r + 14, impacchetta(h[9], h[10], h[11]));
    scrivi32(r + 18, impacchetta(h[12], h[13], h[14]));
    scrivi16(r + 22, h[15]);
    scrivi16(r + 24, h[16]);
    std::uint8_t* alti = buffer + 268 + 8 * i;
    scrivi16(alti + 0, h[17]);
    scrivi16(alti + 2, h[18]);
    scrivi16(alti + 4, h[19]);
    scrivi16(alti + 6, h[20]);
  }
  buffer[260] = stato.nuoviDati ? 1 : 0;
  if (stato.alimentazioneNellaParolaDiStato)
    buffer[262] = static_cast<std::uint8_t>(0x80 + stato.alimentazione);
  buffer[264] = stato.alimentazione;
  buffer[265] = stato.versione1;
  buffer[266] = stato.versione2;
}

}  // namespace BufferScheda
