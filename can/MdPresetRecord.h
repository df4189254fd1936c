#pragma once

#include "can/CanValueLocation.h"

// One entry of the model's MD table: the CAN source that stands in for one
// analog input of the acquisition board. Values as cleared. The entry has
// no bus of its own (its frames count from can0 only), so `lineaCan` is not
// read; `formato` is the Signed16 flag as in a Default entry.
struct MdPresetRecord : CanValueLocation {
  bool presente = false;
  float guadagno = 1.0f;
  float offset = 0.0f;
};
