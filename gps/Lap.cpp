#include "gps/Lap.h"

Lap::Lap() {
  for (Time& sector : sectorTime) sector = noTime();
  for (auto& word : sample.parole) word = 0;
}
