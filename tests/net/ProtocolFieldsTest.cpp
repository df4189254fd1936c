/*
 * Checks how one text line of the PC protocol is cut into fields: a command's session number, the
 * values of a settings line, and names meant for a path. Each test runs a table of inputs through
 * one parser, the failing row named by its trace or by the input itself.
 */
#include <gtest/gtest.h>

#include <QByteArray>
#include <optional>

#include "net/ProtocolFields.h"

namespace {

TEST(ProtocolFieldsTest, TheSessionNumberOfALine) {
  // The whole field must be a number: "3x" gives nothing rather than 3.
  const struct {
    const char* what;
    QByteArray riga;
    std::optional<int> n;
  } casi[] = {
      {"closed by LF", "DownloadFile,3\n", 3},
      {"closed by a comma", "DownloadFile,3,\n", 3},
      {"white space around it", "CancellaFile, 3 \r\n", 3},
      {"a negative number is a number", "CancellaFile,-2\n", -2},
      {"no field", "CancellaFile\n", std::nullopt},
      {"an empty field", "CancellaFile,\n", std::nullopt},
      {"no number", "CancellaFile,tre\n", std::nullopt},
      {"a number and more", "CancellaFile,3x\n", std::nullopt},
      {"beyond an int", "CancellaFile,99999999999\n", std::nullopt},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ProtocolFields::numeroSessione(c.riga), c.n);
  }
}

TEST(ProtocolFieldsTest, FieldsOfASettingsLine) {
  // The prefix and what follows a closing comma are not counted: "P,1,2,3,\n" gives 3.
  const struct {
    const char* what;
    QByteArray riga;
    int valori;
  } casi[] = {
      {"closed by a comma", "P,1,2,3,\n", 3}, {"closed by its last value", "P,1,2,3\n", 3},
      {"closed by CR", "P,1,2,3,\r", 3},      {"an empty value is a value", "P,1,,3\n", 3},
      {"the prefix alone", "P\n", 0},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CampiRiga(c.riga).size(), c.valori);
  }
  // Fields count from 1, after the prefix; field 7 is only the line end.
  const CampiRiga campi("P, 7 ,abc,1e3,nan,inf, ,\n");
  EXPECT_EQ(campi.intero(1), 7);
  EXPECT_EQ(campi.intero(2), 0) << "no number reads 0";
  EXPECT_FLOAT_EQ(campi.numero(3), 1000.0f);
  EXPECT_EQ(campi.numero(4), 0.0f) << "only finite numbers";
  EXPECT_EQ(campi.numero(5), 0.0f);
  EXPECT_TRUE(campi.presente(6)) << "a blank is sent";
  EXPECT_FALSE(campi.presente(7));
  EXPECT_EQ(campi.testo(9), QByteArray());
}

TEST(ProtocolFieldsTest, NamesThatCanBeOneNameInAPath) {
  for (const char* buono : {"Mugello", "Le Mans 24h", "Nürburgring", "a.b"})
    EXPECT_TRUE(ProtocolFields::nomeSicuro(buono)) << buono;
  // Two dots are refused anywhere, so "x.." fails while "a.b" passes.
  for (const char* cattivo : {"a/b", "/", "..", "x..", "a\nb", "a\tb", "\x7f"})
    EXPECT_FALSE(ProtocolFields::nomeSicuro(cattivo)) << cattivo;
}

}  // namespace
