// The corner-by-corner setting file: reading, refusing and writing it.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "tests/support/LogCapture.h"
#include "vehicle/KdsFile.h"
#include "vehicle/TableFileLimit.h"

namespace {

using KdsFile::Esito;
using Tabella = std::vector<SettaggioKDS>;

// Code 47 belongs to family 0 and 72 to family 3, so a file marked KDS_T,0 loads on the first and
// is refused on the second.
constexpr unsigned kZx10r = 47;
constexpr unsigned kR12020 = 72;

// One accepted text with the model it is read for; the model matters only when the text has a
// family line.
struct LetturaCase {
  const char* what;
  std::string testo;
  unsigned tipoMoto;
  Tabella tabella;
};

// A section line holds the tag, the start, a second copy of the start and five values, and becomes
// a row of six numbers: KDS_S,500,500,0,5,1,1,1, gives {500, 0, 5, 1, 1, 1}. A value counts only
// if a comma follows it, and an empty or absent one becomes 1. That is why a final 9 without its
// comma is read as 1.
TEST(KdsFile, ReadsTheSectionsOfAGoodFile) {
  const LetturaCase cases[] = {
      {"name, family and sections",
       "KDS_N,Mugello,\nKDS_T,0,\nKDS_S,0,0,1,2,0,1,1,\nKDS_S,500,500,0,5,1,1,1,\n",
       kZx10r,
       {{0, 1, 2, 0, 1, 1}, {500, 0, 5, 1, 1, 1}}},
      {"a fifth value without a comma after it is 1",
       "KDS_S,100,100,2,3,1,4,9\n",
       kZx10r,
       {{100, 2, 3, 1, 4, 1}}},
      {"a line ending after the third value", "KDS_S,100,100,2,3,0,", kZx10r, {{100, 2, 3, 0, 1, 1}}},
      {"empty value fields are 1", "KDS_S,100,100,,3,,4,5,\n", kZx10r, {{100, 1, 3, 1, 4, 5}}},
      {"digits then letters give the digits", "KDS_S,100,100,2x,3,1,1,1,\n", kZx10r, {{100, 2, 3, 1, 1, 1}}},
      {"negative numbers", "KDS_S,-20,-20,-3,3,1,1,1,\n", kZx10r, {{-20, -3, 3, 1, 1, 1}}},
      {"the second copy of the start is never read",
       "KDS_S,100,999,2,3,1,1,1,\n",
       kZx10r,
       {{100, 2, 3, 1, 1, 1}}},
      {"a tag in lower case or after a blank is skipped",
       "kds_s,5,5,1,1,1,1,1,\n KDS_S,6,6,1,1,1,1,1,\nKDS_S,7,7,2,2,2,2,2,\n",
       kZx10r,
       {{7, 2, 2, 2, 2, 2}}},
      {"a blank line does not end the reading",
       "KDS_S,0,0,1,1,1,1,1,\n\nKDS_S,300,300,2,2,2,2,2,\n",
       kZx10r,
       {{0, 1, 1, 1, 1, 1}, {300, 2, 2, 2, 2, 2}}},
      {"a last line without its line feed counts",
       "KDS_S,0,0,1,1,1,1,1,\nKDS_S,300,300,2,2,2,2,2,",
       kZx10r,
       {{0, 1, 1, 1, 1, 1}, {300, 2, 2, 2, 2, 2}}},
      {"lines ended by a carriage return too",
       "KDS_N,Misano,\r\nKDS_T,0,\r\nKDS_S,10,10,1,2,1,1,1,\r\n",
       kZx10r,
       {{10, 1, 2, 1, 1, 1}}},
      {"equal starts keep their order",
       "KDS_S,10,10,1,1,1,1,1,\nKDS_S,10,10,2,2,2,2,2,\n",
       kZx10r,
       {{10, 1, 1, 1, 1, 1}, {10, 2, 2, 2, 2, 2}}},
      {"a family past the table fits every motorcycle",
       "KDS_T,6,\nKDS_S,1,1,1,1,1,1,1,\n",
       kR12020,
       {{1, 1, 1, 1, 1, 1}}},
      {"a negative family fits every motorcycle",
       "KDS_T,-1,\nKDS_S,1,1,1,1,1,1,1,\n",
       kR12020,
       {{1, 1, 1, 1, 1, 1}}},
      {"no family line fits every motorcycle", "KDS_N,x,\nKDS_S,1,1,1,1,1,1,1,\n", 17, {{1, 1, 1, 1, 1, 1}}},
      {"the Yamaha 2020 family on its model", "KDS_T,3,\nKDS_S,1,1,3,8,1,1,2,\n", 81, {{1, 3, 8, 1, 1, 2}}},
      {"a name line only", "KDS_N,Vallelunga,\n", kZx10r, {}},
      {"an empty file", "", kZx10r, {}},
  };
  for (const LetturaCase& c : cases) {
    SCOPED_TRACE(c.what);
    const KdsFile::Lettura l = KdsFile::leggi(c.testo, c.tipoMoto);
    // An accepted file may give an empty table, as one with only a name line does, so an empty
    // table alone does not mean a refusal.
    EXPECT_FALSE(l.rifiutata());
    // Rows are compared in order, which also proves that sections with equal starts are not
    // swapped.
    EXPECT_EQ(l.tabella, c.tabella);
  }
}

// One refused text, with the reason expected and a piece of the message that must reach the log.
struct RifiutoCase {
  const char* what;
  std::string testo;
  unsigned tipoMoto;
  Esito esito;
  const char* log;
};

// One bad line discards the sections read before it as well, so a caller does not get half a
// table. The default of 1 covers empty values only: letters, or a number past 32 bits such as
// 4294967296 (2^32) for a start, refuse the file. Starts may repeat but not go back, so 500 after
// 800 is refused. The family is checked wherever its line stands, even after the sections.
TEST(KdsFile, RefusesABadFileWhole) {
  const RifiutoCase cases[] = {
      {"a value field of letters", "KDS_S,0,0,1,1,1,1,1,\nKDS_S,100,100,1,xx,1,1,1,\n", kZx10r,
       Esito::kSezioneErrata, "Errore creazione settaggio KDS"},
      {"a start of letters", "KDS_S,abc,0,1,1,1,1,1,\n", kZx10r, Esito::kSezioneErrata,
       "Errore creazione settaggio KDS"},
      {"an empty start", "KDS_S,,0,1,1,1,1,1,\n", kZx10r, Esito::kSezioneErrata,
       "Errore creazione settaggio KDS"},
      {"a start that ends the line", "KDS_S,100\n", kZx10r, Esito::kSezioneErrata,
       "Errore creazione settaggio KDS"},
      {"a tag alone", "KDS_S\n", kZx10r, Esito::kSezioneErrata, "Errore creazione settaggio KDS"},
      {"a start past 32 bits", "KDS_S,4294967296,0,1,1,1,1,1,\n", kZx10r, Esito::kSezioneErrata,
       "Errore creazione settaggio KDS"},
      {"a value past 32 bits", "KDS_S,1,1,1,1,1,1,99999999999,\n", kZx10r, Esito::kSezioneErrata,
       "Errore creazione settaggio KDS"},
      {"a start before the one above",
       "KDS_S,0,0,1,1,1,1,1,\nKDS_S,800,800,1,1,1,1,1,\nKDS_S,500,500,1,1,1,1,1,\n", kZx10r,
       Esito::kNonInOrdine, "non in ordine"},
      {"a Kawasaki file on the Yamaha 2020", "KDS_N,x,\nKDS_T,0,\nKDS_S,1,1,1,1,1,1,1,\n", kR12020,
       Esito::kAltraMoto, "ERROR: File KDS sbagliato per la moto"},
      {"a family line after the sections", "KDS_S,1,1,1,1,1,1,1,\nKDS_T,5,\n", kZx10r, Esito::kAltraMoto,
       "ERROR: File KDS sbagliato per la moto"},
      {"a family file on a model without corner setting", "KDS_T,1,\nKDS_S,1,1,1,1,1,1,1,\n", 17,
       Esito::kAltraMoto, "ERROR: File KDS sbagliato per la moto"},
      {"a family of letters", "KDS_T,abc,\nKDS_S,1,1,1,1,1,1,1,\n", kZx10r, Esito::kFamigliaErrata,
       "Errore parsing motoKDS"},
      {"a family line without its number", "KDS_T,\nKDS_S,1,1,1,1,1,1,1,\n", kZx10r, Esito::kFamigliaErrata,
       "Errore parsing motoKDS"},
      {"a family that ends the line", "KDS_T,0\n", kZx10r, Esito::kFamigliaErrata, "Errore parsing motoKDS"},
  };
  for (const RifiutoCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Created anew for each case and before the reading, so a message from an earlier case cannot
    // satisfy this one.
    LogCapture log;
    const KdsFile::Lettura l = KdsFile::leggi(c.testo, c.tipoMoto);
    EXPECT_EQ(l.esito, c.esito);
    EXPECT_TRUE(l.tabella.empty());
    EXPECT_TRUE(log.contains(c.log));
  }
}

// A table of the largest size is read; a byte more, or a file far larger
// than any table, is refused without being read.
TEST(KdsFile, AFileLargerThanAnyTableIsRefusedUnread) {
  QTemporaryDir cartella;
  ASSERT_TRUE(cartella.isValid());
  std::string tabella = "KDS_N,Grande,\n";
  // Adds sections until the text reaches the limit; the last one may pass it, which the cut below
  // corrects.
  for (int inizio = 0; tabella.size() < kTableFileMaxBytes; inizio += 10)
    tabella += "KDS_S," + std::to_string(inizio) + "," + std::to_string(inizio) + ",1,1,1,1,1,\n";
  // Cutting to one byte under the limit and adding a line feed gives exactly kTableFileMaxBytes.
  // The cut may fall inside a section, which does no harm because this test loads the text without
  // parsing it.
  tabella.resize(kTableFileMaxBytes - 1);
  tabella += "\n";
  const struct {
    const char* what;
    std::string testo;
    // The largest case adds 64 << 20 = 67108864 bytes to the size without putting that much text
    // in memory.
    qint64 buco;  // bytes of a hole after the text, never written
    bool letto;
  } cases[] = {
      {"the largest table", tabella, 0, true},
      {"one byte more", tabella + "\n", 0, false},
      {"far larger, most of it a hole", tabella, qint64(64) << 20, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString percorso = cartella.filePath("dynamicMap.kds");
    QFile file(percorso);
    // All cases reuse one path, so the file must be truncated or bytes of a longer earlier case
    // would remain.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(c.testo.data(), qint64(c.testo.size()));
    // Extends the file past its text when there is a hole; with a hole of 0 the size stays as
    // written.
    file.resize(qint64(c.testo.size()) + c.buco);
    // Closing flushes what QFile still buffers, so the reading below finds the complete file.
    file.close();
    LogCapture log;
    const std::optional<std::string> letto = KdsFile::testo(percorso.toStdString());
    EXPECT_EQ(letto.has_value(), c.letto);
    if (letto) {
      EXPECT_EQ(*letto, c.testo);
    }
    // The message must appear exactly when the file is refused: a table of the largest size must
    // not log it.
    EXPECT_EQ(log.contains("ERROR: File KDS troppo grande"), !c.letto);
  }
}

TEST(KdsFile, FamiliesOfTheModelCodes) {
  const struct {
    int famiglia;
    std::vector<unsigned> codici;
  } famiglie[] = {
      {0, {47, 68}}, {1, {42, 43, 108}}, {2, {44, 45, 63, 73}},
      {3, {72, 81}}, {4, {84}},          {5, {61, 85, 87, 88, 93, 97, 98, 104, 105}},
  };
  int servite = 0;
  for (const auto& f : famiglie) {
    for (unsigned codice : f.codici) {
      SCOPED_TRACE(codice);
      EXPECT_EQ(KdsFile::famiglia(codice), f.famiglia);
      ++servite;
    }
  }
  // The lists hold 2 + 3 + 4 + 2 + 1 + 9 = 21 codes. The scan below must find the same number
  // between 0 and 200, which shows that no other code in that range has a family. A model added to
  // a family therefore changes both counts and the list.
  EXPECT_EQ(servite, 21);
  int altri = 0;
  for (unsigned codice = 0; codice <= 200; ++codice)
    if (KdsFile::famiglia(codice) >= 0) ++altri;
  EXPECT_EQ(altri, 21);
}

// The name runs from the first comma to the next one or to the end of the line, without a carriage
// return. An empty name gives no value, just like a line with another tag.
TEST(KdsFile, NameOfTheNameLine) {
  const struct {
    const char* riga;
    std::optional<std::string> nome;
  } cases[] = {
      {"KDS_N,Mugello,", "Mugello"},  {"KDS_N,Mugello", "Mugello"},
      {"KDS_N,Mugello\r", "Mugello"}, {"KDS_N,Mugello 2,extra,", "Mugello 2"},
      {"KDS_N,,", std::nullopt},      {"KDS_N", std::nullopt},
      {"KDS_T,0,", std::nullopt},     {"", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.riga);
    EXPECT_EQ(KdsFile::nome(c.riga), c.nome);
  }
  // The first line comes back without its line feed. A leading blank line is returned as empty
  // text: the search does not go on to a later name line.
  EXPECT_EQ(KdsFile::primaRiga("KDS_N,a,\nKDS_S,1,"), "KDS_N,a,");
  EXPECT_EQ(KdsFile::primaRiga("\nKDS_N,a,\n"), "");
}

TEST(KdsFile, WritesEveryFamilyLineAndReadsItsOwnFileAgain) {
  // The rows include a negative value and starts in rising order, since a table out of order would
  // be refused when read back.
  const Tabella tabella = {{0, 1, 2, 0, 1, 1}, {450, 0, 5, 1, 1, 1}, {1200, -3, 6, 2, 4, 5}};
  const std::string sezioni = "KDS_S,0,0,1,2,0,1,1,\nKDS_S,450,450,0,5,1,1,1,\nKDS_S,1200,1200,-3,6,2,4,5,\n";
  const struct {
    unsigned tipoMoto;
    const char* famiglia;
  } cases[] = {
      {47, "KDS_T,0,\n"}, {68, "KDS_T,0,\n"},  {43, "KDS_T,1,\n"}, {108, "KDS_T,1,\n"},
      {44, "KDS_T,2,\n"}, {73, "KDS_T,2,\n"},  {72, "KDS_T,3,\n"}, {84, "KDS_T,4,\n"},
      {61, "KDS_T,5,\n"}, {105, "KDS_T,5,\n"}, {17, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tipoMoto);
    const std::string testo = KdsFile::scrivi("Mugello", c.tipoMoto, tabella);
    EXPECT_EQ(testo, std::string("KDS_N,Mugello,\n") + c.famiglia + sezioni);
    const KdsFile::Lettura l = KdsFile::leggi(testo, c.tipoMoto);
    EXPECT_FALSE(l.rifiutata());
    EXPECT_EQ(l.tabella, tabella);
    EXPECT_EQ(KdsFile::nome(KdsFile::primaRiga(testo)), "Mugello");
  }
  // An empty table: the name and family lines only.
  EXPECT_EQ(KdsFile::scrivi("vuoto", 47, {}), "KDS_N,vuoto,\nKDS_T,0,\n");
  // A file written on a Kawasaki does not load on a BMW.
  EXPECT_EQ(KdsFile::leggi(KdsFile::scrivi("x", 47, tabella), 43).esito, Esito::kAltraMoto);
}

}  // namespace
