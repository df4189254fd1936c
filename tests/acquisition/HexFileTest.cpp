/*
 * Checks how a firmware hex file is accepted at two levels: HexFile::recordValido judges a single
 * line and tells whether it is the end record, and HexFile::leggi takes a whole file and gives
 * back either its lines or the reason for refusing it. Both tests walk a table of inputs and
 * expected results. The file test rewrites the same path for each row, so one row leaves nothing
 * for the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "acquisition/HexFile.h"
#include "platform/RootFolder.h"
#include "tests/support/RootTest.h"

namespace {

// Count 0x10, so 16 data bytes; with the checksum 0x40 all the bytes add up to 1024, a multiple of
// 256. The line feed belongs to the constant, hence the substr in the expected lines.
const std::string kData = ":10010000214601360121470136007EFE09D2190140\n";
const std::string kEnd = ":00000001FF\n";

// The end record with data, 01 00 00 01 FF FF, adds up to 512: its checksum holds, so it has to be
// refused for the data it carries.
TEST(HexFileRecord, ChecksumsLengthsAndTheEndRecord) {
  const struct {
    const char* what;
    std::string line;
    bool valid;
    bool end;
  } cases[] = {
      {"data record", ":10010000214601360121470136007EFE09D2190140", true, false},
      {"lower-case digits", ":10010000214601360121470136007efe09d2190140", true, false},
      {"with its carriage return", ":10010000214601360121470136007EFE09D2190140\r", true, false},
      {"end record", ":00000001FF", true, true},
      {"checksum off by one", ":10010000214601360121470136007EFE09D2190141", false, false},
      {"a data byte changed", ":10010000214601360121470136007EFE09D2190240", false, false},
      {"one digit short", ":10010000214601360121470136007EFE09D219014", false, false},
      {"longer than its count", ":1001000021460136012147013600 7EFE09D2190140", false, false},
      {"no colon", "10010000214601360121470136007EFE09D2190140", false, false},
      {"not hexadecimal", ":1001000021460136012147013600XXFE09D2190140", false, false},
      {"end record with data", ":01000001FFFF", false, false},
      {"empty", "", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts at the opposite of the expected value, so a valid line passes only if the call really
    // writes end.
    bool end = !c.end;
    EXPECT_EQ(HexFile::recordValido(c.line, end), c.valid);
    if (c.valid) {
      EXPECT_EQ(end, c.end);
    }
  }
}

class HexFileTest : public RootTest {};

TEST_F(HexFileTest, TheWholeFileIsCheckedBeforeAnyLineIsUsed) {
  const struct {
    const char* what;
    std::string content;
    HexFile::Esito esito;
    std::vector<std::string> lines;
    std::string reason;
  } cases[] = {
      {"line feeds",
       kData + kData + kEnd,
       HexFile::Esito::Letto,
       {kData.substr(0, kData.size() - 1), kData.substr(0, kData.size() - 1), ":00000001FF"},
       ""},
      {"last line without its line feed",
       kData + ":00000001FF",
       HexFile::Esito::Letto,
       {kData.substr(0, kData.size() - 1), ":00000001FF"},
       ""},
      {"carriage returns kept", ":00000001FF\r\n", HexFile::Esito::Letto, {":00000001FF\r"}, ""},
      {"no end record", kData + kData, HexFile::Esito::NonValido, {}, "record finale mancante"},
      {"a record after the end", kEnd + kData, HexFile::Esito::NonValido, {}, "riga 2 dopo il record finale"},
      {"a damaged record",
       kData + ":10010000214601360121470136007EFE09D2190141\n" + kEnd,
       HexFile::Esito::NonValido,
       {},
       "riga 2 non valida"},
      {"a blank line", kData + "\n" + kEnd, HexFile::Esito::NonValido, {}, "riga 2 non valida"},
      {"empty", "", HexFile::Esito::NonValido, {}, "file vuoto"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    writeFile("/media/usbkey/firmwareBrask.hex", c.content);
    // The leftover entry shows that leggi replaces the caller's list, and that a refused file
    // leaves it empty, even when its first records were good.
    std::vector<std::string> lines{"old"};
    std::string reason;
    EXPECT_EQ(HexFile::leggi(RootFolder::resolve("/media/usbkey/firmwareBrask.hex"), lines, reason), c.esito);
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(reason, c.reason);
  }
  std::vector<std::string> lines;
  std::string reason;
  EXPECT_EQ(HexFile::leggi(RootFolder::resolve("/media/usbkey/none.hex"), lines, reason),
            HexFile::Esito::NonApribile);
}

}  // namespace
