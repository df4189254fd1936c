// Any bytes as an NMEA sentence, a coordinate, a time or a date: every parser
// gives its record, its value or its own exception, never anything else, and
// what it accepts holds together.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

#include "core/Date.h"
#include "core/GPS_GGA.h"
#include "core/GPS_GSA.h"
#include "core/GPS_RMC.h"
#include "core/Latitude.h"
#include "core/Longitude.h"
#include "core/Time.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

// An exception's text ends at its first zero byte, as the quoted input may hold one.
bool sameMessage(const std::exception& e, const std::string& expected) {
  return std::string(e.what()) == expected.c_str();
}

void records(const std::string& text) {
  const GPS_RMC rmc(text, 0);
  check(rmc.getStatus() == 'A' || rmc.getStatus() == 'V');
  check(std::isfinite(rmc.getSpeed()));
  if (rmc.isValid()) {
    check(rmc.getPosition().latitude().fraction() != 0 && rmc.getPosition().longitude().fraction() != 0);
    check(rmc.getTime().value() < 86400000u);
    check(Date::isValid(rmc.getDate().day(), rmc.getDate().month(), rmc.getDate().year()));
  }
  rmc.getSentence();

  const GPS_GSA gsa(text);
  check(gsa.getFixType() >= 1 && gsa.getFixType() <= 3);
  check(gsa.getMode() == 'A' || gsa.getMode() == 'M');
  check(gsa.getPrnList().size() <= 12);
  check(std::isfinite(gsa.getPdop()) && std::isfinite(gsa.getHdop()) && std::isfinite(gsa.getVdop()));

  check(std::isfinite(GPS_GGA(text).getAltitudine()));
}

void coordinates(const std::string& text) {
  Latitude latitude;
  latitude.parse(text);
  check(latitude.text() == text);
  check(latitude.value() >= -54610000 && latitude.value() <= 54610000);
  latitude.toNmea();
  Longitude longitude;
  longitude.parse(text);
  check(longitude.value() >= -108610000 && longitude.value() <= 108610000);
  longitude.toNmea();
}

void times(const std::string& text) {
  for (int code : {0, 1, 2, 3, 4, 8, 99}) {
    try {
      const std::optional<Time> time = Time::parse(text, code);
      if (!time) continue;
      if (code != 3) check(time->value() < 86400000u);
      for (int format = 0; format <= 17; ++format) time->toString(format);
    } catch (const std::invalid_argument& e) {
      check(sameMessage(e, "'" + text + "' non sembra essere un orario valido"));
    }
  }
}

void dates(const std::string& text) {
  for (int code = 0; code <= 6; ++code) {
    try {
      const std::optional<Date> date = Date::parse(text, code);
      if (!date) continue;
      check(Date::isValid(date->day(), date->month(), date->year()));
      // What is read prints back to a text that reads the same day.
      check(Date::parse(date->toString(1), 1) == date);
      for (int format = 0; format <= 9; ++format) date->toString(format);
    } catch (const std::invalid_argument& e) {
      check(sameMessage(e, "'" + text + "' non sembra essere una data valida"));
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  records(text);
  coordinates(text);
  times(text);
  dates(text);
  return 0;
}
