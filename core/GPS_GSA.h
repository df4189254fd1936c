#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Dilution of precision and active satellites, read from a GSA sentence.
class GPS_GSA {
 public:
  // Reads the sentence. Another tag sets nothing: mode 'M', fix type 1, no
  // satellites, dilutions 100.
  explicit GPS_GSA(const std::string& sentence);
  GPS_GSA(char mode, int fixType, const std::vector<std::uint32_t>& prnList, float pdop, float hdop,
          float vdop);

  // 'A' automatic or 'M' manual selection.
  char getMode() const { return mode_; }
  // 1 no fix, 2 two-dimensional, 3 three-dimensional.
  int getFixType() const { return fixType_; }
  // 100 when the sentence left it empty.
  float getPdop() const { return pdop_; }
  float getHdop() const { return hdop_; }
  float getVdop() const { return vdop_; }
  // One id for each of the sentence's twelve satellite fields, 0 for an empty one.
  std::vector<std::uint32_t> getPrnList() const { return prnList_; }
  int countEmptyPrn() const;

 private:
  char mode_ = 'M';
  int fixType_ = 1;
  std::vector<std::uint32_t> prnList_;
  float pdop_ = 100;
  float hdop_ = 100;
  float vdop_ = 100;
};
