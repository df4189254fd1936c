/*
 * Pins how names for recording files are built from circuit, date, time, session and part, and
 * that they can be read back. Each circuit passes through nomeSicuro, nomeSessione and nomeParte
 * in turn, and DataFileManager::analizzaNome must then recover the same circuit, session and part.
 * The underscore separates the fields, so it may not survive inside a circuit name.
 */
#include <gtest/gtest.h>

#include "acquisition/DataFileManager.h"
#include "acquisition/NomeFileDati.h"

namespace {

TEST(NomeFileDati, CircuitNamesBecomeOneComponentThatTheIndexReadsBack) {
  // Replacement works byte by byte: the two-byte control character C2 85 becomes two dashes and
  // the encoded surrogate ED A0 80 three, while a valid accented letter stays whole. A dot is
  // replaced at the start but kept inside, as in Monza.old.
  const struct {
    std::string nome;
    std::string sicuro;
  } casi[] = {
      {"Pista", "Pista"},
      {"Mugello 2021", "Mugello 2021"},
      {"Pista_Nuova", "Pista-Nuova"},
      {"../../etc/passwd", "------etc-passwd"},
      {"a\\b", "a-b"},
      {".hidden", "-hidden"},
      {"..", "--"},
      {"Monza.old", "Monza.old"},
      {"", "UNKNOWN"},
      {"Brno\r\n", "Brno--"},
      {std::string("A\0B", 3), "A-B"},
      {"tab\there\x7f", "tab-here-"},
      {"Jerez \xC3\xA1ngel", "Jerez \xC3\xA1ngel"},
      {"bad\xFF\xC3", "bad--"},
      {"\xC2\x85next", "--next"},
      {"\xED\xA0\x80", "---"},
  };
  for (const auto& caso : casi) {
    const std::string sicuro = nomeSicuro(caso.nome);
    EXPECT_EQ(sicuro, caso.sicuro) << caso.nome;
    Date data(5, 6, 2021);
    std::string circuito;
    Time inizio;
    std::int32_t sessione = 0, parte = 0;
    const std::string file = nomeParte(nomeSessione(sicuro, data, Time(14, 3, 7), 12), 2);
    ASSERT_TRUE(DataFileManager::analizzaNome(file, data, circuito, inizio, sessione, parte)) << file;
    EXPECT_EQ(circuito, sicuro);
    EXPECT_EQ(sessione, 12);
    EXPECT_EQ(parte, 2);
  }
}

TEST(NomeFileDati, LongNamesAreCutOnACharacterBoundary) {
  EXPECT_EQ(nomeSicuro(std::string(300, 'x')), std::string(128, 'x'));
  std::string accentate;
  for (int i = 0; i < 100; ++i) accentate += "\xC3\xA8";  // 200 bytes
  // The limit is 128 bytes, but x plus 63 two-byte letters is 127 and a 64th would be cut in half,
  // so it is dropped. Without the x, 64 letters fill 128 exactly.
  EXPECT_EQ(nomeSicuro("x" + accentate).size(), 127u);
  EXPECT_EQ(nomeSicuro(accentate).size(), 128u);
}

TEST(NomeFileDati, NamesOfASessionItsPartsAndItsKeyCopy) {
  const Date data(5, 6, 2021);
  const Time ora(14, 3, 7);
  // Part 0 carries no suffix; later parts add their number after the session.
  EXPECT_EQ(nomeParte(nomeSessione("Pista", data, ora, 12), 0), "Pista_05062021_140307_12.dat");
  EXPECT_EQ(nomeParte(nomeSessione("Pista", data, ora, 12), 3), "Pista_05062021_140307_12_3.dat");
  EXPECT_EQ(nomeCopiaChiavetta(12, "Ostrel", "Pista", data, ora), "12_Ostrel_Pista_05062021_140307.dat");
  // The prefix keeps what its editor offers; the circuit is made safe.
  EXPECT_EQ(nomeCopiaChiavetta(7, "A/b_c.d e9", "Pista_Nuova", data, ora),
            "7_Abcd e9_Pista-Nuova_05062021_140307.dat");
}

TEST(NomeFileDati, OneLineDropsCarriageReturnsAndLineFeeds) {
  EXPECT_EQ(unaRiga("Ostrel\r"), "Ostrel");
  EXPECT_EQ(unaRiga("a\nb\r\nc"), "abc");
  EXPECT_EQ(unaRiga(""), "");
}

}  // namespace
