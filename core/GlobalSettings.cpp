#include "core/GlobalSettings.h"

#include "core/Paths.h"

// One module defines them all so that they are built in this order:
// the debug log, then the settings objects (acquisition, alarm, conversion,
// visual track, visual road, counters, options, CAN, shift lights), then the
// style objects.
MyDebug myDebug(PATH_DEBUG_LOG);
ConversionSettings conversionSettings(PATH_SETTINGS_DIR + "conversionSettings.cfg");
OpzioniSettings opzioniSettings(PATH_SETTINGS_DIR + "opzioniSettings.cfg");
CanSettings canSettings(PATH_SETTINGS_DIR + "canSettings.cfg");
