#pragma once

#include <string>

#include "core/Position.h"
#include "core/Time.h"

// Field conversions of the circuits file shared by the circuit record reader
// (Track) and the file's other line readers.

// A lap or sector time, minutes within the hour ("59:59.000"). Throws when
// the text is too short or out of range; false for an empty field or one
// whose groups are no numbers, which leave out as it was.
bool readLapTime(const std::string& field, Time& out);
// A position from its NMEA latitude and longitude fields.
Position readPosition(const std::string& latitude, const std::string& longitude);
