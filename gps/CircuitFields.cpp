/*
 * Turns text fields of the circuits file into times, positions and UTF-8 names.
 */
#include "gps/CircuitFields.h"

#include <QByteArray>
#include <QString>
#include <algorithm>

#include "core/Latitude.h"
#include "core/Longitude.h"
#include "core/Utf8Text.h"

bool readLapTime(const std::string& field, Time& out) {
  if (field.empty()) return false;
  const std::optional<Time> time = Time::parse(field, 2);
  if (!time) return false;
  out = *time;
  return true;
}

Position readPosition(const std::string& latitude, const std::string& longitude) {
  Latitude lat;
  lat.parse(latitude);
  Longitude lon;
  lon.parse(longitude);
  return Position(lat, lon);
}

std::optional<std::string> circuitNameText(const std::string& field) {
  // This test must come first: the UTF-8 bytes C3 A0 of one accented letter would also pass as
  // Latin-1 and become two characters. A lone E0 fails here and is converted to C3 A0 below.
  if (isUtf8Text(field)) return field;
  const bool latin1 = std::all_of(field.begin(), field.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (byte >= 0x20 && byte < 0x7f) || byte >= 0xa0;
  });
  if (!latin1) return std::nullopt;
  return QString::fromLatin1(QByteArray::fromStdString(field)).toUtf8().toStdString();
}
