#pragma once

#include "can/CanSettings.h"
#include "core/MyDebug.h"
#include "core/OpzioniSettings.h"

// The process-wide objects built before main, in this order, each settings
// object loading its file from the settings folder.
extern MyDebug myDebug;
extern OpzioniSettings opzioniSettings;
extern CanSettings canSettings;
