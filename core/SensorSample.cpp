/*
 * Clears a sample up to ACQUA included, so the last two words carry over.
 */
#include "core/SensorSample.h"

void SensorSample::azzera() {
  for (int i = 0; i <= ACQUA; ++i) parole[i] = 0;
}
