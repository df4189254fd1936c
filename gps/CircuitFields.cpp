#include "gps/CircuitFields.h"

#include <algorithm>
#include <cctype>
#include <locale>
#include <sstream>
#include <stdexcept>

#include "core/Latitude.h"
#include "core/Longitude.h"

namespace {

// More digits than any coordinate has: the number then cannot overflow.
constexpr std::size_t kMaxDigits = 5;

bool digits(const std::string& text, std::size_t most) {
  return !text.empty() && text.size() <= most && std::all_of(text.begin(), text.end(), [](char c) {
    return std::isdigit(static_cast<unsigned char>(c));
  });
}

template <typename Axis, typename C>
bool coordinateText(const std::string& field) {
  const std::size_t comma = field.find(',');
  const std::string number = field.substr(0, comma);
  const std::size_t dot = number.find('.');
  const std::string whole = number.substr(0, dot);
  const std::string fraction = dot == std::string::npos ? "0" : number.substr(dot + 1);
  if (!digits(whole, kMaxDigits) || !digits(fraction, kMaxDigits)) return false;
  if (comma != std::string::npos) {
    const std::string hemisphere = field.substr(comma + 1);
    const char letter = hemisphere.size() == 1 ? static_cast<char>(std::toupper(hemisphere[0])) : '\0';
    if (letter != Axis::kPositive && letter != Axis::kNegative) return false;
  }
  const unsigned value = static_cast<unsigned>(std::stoul(whole));
  try {
    static_cast<void>(
        C(static_cast<int>(value / 100), value % 100, static_cast<unsigned>(std::stoul(fraction))));
  } catch (const std::out_of_range&) {
    return false;
  }
  return true;
}

}  // namespace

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

bool isLatitudeText(const std::string& field) { return coordinateText<LatitudeAxis, Latitude>(field); }

bool isLongitudeText(const std::string& field) { return coordinateText<LongitudeAxis, Longitude>(field); }

bool isLapTimeText(const std::string& field) {
  constexpr std::size_t kFraction = 6;
  constexpr std::size_t kLength = 9;
  return field.size() > kFraction && field.size() <= kLength && digits(field.substr(0, 2), 2) &&
         digits(field.substr(3, 2), 2) && digits(field.substr(kFraction), kLength - kFraction);
}

bool isDigitsText(const std::string& field) { return digits(field, field.size()); }

bool isRealText(const std::string& field) {
  std::istringstream in(field);
  in.imbue(std::locale::classic());
  float value = 0;
  in >> value;
  return !in.fail() && in.eof();
}
