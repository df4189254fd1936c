/*
 * Feeds SensorFile::leggi text from in-memory streams and compares the optional list it returns:
 * either the three to ten numbers read from the first line, or no value at all. A second test
 * checks the limit on the length of that line.
 */
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "vehicle/SensorFile.h"

namespace {

using Valori = std::optional<std::vector<float>>;

TEST(SensorFile, TakesThreeToTenLeadingValuesOfTheFirstLineOnly) {
  // A field that does not start with a digit ends the list but does not refuse the line by itself.
  // "SENSOR;0;-5;10" fails because only the 0 was taken before the sign, one value where three are
  // needed.
  const struct {
    const char* what;
    std::string file;
    Valori valori;
  } cases[] = {
      {"three points", "SENSOR;0;100;200\n", std::vector<float>{0, 100, 200}},
      {"two are too few", "SENSOR;0;100\n", std::nullopt},
      {"the first ten of eleven", "SENSOR;1;2;3;4;5;6;7;8;9;10;11\n",
       std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {"a sign ends the list", "SENSOR;0;-5;10\n", std::nullopt},
      {"a leading point ends it", "SENSOR;1;.5;2;3\n", std::nullopt},
      {"the header is case-sensitive", "sensor;0;100;200\n", std::nullopt},
      {"no header", "0;100;200\n", std::nullopt},
      {"an empty line", "\nSENSOR;0;100;200\n", std::nullopt},
      {"an empty file", "", std::nullopt},
      {"the second line is never read", "SENSOR;0;1\nSENSOR;0;100;200;300\n", std::nullopt},
      {"letters after digits are ignored", "SENSOR;12ab;3.5;7e1\n", std::vector<float>{12, 3.5f, 70}},
      {"a final separator ends the list", "SENSOR;1;2;3;\n", std::vector<float>{1, 2, 3}},
      {"a carriage return before the line feed", "SENSOR;1;2;3\r\n", std::vector<float>{1, 2, 3}},
      {"a last line without a line feed", "SENSOR;5;6;7", std::vector<float>{5, 6, 7}},
      {"an empty field ends the list", "SENSOR;1;;2;3;4\n", std::nullopt},
      {"values in any order and size", "SENSOR;900;0.25;123456\n", std::vector<float>{900, 0.25f, 123456}},
      {"a value no float holds", "SENSOR;1;2;1e99\n", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::istringstream file(c.file);
    EXPECT_EQ(SensorFile::leggi(file), c.valori);
  }
}

TEST(SensorFile, AFirstLineLongerThanATableIsRefusedUnread) {
  std::string lunga = "SENSOR;1;2;3;";
  // The prefix alone would give three good values, so only the length, 13 bytes over the limit,
  // can cause the refusal.
  lunga.append(kTableFileMaxBytes, '9');
  std::istringstream file(lunga + "\n");
  EXPECT_EQ(SensorFile::leggi(file), std::nullopt);
  std::string alBordo = "SENSOR;1;2;3;";
  // Fills the line to exactly kTableFileMaxBytes, line feed not counted. The padding is a field of
  // letters, so the list ends after 3.
  alBordo.append(kTableFileMaxBytes - alBordo.size(), 'x');
  std::istringstream giusta(alBordo + "\n");
  EXPECT_EQ(SensorFile::leggi(giusta), (std::vector<float>{1, 2, 3}));
}

}  // namespace
