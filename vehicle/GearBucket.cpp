/*
 * Folds each new ratio into a cluster's mean without storing the earlier ones.
 */
#include "vehicle/GearBucket.h"

void GearBucket::aggiornaMedia(float x) {
  // The old mean weighs as many ratios as counted so far: mean 100 over 3 plus 104 gives 101.
  media_ = (x + static_cast<float>(conteggio_) * media_) / static_cast<float>(conteggio_ + 1);
  ++conteggio_;
}
