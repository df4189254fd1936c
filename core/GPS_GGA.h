#pragma once

#include <string>

// Reads the altitude field of a GGA sentence into altitude: 0 when empty.
// Another tag, or an altitude that is not a number, leaves it as it was.
void parseAltitudineGga(const std::string& sentence, float& altitude);

// The fix data of a GGA sentence, of which only the altitude is used.
class GPS_GGA {
 public:
  explicit GPS_GGA(const std::string& sentence);

  // Metres above mean sea level; 0 when not sent.
  float getAltitudine() const { return altitudine_; }

 private:
  float altitudine_ = 0;
};
