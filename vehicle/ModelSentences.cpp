/*
 * Unpacks three packed suspension words into the seven numbers of a board sentence, limiting each
 * step count before it is packed again, and prints them as text.
 */
#include "vehicle/ModelSentences.h"

#include <algorithm>

namespace veicolo {

namespace {

// Bits primo..ultimo of a word, as a number.
std::uint32_t bits(std::uint32_t parola, int primo, int ultimo) {
  // Shifts the range down and masks its width: bits 20 to 24 shift by 20 and keep 31. The width
  // must stay below 32.
  return (parola >> primo) & ((1u << (ultimo - primo + 1)) - 1);
}

// The board takes at most ten steps for each of these settings.
std::uint32_t min10(std::uint32_t valore) { return std::min<std::uint32_t>(valore, 10); }

}  // namespace

std::array<std::uint32_t, 7> campiSospV4(std::uint32_t f, std::uint32_t d, std::uint32_t e) {
  const std::uint32_t alto = bits(d, 20, 24);
  // Offset by 3 and capped, this stays within 3 to 13, so it fits the four bits below the factor
  // 16 further down.
  const std::uint32_t h = alto <= 10 ? alto + 3 : 13;
  const std::uint32_t n = std::min<std::uint32_t>(bits(f, 20, 24), 18);
  // Multipliers act as shifts: 5 and 3 in the first field give 8 * 5 + 3 = 43. The caps keep a low
  // part from carrying into the one above it.
  return {
      8 * bits(f, 10, 14) + bits(f, 17, 19),
      12 + 4 * min10(bits(d, 0, 4)) + bits(f, 3, 4) + 64 * bits(f, 15, 16),
      2 * (16 * bits(f, 0, 2) + h) + bits(f, 9, 9),
      3 + 16 * bits(f, 5, 8) + min10(bits(d, 25, 29)),
      8 * n + (e < 2 ? 1 : 0),
      51 + min10(bits(d, 10, 14)) + 16 * min10(bits(d, 5, 9)),
      16 * (min10(bits(d, 15, 19)) + 3),
  };
}

QString fraseSospV4(std::uint32_t fisso, std::uint32_t dinamico, std::uint32_t des) {
  const std::array<std::uint32_t, 7> c = campiSospV4(fisso, dinamico, des);
  // The sentence ends with a carriage return alone, after a comma that closes the last field.
  return QString::asprintf("$SOSP_V4,%u,%u,%u,%u,%u,%u,%u,\r", c[0], c[1], c[2], c[3], c[4], c[5], c[6]);
}

}  // namespace veicolo
