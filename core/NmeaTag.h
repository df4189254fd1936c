#pragma once

#include <string>

// True when field is the tag of a sentence of the given type ("RMC", "GSA",
// "GGA") from a GPS or multi-system talker, written all upper or all lower
// case: $GPRMC, $gprmc, $GNRMC, $gnrmc.
bool isNmeaTag(const std::string& field, const std::string& type);
