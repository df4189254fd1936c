/*
 * Fills the record from left to right as FieldReader hands out the fields, so the order of the
 * reads is the order of the sentence. Members start at their "no fix" values, which stand wherever
 * reading stops early.
 */
#include "core/GPS_GSA.h"

#include <algorithm>
#include <stdexcept>

#include "core/FieldReader.h"
#include "core/NmeaTag.h"
#include "core/StringConversions.h"

namespace {

float dilution(const std::string& field) { return field.empty() ? 100.0f : stringToFloat(field); }

}  // namespace

GPS_GSA::GPS_GSA(const std::string& sentence) {
  FieldReader fields(sentence);
  if (!isNmeaTag(fields.next(','), "GSA")) return;
  // A field that cannot be read ends the reading; the fields read so far keep their values.
  try {
    const std::string mode = fields.next(',');
    mode_ = mode == "A" || mode == "a" ? 'A' : 'M';
    const std::string fix = fields.next(',');
    // Anything but "2" or "3", an empty field included, counts as no fix.
    fixType_ = fix == "3" ? 3 : fix == "2" ? 2 : 1;
    // An unreadable id throws out of this loop, so the list can hold fewer than twelve entries.
    for (int i = 0; i < 12; ++i) {
      const std::string id = fields.next(',');
      prnList_.push_back(id.empty() ? 0 : stringToUInt(id));
    }
    pdop_ = dilution(fields.next(','));
    hdop_ = dilution(fields.next(','));
    // VDOP ends at the checksum mark: "2.1*39" gives "2.1".
    vdop_ = dilution(fields.next('*'));
  } catch (const std::runtime_error&) {
  }
}

GPS_GSA::GPS_GSA(char mode, int fixType, const std::vector<std::uint32_t>& prnList, float pdop, float hdop,
                 float vdop)
    : mode_(mode), fixType_(fixType), prnList_(prnList), pdop_(pdop), hdop_(hdop), vdop_(vdop) {}

int GPS_GSA::countEmptyPrn() const {
  return static_cast<int>(std::count(prnList_.begin(), prnList_.end(), 0u));
}
