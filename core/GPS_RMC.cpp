#include "core/GPS_RMC.h"

#include <stdexcept>

#include "core/FieldReader.h"
#include "core/NmeaTag.h"
#include "core/StringConversions.h"

namespace {

std::uint32_t receivedNow() { return static_cast<std::uint32_t>(systemClockMs()); }

// Keeps what a field gave; a field that gave nothing leaves the record not valid.
template <typename T>
void keep(const std::optional<T>& read, T& field, bool& valid) {
  if (read)
    field = *read;
  else
    valid = false;
}

}  // namespace

GPS_RMC::GPS_RMC() : valid_(false), sentence_(QStringLiteral("Rmc vuota")) {}

GPS_RMC::GPS_RMC(const std::string& sentence, std::uint32_t receiveTime)
    : receiveTime_(receiveTime), sentence_(QString::fromLatin1(sentence.c_str())) {
  parse(sentence);
}

GPS_RMC::GPS_RMC(const std::string& sentence) : GPS_RMC(sentence, receivedNow()) {}

GPS_RMC::GPS_RMC(const Time& time, char status, const Position& position, float speed, float course,
                 const Date& date, float magneticVariation)
    : time_(time),
      receiveTime_(receivedNow()),
      status_(status),
      statusB_(status),
      position_(position),
      speed_(speed),
      course_(course),
      date_(date),
      magneticVariation_(magneticVariation),
      sentence_(QStringLiteral("Stringa gps costruita")) {}

void GPS_RMC::parse(const std::string& sentence) {
  FieldReader fields(sentence);
  if (!isNmeaTag(fields.next(','), "RMC")) valid_ = false;
  // A field that cannot be read ends the reading; the fields read so far
  // keep their values, and the record is not valid.
  try {
    const std::string time = fields.next(',');
    keep(time.empty() ? std::nullopt : Time::parse(time, 8), time_, valid_);

    const std::string status = fields.next(',');
    status_ = statusB_ = status == "A" || status == "a" ? 'A' : 'V';

    const std::string latitudeText = fields.next(',');
    const std::string north = fields.next(',');
    Latitude latitude;
    latitude.parse(latitudeText + "," + north);
    const std::string longitudeText = fields.next(',');
    const std::string east = fields.next(',');
    Longitude longitude;
    longitude.parse(longitudeText + "," + east);
    // An unusable coordinate reads as 0, and so has no fraction.
    if (latitude.fraction() == 0 || longitude.fraction() == 0) valid_ = false;
    position_ = Position(latitude, longitude);

    const std::string speed = fields.next(',');
    keep(speed.empty() ? std::nullopt : std::optional<float>(stringToFloat(speed)), speed_, valid_);

    fields.next(',');  // the course is not kept
    course_ = 0;

    const std::string date = fields.next(',');
    keep(date.empty() ? std::nullopt : Date::parse(date, 0), date_, valid_);
    magneticVariation_ = 0;
  } catch (const std::invalid_argument&) {
    valid_ = false;
  } catch (const std::runtime_error&) {
    valid_ = false;
  }
}
