/*
 * Byte-by-byte checks on WiFi names and passphrases, plus a generator whose output passes
 * isValidPassphrase; no state is kept.
 */
#include "core/WifiTexts.h"

#include <QRandomGenerator>

namespace WifiTexts {

bool isSafeText(const std::string& text) {
  // Unsigned, so UTF-8 bytes from 0x80 up pass; a signed char would make them negative, below
  // 0x20, and refused.
  for (unsigned char c : text)
    if (c < 0x20 || c == 0x7F) return false;
  return true;
}

bool isValidHotspotName(const std::string& name) {
  return !name.empty() && name.size() <= 32 && isSafeText(name);
}

bool isValidPassphrase(const std::string& passphrase) {
  if (passphrase.size() < 8 || passphrase.size() > 63) return false;
  for (unsigned char c : passphrase)
    if (c < 0x20 || c > 0x7E) return false;
  return true;
}

std::string randomPassphrase() {
  // The editor's characters, so the rider can change it on the page.
  static const char kCharacters[] = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
  std::string passphrase;
  // The minus one keeps the terminating null from being drawn.
  for (int i = 0; i < kRandomLength; ++i)
    passphrase += kCharacters[QRandomGenerator::system()->bounded(int(sizeof(kCharacters) - 1))];
  return passphrase;
}

}  // namespace WifiTexts
