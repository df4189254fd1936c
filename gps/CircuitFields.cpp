#include "gps/CircuitFields.h"

#include "core/Latitude.h"
#include "core/Longitude.h"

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
