#pragma once

#include <string>

// One entry of the model's Default preset table: where a CAN channel sits in
// the frames of the current motorcycle model. The values given here are the
// cleared ones; `nome` and `frequenza` are never cleared, only overwritten.
struct CanPresetRecord {
  bool presente = false;
  std::string nome;
  std::string indirizzo = "0000";
  int lineaCan = 1;
  int byteLsb = 0;
  int byteMsb = 1;
  std::string maschera = "1111111111111111";
  int divisione = 0;
  int frequenza = 1;
  int byteMultiplex = 8;
  int valoreMultiplex = 0;
  // Signed16: the raw word is taken in offset-binary form instead of masked.
  bool formato = false;
  float guadagno = 1.0f;
  float offset = 0.0f;
};
