/*
 * Compares the whole field, so mixed case such as "$GpRMC" fails; type must be given in upper
 * case.
 */
#include "core/NmeaTag.h"

#include <cctype>

bool isNmeaTag(const std::string& field, const std::string& type) {
  std::string lower = type;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return field == "$GP" + type || field == "$GN" + type || field == "$gp" + lower || field == "$gn" + lower;
}
