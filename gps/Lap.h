#pragma once

#include "core/SensorSample.h"
#include "core/Time.h"

// The time of a lap, sector, best or ideal time that does not exist:
// 59:59.00, slower than any real one when the faster of two is kept.
inline Time noTime() { return Time::fromHundredths(359900); }

// One timed lap. The controller and the circuits-file reader set the fields.
struct Lap {
  Lap();

  Time lapTime;
  // Sectors 1 to 4, from one line crossing to the next; noTime() when not run.
  Time sectorTime[4];
  // The highest GPS speed of the lap, in the unit chosen in the settings.
  float topSpeed = 0;
  // Carried with the lap into the circuits file.
  SensorSample sample;
};
