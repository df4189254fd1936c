#pragma once

#include <string>

// One entry of the model's MD table: the CAN source (always can0) that stands
// in for one analog input of the acquisition board. Values as cleared.
struct MdPresetRecord {
  bool presente = false;
  std::string indirizzo = "0000";
  int byteLsb = 0;
  int byteMsb = 1;
  std::string maschera = "1111111111111111";
  int divisione = 0;
  int byteMultiplex = 8;
  int valoreMultiplex = 0;
  bool formato = false;
  float guadagno = 1.0f;
  float offset = 0.0f;
};
