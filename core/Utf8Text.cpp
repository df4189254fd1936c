/*
 * Checks text one character at a time: isUtf8Text advances by the length utf8CharacterLength
 * returns and stops at the first 0. An empty text passes.
 */
#include "core/Utf8Text.h"

std::size_t utf8CharacterLength(const std::string& text, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char b = byte(i);
  if (b < 0x80) return 1;
  std::size_t n = 0;
  unsigned char minimo = 0x80, massimo = 0xBF;  // range of the second byte
  if (b >= 0xC2 && b <= 0xDF) {
    n = 2;
  } else if (b >= 0xE0 && b <= 0xEF) {
    n = 3;
    // E0 followed by less than A0 would be an overlong form of a two-byte character.
    if (b == 0xE0) minimo = 0xA0;
    if (b == 0xED) massimo = 0x9F;  // no surrogates
  } else if (b >= 0xF0 && b <= 0xF4) {
    n = 4;
    if (b == 0xF0) minimo = 0x90;
    if (b == 0xF4) massimo = 0x8F;
  } else {
    return 0;
  }
  // Tested before the later bytes are read, so a character cut off by the end gives 0.
  if (i + n > text.size()) return 0;
  if (byte(i + 1) < minimo || byte(i + 1) > massimo) return 0;
  for (std::size_t k = 2; k < n; ++k)
    if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
  if (n == 2 && b == 0xC2 && byte(i + 1) <= 0x9F) return 0;
  return n;
}

bool isUtf8Text(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t n = utf8CharacterLength(text, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}
