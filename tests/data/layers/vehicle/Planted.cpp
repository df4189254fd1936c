#include "vehicle/Planted.h"

#include <vector>

#include "gps/Track.h"
#include "can/CanSettings.h"
