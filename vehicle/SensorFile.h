#pragma once

#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "vehicle/TableFileLimit.h"

// The parametric sensor table of the USB key ("sensor.sen"). Only its first
// line counts: "SENSOR;" and the output values of the points in order of
// rising input, ";" between them. A value is a field that begins with a
// digit (no sign, no point, no blank); the first field that does not, or
// the eleventh value, ends the list. Three to ten values make a table.
namespace SensorFile {

constexpr int kMinPunti = 3;
constexpr int kMaxPunti = 10;

// The values of the line (without its line feed; a carriage return before
// it is harmless), or nothing when the line is refused.
std::optional<std::vector<float>> leggiRiga(const std::string& riga);
// The file's first line read (up to its line feed or the end) and parsed;
// nothing for a line longer than kTableFileMaxBytes (the rest is not read)
// or a read that fails.
std::optional<std::vector<float>> leggi(std::istream& file);

}  // namespace SensorFile
