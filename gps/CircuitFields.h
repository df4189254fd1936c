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

// The forms the circuits file writes, read whole: a coordinate "ddmm.ffff,H"
// (dddmm for a longitude; fraction and hemisphere may be left out) within
// its axis' range, a lap time "mm:ss.fff" (the fraction of one to three
// digits; the separators are not looked at), a number of digits alone, a
// real number with nothing after it.
bool isLatitudeText(const std::string& field);
bool isLongitudeText(const std::string& field);
bool isLapTimeText(const std::string& field);
bool isDigitsText(const std::string& field);
bool isRealText(const std::string& field);
