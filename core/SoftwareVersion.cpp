/*
 * Chooses the version text by edition; bluetoothOnly is tested first, so it outranks dataLogger.
 */
#include "core/SoftwareVersion.h"

#include "core/Edition.h"

const char* const kVersioneSoftware = Edition::bluetoothOnly ? "GORVEL 4.1"
                                      : Edition::dataLogger  ? "Vandrel 8.1"
                                                             : "BRASK 10.1";
