/*
 * Steps through the comma-separated fields to the tenth, the altitude; the position and fix
 * quality are skipped unread.
 */
#include "core/GPS_GGA.h"

#include <stdexcept>

#include "core/FieldReader.h"
#include "core/NmeaTag.h"
#include "core/StringConversions.h"

void parseAltitudineGga(const std::string& sentence, float& altitude) {
  FieldReader fields(sentence);
  if (!isNmeaTag(fields.next(','), "GGA")) return;
  // Time, latitude, N/S, longitude, E/W, fix quality, satellites, HDOP.
  for (int i = 0; i < 8; ++i) fields.next(',');
  const std::string field = fields.next(',');
  try {
    // The conversion comes before the assignment, so a throw leaves the caller's value as it was.
    altitude = field.empty() ? 0.0f : stringToFloat(field);
  } catch (const std::runtime_error&) {
  }
}

GPS_GGA::GPS_GGA(const std::string& sentence) { parseAltitudineGga(sentence, altitudine_); }
