#pragma once

#include <string>

#include "can/CanValueLocation.h"

// One entry of the model's Default preset table: where a CAN channel sits in
// the frames of the current motorcycle model. The values given here are the
// cleared ones; `nome` and `frequenza` are never cleared, only overwritten.
// `formato` is the Signed16 flag (0 or 2): the raw word is taken in
// offset-binary form instead of masked.
struct CanPresetRecord : CanValueLocation {
  bool presente = false;
  std::string nome;
  int frequenza = 1;
  float guadagno = 1.0f;
  float offset = 0.0f;
};
