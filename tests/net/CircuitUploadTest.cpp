#include "net/CircuitUpload.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// Twenty "Circuito:" records as the PC sends them, the one at place 7 named so.
std::vector<std::string> venti(const std::string& nome) {
  std::vector<std::string> record;
  for (int n = 0; n < 20; ++n)
    record.push_back((n == 7 ? nome : "Circuito " + std::to_string(n)) + ";4350.1234,N;01115.4321,E;090;\n");
  return record;
}

std::optional<std::vector<Track>> carica(CircuitUpload& upload, const std::vector<std::string>& record,
                                         std::string& motivo) {
  upload.inizio();
  for (const std::string& r : record) upload.aggiungi(r);
  return upload.fine(motivo);
}

// The upload replaces the library with the twenty sent, or changes nothing:
// a name in Latin-1 is one of them, in UTF-8; a name the circuits file
// cannot hold refuses the upload whole and empties the buffer.
TEST(CircuitUploadTest, EveryNameSentIsTakenOrTheUploadRefused) {
  const struct {
    const char* what;
    std::string nome;
    std::string preso;  // empty: refused
  } casi[] = {
      {"UTF-8 text", "Circuito d'Est\xc3\xa9", "Circuito d'Est\xc3\xa9"},
      {"Latin-1 text", "Circuito d'Est\xe9", "Circuito d'Est\xc3\xa9"},
      {"read as a comment by the circuits file", "#Jerez", ""},
      {"a control byte", "Je\x01rez", ""},
      {"bytes that are no text", "Jer\x85z", ""},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.what);
    CircuitUpload upload;
    std::string motivo;
    const std::optional<std::vector<Track>> circuiti = carica(upload, venti(c.nome), motivo);
    if (c.preso.empty()) {
      EXPECT_FALSE(circuiti);
      EXPECT_EQ(motivo.rfind("nome non valido: ", 0), 0u) << motivo;
      EXPECT_EQ(upload.ricevuti(), 0u) << "emptied";
      continue;
    }
    ASSERT_TRUE(circuiti);
    ASSERT_EQ(circuiti->size(), 20u);
    EXPECT_EQ((*circuiti)[7].getName(), c.preso);
    EXPECT_TRUE((*circuiti)[7].getFinishLine().isValid());
  }
}

}  // namespace
