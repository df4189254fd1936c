#pragma once

#include <optional>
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

// The name field of a line as UTF-8, the file's one encoding: as it stands
// when it is UTF-8 text (isUtf8Text: no C1 control character either); read
// as Latin-1 when its bytes are no UTF-8 but each is a printable Latin-1
// character (a PC tool on another system writes names so); nothing when it
// is neither, that is no text. Whether the text can be a circuit's name is
// the circuits file's to say (fitsCircuitsFile).
std::optional<std::string> circuitNameText(const std::string& field);
