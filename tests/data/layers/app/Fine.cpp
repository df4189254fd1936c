#include "core/Time.h"
#include "gps/Track.h"
#include "ui_Generated.h"
