/*
 * Checks the index of the recorded session files, on a data folder made afresh under each test's
 * root. The tests create files by name and size, call carica() to scan the folder, and compare the
 * lists it builds: files, events, which join the parts of a session, and days, which join the
 * sessions of a circuit on a date. The lists are a snapshot: deleting or adding files leaves them
 * as they were until the next carica(), while partiSessione() and the queries about today's files
 * look at the folder itself. FileSessione plays the recorder, whose open files must survive
 * deletions and whose writes must show in the sizes after a rescan.
 */
#include <gtest/gtest.h>
#include <unistd.h>
#include <QDir>
#include <algorithm>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <tuple>

#include "acquisition/DataFileManager.h"
#include "acquisition/FileSessione.h"
#include "acquisition/RegistroScritture.h"
#include "acquisition/NomeFileDati.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RootTest.h"

namespace {

// Relative to the test's root; the closing slash matters, because file names are appended
// directly.
const std::string kDati = "/home/root/dati/";

class DataFileManagerTest : public RootTest {
 protected:
  // The base class goes first, since root() is needed for the path. The folder must exist before
  // any file() call, as creating a file does not create its folder.
  void SetUp() override {
    RootTest::SetUp();
    QDir().mkpath(QString::fromStdString(root() + kDati));
  }
  // A file of that many bytes (sparse: the size is what counts).
  void file(const std::string& nome, off_t byte) {
    // Opening the stream empties a file that already exists, so a second call with the same name
    // replaces it.
    const std::string percorso = root() + kDati + nome;
    { std::ofstream crea(percorso, std::ios::binary); }
    // A failed ASSERT leaves only this helper, not the test that called it; the test goes on with
    // the failure recorded.
    ASSERT_EQ(::truncate(percorso.c_str(), byte), 0) << nome;
  }
  // Joins the names in list order with a space after each one, so expected strings end in a space
  // too.
  static std::string nomi(const std::vector<FileEntry>& files) {
    std::string testo;
    for (const FileEntry& f : files) testo += DataFileManager::nomeFile(f) + " ";
    return testo;
  }
  DataFileManager indice;
};

struct Analisi {
  bool accettato;
  std::string circuito;
  int giorno, mese, anno;
  unsigned ora, minuti, secondi;
  int sessione, parte;
};

// What a refused name is compared with: only accettato counts, the other values are never looked
// at.
const Analisi kRifiutato{false, "", 0, 0, 0, 0, 0, 0, 0, 0};

// A name is circuit, date, time, session and an optional part, joined by underscores; the
// extension does not matter and fields after the part are ignored. A session that is no number or
// overflows becomes 0, but an empty last field refuses the name. A circuit with an underscore is
// refused, since "Nuova" then stands where the date should be. Dates must exist in the calendar,
// so 29 February passes in 2020 and not in 2019, and a space may pad a day or an hour.
TEST(AnalizzaNome, TheGrammarOfTheNames) {
  const std::pair<std::string, Analisi> casi[] = {
      {"Mugello_12052019_101500_7.dat", {true, "Mugello", 12, 5, 2019, 10, 15, 0, 7, 0}},
      {"Mugello_12052019_101500_7_1.dat", {true, "Mugello", 12, 5, 2019, 10, 15, 0, 7, 1}},
      {"Mugello_12052019_101500_7_2_9.dat", {true, "Mugello", 12, 5, 2019, 10, 15, 0, 7, 2}},
      {"Mugello_12052019_101500_7.txt", {true, "Mugello", 12, 5, 2019, 10, 15, 0, 7, 0}},
      {"Mugello_12052019_101500_7", {true, "Mugello", 12, 5, 2019, 10, 15, 0, 7, 0}},
      {"Mugello_12052019_101500_7.bak", {true, "Mugello", 12, 5, 2019, 10, 15, 0, 7, 0}},
      {"Mugello_12052019_101500_7.dat.old", {true, "Mugello", 12, 5, 2019, 10, 15, 0, 7, 0}},
      {"Mugello_12052019_101500_x.dat", {true, "Mugello", 12, 5, 2019, 10, 15, 0, 0, 0}},
      {"Mugello_12052019_101500__3.dat", {true, "Mugello", 12, 5, 2019, 10, 15, 0, 0, 3}},
      {"Mugello_12052019_101500_-4.dat", {true, "Mugello", 12, 5, 2019, 10, 15, 0, -4, 0}},
      {"Mugello_12052019_101500_99999999999.dat", {true, "Mugello", 12, 5, 2019, 10, 15, 0, 0, 0}},
      {"Jerez \xC3\xA1_01012020_235959_1.dat", {true, "Jerez \xC3\xA1", 1, 1, 2020, 23, 59, 59, 1, 0}},
      {"\xFF\xFE_01012020_000000_1.dat", {true, "\xFF\xFE", 1, 1, 2020, 0, 0, 0, 1, 0}},
      {"Mugello_12052019_101500_7_.dat", kRifiutato},
      {"Mugello_12052019_101500_.dat", kRifiutato},
      {"Mugello_12052019_101500", kRifiutato},
      {"Mugello_12052019_", kRifiutato},
      {"Mugello_12052019", kRifiutato},
      {"Mugello__101500_7.dat", kRifiutato},
      {"Mugello", kRifiutato},
      {"_12052019_101500_7.dat", kRifiutato},
      {"Pista_Nuova_12052019_101500_3.dat", kRifiutato},
      {"Mugello_29022020_101500_7.dat", {true, "Mugello", 29, 2, 2020, 10, 15, 0, 7, 0}},
      {"Mugello_29022019_101500_7.dat", kRifiutato},
      {"Mugello_12052019_235960_7.dat", kRifiutato},
      {"Mugello_ 1052019_101500_7.dat", {true, "Mugello", 1, 5, 2019, 10, 15, 0, 7, 0}},
      {"Mugello_12052019_ 91500_7.dat", {true, "Mugello", 12, 5, 2019, 9, 15, 0, 7, 0}},
      {"Mugello_32052019_101500_7.dat", kRifiutato},
      {"Mugello_12132019_101500_7.dat", kRifiutato},
      {"Mugello_ab052019_101500_7.dat", kRifiutato},
      {"Mugello_12052019_251500_7.dat", kRifiutato},
      {"Mugello_12052019_1015_7.dat", kRifiutato},
      {"Mugello_12052019_xx1500_7.dat", kRifiutato},
      {".", kRifiutato},
      {"..", kRifiutato},
      {"", kRifiutato},
  };
  for (const auto& [nome, atteso] : casi) {
    Date data(1, 1, 2000);
    std::string circuito;
    Time inizio;
    // Starting from -99 shows a parser that accepts a name without setting these: a missing part
    // must come back as 0.
    std::int32_t sessione = -99, parte = -99;
    const bool accettato = DataFileManager::analizzaNome(nome, data, circuito, inizio, sessione, parte);
    EXPECT_EQ(accettato, atteso.accettato) << nome;
    // A refused name promises nothing about the output values, so they are not compared.
    if (!accettato || !atteso.accettato) continue;
    EXPECT_EQ(circuito, atteso.circuito) << nome;
    EXPECT_EQ(data, Date(atteso.giorno, atteso.mese, atteso.anno)) << nome;
    EXPECT_EQ(inizio, Time(atteso.ora, atteso.minuti, atteso.secondi)) << nome;
    EXPECT_EQ(sessione, atteso.sessione) << nome;
    EXPECT_EQ(parte, atteso.parte) << nome;
  }
}

// A PC client's every list asks for a rescan: however fast they come, the
// rescan's two lines are written at most once a second each.
TEST_F(DataFileManagerTest, RescansAskedForAtAnyRateLogAtMostOnceASecond) {
  file("Mugello_12052019_101500_7.dat", 1000);
  const LogCapture log;
  // The loop may run across a one-second boundary, so two of each line are allowed. The lower
  // bound on one of them rules out passing because nothing was logged at all.
  for (int i = 0; i < 200; ++i) indice.carica();
  EXPECT_EQ(indice.files().size(), 1u);
  EXPECT_LE(log.count("DataFileManager: dati path="), 2);
  EXPECT_LE(log.count("FileManager: Fine load datiManager"), 2);
  EXPECT_GE(log.count("DataFileManager: dati path="), 1);
}

TEST_F(DataFileManagerTest, AnEmptyFolderGivesEmptyListsAndTheWholeBudget) {
  indice.carica();
  EXPECT_TRUE(indice.files().empty());
  EXPECT_TRUE(indice.giorni().empty());
  EXPECT_TRUE(indice.eventi().empty());
  EXPECT_EQ(indice.frazioneUsata(), 0.0f);
  EXPECT_EQ(indice.megabyteUsati(), 0.0f);
  // The whole budget is 800 MB: 800 * 1024 = 819200 KB.
  EXPECT_EQ(indice.kilobyteLiberi(), 819200.0f);
  EXPECT_EQ(indice.ultimoIdSessione(), 0);
  EXPECT_EQ(indice.contaFileDiOggi(), 0);
  // With no file today the answer is a single space, not an empty string, so callers cannot test
  // it with isEmpty().
  EXPECT_EQ(indice.fileDiOggi(), " ");
  // A position past the end of the events gives an empty list.
  EXPECT_TRUE(indice.partiEvento(0).empty());
}

// Sizes are rounded down to whole KB file by file and only then added: 1023, 1024 and 3077 bytes
// count as 0 + 1 + 3 = 4 KB, although together they exceed 5 KB. The files are created out of
// order to show that the list sorts the parts.
TEST_F(DataFileManagerTest, PartsOfASessionMakeOneEventAndOneDay) {
  file("Mugello_12052019_101500_7_2.dat", 3 * 1024 + 5);
  file("Mugello_12052019_101500_7.dat", 1023);
  file("Mugello_12052019_101500_7_1.dat", 1024);
  indice.carica();
  EXPECT_EQ(nomi(indice.files()),
            "Mugello_12052019_101500_7.dat Mugello_12052019_101500_7_1.dat Mugello_12052019_101500_7_2.dat ");
  EXPECT_EQ(indice.files()[0].sizeKb, 0u);
  EXPECT_EQ(indice.files()[1].sizeKb, 1u);
  EXPECT_EQ(indice.files()[2].sizeKb, 3u);
  ASSERT_EQ(indice.eventi().size(), 1u);
  EXPECT_EQ(indice.eventi()[0].sizeKb, 4u);
  EXPECT_EQ(indice.eventi()[0].session, 7);
  EXPECT_EQ(DataFileManager::nomeEvento(indice.eventi()[0]), "Mugello_12052019_101500_7.dat");
  ASSERT_EQ(indice.giorni().size(), 1u);
  EXPECT_EQ(indice.giorni()[0].sizeKb, 4u);
  EXPECT_EQ(DataFileManager::nomeGiorno(indice.giorni()[0]), "Mugello_12052019.dat");
  EXPECT_EQ(nomi(indice.partiEvento(0)), nomi(indice.files()));
  EXPECT_EQ(indice.ultimoIdSessione(), 7);
}

// Events come with the highest session first, whatever the circuit, and days with the latest date
// first. A day belongs to one circuit, so 12 May 2019 gives two: Monza with 1 KB and Mugello with
// 2 + 4 = 6 KB.
TEST_F(DataFileManagerTest, SessionsAndDaysSplitByCircuitDateAndSession) {
  file("Mugello_12052019_101500_7.dat", 2048);
  file("Mugello_12052019_141500_8.dat", 4096);
  file("Monza_12052019_090000_6.dat", 1024);
  file("Monza_13052019_090000_9.dat", 1024);
  indice.carica();
  ASSERT_EQ(indice.eventi().size(), 4u);
  EXPECT_EQ(indice.eventi()[0].session, 9);
  EXPECT_EQ(indice.eventi()[3].session, 6);
  ASSERT_EQ(indice.giorni().size(), 3u);
  EXPECT_EQ(indice.giorni()[0].date, Date(13, 5, 2019));
  // Compared as a map because two circuits share a date, and their order within it is left open.
  std::map<std::string, unsigned> giorni;
  for (const DayEntry& g : indice.giorni()) giorni[DataFileManager::nomeGiorno(g)] = g.sizeKb;
  EXPECT_EQ(giorni, (std::map<std::string, unsigned>{
                        {"Monza_12052019.dat", 1}, {"Monza_13052019.dat", 1}, {"Mugello_12052019.dat", 6}}));
}

// Grouping ignores case, so the three files make one day of 3 KB, and session 7 joins both
// spellings into one event of 2 KB. Deletion compares the spelling exactly and removes only the
// files written like the entry.
TEST_F(DataFileManagerTest, CircuitsMatchIgnoringCaseButDeletionTakesTheExactName) {
  file("Mugello_12052019_101500_7.dat", 1024);
  file("MUGELLO_12052019_101500_7_1.dat", 1024);
  file("Mugello_12052019_101500_8.dat", 1024);
  indice.carica();
  ASSERT_EQ(indice.eventi().size(), 2u);
  ASSERT_EQ(indice.giorni().size(), 1u);
  EXPECT_EQ(indice.giorni()[0].sizeKb, 3u);
  // Session 8 comes first in the list, so position 1 is session 7.
  EXPECT_EQ(indice.eventi()[1].sizeKb, 2u);
  EXPECT_EQ(indice.partiEvento(1).size(), 2u);

  // The day carries the spelling of one of its files, and the test does not fix which. It reads
  // the name before deleting and works out from it which files must go.
  const std::string giorno = DataFileManager::nomeGiorno(indice.giorni()[0]);
  indice.cancella(0, false);
  // Nothing reloads by itself.
  EXPECT_EQ(indice.files().size(), 3u);
  const bool maiuscolo = giorno.rfind("MUGELLO", 0) == 0;
  EXPECT_EQ(exists(kDati + "MUGELLO_12052019_101500_7_1.dat"), !maiuscolo);
  EXPECT_EQ(exists(kDati + "Mugello_12052019_101500_7.dat"), maiuscolo);
  EXPECT_EQ(exists(kDati + "Mugello_12052019_101500_8.dat"), maiuscolo);

  indice.carica();
  const std::size_t rimasti = indice.files().size();
  indice.cancella(0, true);
  indice.carica();
  EXPECT_LT(indice.files().size(), rimasti);
  // Beyond the list nothing happens.
  indice.cancella(10, true);
  indice.cancella(10, false);
}

// The session a recording is writing is never deleted, by itself or with
// its day: the logger would go on into an unlinked file and leave nothing.
// Finished sessions beside it go as before, and so does it once closed.
TEST_F(DataFileManagerTest, TheSessionBeingRecordedIsNeverDeleted) {
  const std::string registrata = "Mugello_12052019_141500_8.dat";
  const std::string finita = "Mugello_12052019_101500_7.dat";
  const struct {
    const char* what;
    // The part the recording holds open: 0, or 1 opened by a split after the rescan.
    int parteAperta;
    // True deletes an event, false a whole day.
    bool evento;
    // The deletion asks for the recorded session (else the finished one).
    bool quellaRegistrata;
    // Whether the first file of each session must still exist after the deletion.
    bool restaRegistrata, restaFinita;
  } casi[] = {
      {"the recorded session", 0, true, true, true, true},
      {"the recorded session, its open part newer than the index", 1, true, true, true, true},
      {"a finished session beside it", 0, true, false, true, false},
      {"their day: the finished one goes", 0, false, true, true, false},
      {"their day, the open part newer than the index", 1, false, true, true, false},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.what);
    // Its own index each: the refusal is logged at most once a second.
    DataFileManager indice;
    // Both files are made anew for each row, because the end of the loop empties the folder.
    file(finita, 2048);
    file(registrata, 4096);
    const std::string aperta = c.parteAperta == 0 ? registrata : "Mugello_12052019_141500_8_1.dat";
    FileSessione registrazione;
    // Part 0 is opened before the scan, so the index lists the very file that is being written.
    if (c.parteAperta == 0) {
      ASSERT_TRUE(registrazione.apri(root() + kDati + aperta));
    }
    indice.carica();
    // Part 1 is opened after the scan, as when a recording splits, so the index does not know it.
    // The refusal must then cover the whole session: the listed part 0 is not the open file, yet
    // it has to stay.
    if (c.parteAperta == 1) {
      ASSERT_TRUE(registrazione.apri(root() + kDati + aperta));
    }
    ASSERT_EQ(indice.eventi().size(), 2u);
    ASSERT_EQ(indice.eventi()[0].session, 8);
    LogCapture log;
    // The recorded session 8 is event 0 and the finished session 7 is event 1. A day deletion uses
    // 0, as both sessions share the only day.
    indice.cancella(c.evento && !c.quellaRegistrata ? 1 : 0, c.evento);
    EXPECT_EQ(exists(kDati + registrata), c.restaRegistrata);
    EXPECT_TRUE(exists(kDati + aperta));
    EXPECT_EQ(exists(kDati + finita), c.restaFinita);
    EXPECT_EQ(log.contains("DataFileManager: in registrazione, non cancellato: " + registrata),
              c.quellaRegistrata);
    EXPECT_EQ(log.contains("Errore rimozione file"), c.quellaRegistrata) << "said as a removal that failed";

    // Closed, it is a session like the others.
    registrazione.chiudi();
    // Rescanning refreshes the lists before deleting again: in each row the entry at 0 is now the
    // closed session, or the day that holds it.
    indice.carica();
    indice.cancella(0, c.evento);
    EXPECT_FALSE(exists(kDati + registrata));
    QDir(QString::fromStdString(root() + kDati)).removeRecursively();
    QDir().mkpath(QString::fromStdString(root() + kDati));
  }
}

// A session named by its date, circuit, start time and id, whatever its
// place in the lists: its parts are the files of it the folder holds now,
// and a deletion removes those; once gone, it has none, and deleting it
// again removes and logs nothing.
TEST_F(DataFileManagerTest, ASessionNamedByWhatItIsWhateverItsPlace) {
  file("Mugello_12052019_101500_7.dat", 1024);
  file("Mugello_12052019_101500_7_1.dat", 1024);
  file("Mugello_12052019_090000_6.dat", 1024);
  indice.carica();
  ASSERT_EQ(indice.eventi().size(), 2u);
  // Copies, not references: the next carica() rebuilds the lists these entries come from.
  const EventEntry sette = indice.eventi()[0];
  const EventEntry sei = indice.eventi()[1];
  // Newer sessions and parts renumber the lists; the names hold.
  file("Mugello_12052019_101500_7_2.dat", 1024);
  file("Mugello_12052019_110000_8.dat", 1024);
  indice.carica();
  // Session 8 now takes place 0 and pushes session 7 to place 1, so a position remembered from
  // before would point to another session.
  EXPECT_EQ(indice.indiceEvento(sette), std::optional<std::size_t>(1));
  EXPECT_EQ(nomi(indice.partiSessione(sette)),
            "Mugello_12052019_101500_7.dat Mugello_12052019_101500_7_1.dat Mugello_12052019_101500_7_2.dat ");
  indice.cancella(sette);
  // The third part was added after the entry was copied; it goes too, because the parts are looked
  // up at deletion time.
  EXPECT_FALSE(exists(kDati + "Mugello_12052019_101500_7_2.dat"));
  EXPECT_TRUE(exists(kDati + "Mugello_12052019_110000_8.dat"));
  EXPECT_TRUE(exists(kDati + "Mugello_12052019_090000_6.dat"));
  EXPECT_TRUE(indice.partiSessione(sette).empty());

  // Gone: the index, not reloaded, still lists it.
  const LogCapture log;
  indice.cancella(sette);
  // The same session again, this time by its position in the old list: files that are already gone
  // are no error in either form.
  indice.cancella(1, true);
  EXPECT_EQ(log.count("Errore rimozione file"), 0);
  EXPECT_EQ(indice.partiSessione(sei).size(), 1u);
  // Same date, time and id but another circuit: the session must not be found by its id alone.
  EXPECT_EQ(indice.indiceEvento(EventEntry{sette.date, "Monza", 0, sette.startTime, 7}), std::nullopt);
}

// A rescan reads again the sizes of the files a recording wrote since the
// last one: one it opened and closed in between, one open then and closed
// since, one still open; the others' sizes hold.
TEST_F(DataFileManagerTest, ARescanSeesWhatARecordingWroteSince) {
  const std::string cartella = root() + kDati;
  // Returns -1 for a name the index does not list, which keeps a missing file apart from one of 0
  // KB.
  auto kb = [&](const std::string& nome) {
    for (const FileEntry& f : indice.files())
      if (DataFileManager::nomeFile(f) == nome) return int(f.sizeKb);
    return -1;
  };
  const std::string mille(1024, 'x');
  file("Mugello_12052019_101500_1.dat", 1024);
  // The two cases that start before the first scan: aperto stays open through all of them, chiuso
  // is closed before the second. Both still count 0 KB at first.
  FileSessione aperto, chiuso;
  ASSERT_TRUE(aperto.apri(cartella + "Mugello_12052019_111500_2.dat"));
  ASSERT_TRUE(chiuso.apri(cartella + "Mugello_12052019_121500_3.dat"));
  indice.carica();
  EXPECT_EQ(kb("Mugello_12052019_101500_1.dat"), 1);
  EXPECT_EQ(kb("Mugello_12052019_111500_2.dat"), 0);

  ASSERT_TRUE(aperto.scrivi(mille + mille));
  ASSERT_TRUE(chiuso.scrivi(mille + mille + mille));
  chiuso.chiudi();
  FileSessione nuovo;
  // Opening an existing file appends to it: the 1 KB already there plus the 1 KB written make the
  // 2 KB expected below.
  ASSERT_TRUE(nuovo.apri(cartella + "Mugello_12052019_101500_1.dat"));
  ASSERT_TRUE(nuovo.scrivi(mille));
  nuovo.chiudi();
  // A file the recorder never touched: the scan must pick it up because it is new to the index.
  file("Mugello_12052019_131500_4.dat", 5 * 1024);
  indice.carica();
  EXPECT_EQ(kb("Mugello_12052019_101500_1.dat"), 2);
  EXPECT_EQ(kb("Mugello_12052019_111500_2.dat"), 2);
  EXPECT_EQ(kb("Mugello_12052019_121500_3.dat"), 3);
  EXPECT_EQ(kb("Mugello_12052019_131500_4.dat"), 5);

  // No file is opened or closed between these two scans, so the new size can only come from the
  // file still being open.
  ASSERT_TRUE(aperto.scrivi(mille));
  indice.carica();
  EXPECT_EQ(kb("Mugello_12052019_111500_2.dat"), 3);
  EXPECT_EQ(indice.eventi().front().sizeKb, 5u);
  // The day adds up all four sessions: 2 + 3 + 3 + 5 = 13 KB.
  EXPECT_EQ(indice.giorni().front().sizeKb, 13u);

  // A file removed and made again is a new file.
  ASSERT_EQ(::unlink((cartella + "Mugello_12052019_131500_4.dat").c_str()), 0);
  // This scan sees the file missing and must forget its size; otherwise the 5 KB from before could
  // be kept for the new file of 7 KB.
  indice.carica();
  EXPECT_EQ(kb("Mugello_12052019_131500_4.dat"), -1);
  file("Mugello_12052019_131500_4.dat", 7 * 1024);
  indice.carica();
  EXPECT_EQ(kb("Mugello_12052019_131500_4.dat"), 7);
}

// When more files were opened and closed since the last rescan than the
// writes' log keeps, every size is read again.
TEST_F(DataFileManagerTest, ARescanAfterMoreWritesThanTheLogKeepsReadsEverySize) {
  const std::string cartella = root() + kDati;
  const std::string nome = "Mugello_12052019_101500_1.dat";
  file(nome, 1024);
  indice.carica();
  FileSessione sessione;
  ASSERT_TRUE(sessione.apri(cartella + nome));
  ASSERT_TRUE(sessione.scrivi(std::string(1024, 'x')));
  sessione.chiudi();
  // Enough openings of another file to push the session's own write out of the log, so the index
  // can no longer tell from it what changed. That file's name does not fit the grammar, so it
  // never appears in the list.
  for (std::size_t i = 0; i < RegistroScritture::kVoci; ++i) {
    ASSERT_TRUE(sessione.apri(cartella + "altro.txt"));
    sessione.chiudi();
  }
  indice.carica();
  ASSERT_EQ(indice.files().size(), 1u);
  // The 1 KB from the start plus the 1 KB appended; a size kept from the first scan would still be
  // 1.
  EXPECT_EQ(indice.files()[0].sizeKb, 2u);
}

// The one indexed file is 100 KB over the budget of 819200 KB. The free space goes down to -100
// and the used fraction above 1, neither being clamped, while the 50 MB of notes.txt count for
// nothing.
TEST_F(DataFileManagerTest, TheBudgetCountsOnlyIndexedFiles) {
  file("Mugello_12052019_101500_1.dat", 819300LL * 1024);
  file("notes.txt", 50LL * 1024 * 1024);
  indice.carica();
  EXPECT_EQ(indice.kilobyteLiberi(), -100.0f);
  EXPECT_GT(indice.frazioneUsata(), 1.0f);
  EXPECT_FLOAT_EQ(indice.megabyteUsati(), 819300.0f / 1024.0f);
}

TEST_F(DataFileManagerTest, AFolderThatCannotBeOpenedKeepsTheLists) {
  file("Mugello_12052019_101500_7.dat", 1024);
  indice.carica();
  // With the folder gone the scan fails, and the lists of the last good scan stay instead of being
  // emptied.
  QDir(QString::fromStdString(root() + kDati)).removeRecursively();
  LogCapture log;
  indice.carica();
  EXPECT_TRUE(log.contains("Errore load DataFile"));
  EXPECT_EQ(indice.files().size(), 1u);
  indice.pulisciDirectory();
  // One error line from carica() and one from pulisciDirectory().
  EXPECT_EQ(log.count("Errore load DataFile"), 2);
}

TEST_F(DataFileManagerTest, AnyFileInTheFolderNeverBreaksTheIndex) {
  file("Mugello_12052019_101500_7.dat", 0);
  // Over 4 GB, so the byte count does not fit 32 bits; in KB it is 5 * 1024 * 1024 = 5242880,
  // which does.
  file("Mugello_12052019_101500_8.dat", 5LL * 1024 * 1024 * 1024);
  file("Mugello_12052019_1015", 10);
  file("Mugello_12052019_101500_7_.dat", 10);
  file("random.bin", 10);
  file(std::string("\x01\x7f\xff_12052019_101500_9"), 10);
  // A folder whose name fits the grammar is indexed like a file, which is why session 3 is
  // expected below.
  QDir().mkpath(QString::fromStdString(root() + kDati + "Folder_12052019_101500_3"));
  QDir().mkpath(QString::fromStdString(root() + kDati + "sub"));
  // A link to nothing is left out although its name fits, so session 4 must not appear.
  ASSERT_EQ(::symlink("/nonexistent", (root() + kDati + "Link_12052019_101500_4.dat").c_str()), 0);
  indice.carica();
  std::set<int> sessioni;
  for (const FileEntry& f : indice.files()) sessioni.insert(f.session);
  EXPECT_EQ(sessioni, (std::set<int>{3, 7, 8, 9}));
  EXPECT_EQ(indice.eventi().size(), 4u);
  // Sessions run 9, 8, 7, 3 in the list, so position 1 is the 5 GB file.
  EXPECT_EQ(indice.files()[1].sizeKb, 5u * 1024 * 1024);

  indice.cancellaTutto();
  const QStringList rimasti =
      QDir(QString::fromStdString(root() + kDati)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
  // Folders stay; files, links and foreign names go.
  EXPECT_EQ(rimasti, (QStringList{"Folder_12052019_101500_3", "sub"}));
}

// There is no carica() here: both queries must find today's files without one.
TEST_F(DataFileManagerTest, TodaysFilesAreCountedWithTheirPartsAndTheNewestSessionComesFirst) {
  const Date oggi;
  Date ieri = oggi;
  --ieri;
  // The names come from the same functions that build session names, so they follow the date on
  // which the test runs.
  file(nomeParte(nomeSessione("Vallelunga", oggi, Time(9, 0, 0), 4), 0), 10);
  file(nomeParte(nomeSessione("Vallelunga", oggi, Time(11, 0, 0), 5), 1), 10);
  file(nomeParte(nomeSessione("Vallelunga", oggi, Time(11, 0, 0), 5), 0), 10);
  // Yesterday's session has the highest id and must still stay out of both answers.
  file(nomeParte(nomeSessione("Vallelunga", ieri, Time(11, 0, 0), 6), 0), 10);
  EXPECT_EQ(indice.contaFileDiOggi(), 3);
  // The answer is the full path of the newest session's first part, although part 1 was created
  // before it.
  EXPECT_EQ(indice.fileDiOggi().toStdString(),
            root() + kDati + nomeParte(nomeSessione("Vallelunga", oggi, Time(11, 0, 0), 5), 0));
}

// Ids are compared as unsigned numbers, so -3 counts as 4294967293 and beats 40. A folder whose
// only session is -1 gives 0, as an empty one does.
TEST_F(DataFileManagerTest, TheLargestSessionIsCountedUnsigned) {
  file("A_12052019_101500_-1.dat", 1);
  indice.carica();
  EXPECT_EQ(indice.ultimoIdSessione(), 0);
  // The first file has to go before the second scan, which is meant to compare just 40 and -3.
  ASSERT_EQ(::unlink((root() + kDati + "A_12052019_101500_-1.dat").c_str()), 0);
  file("A_12052019_101500_40.dat", 1);
  file("A_12052019_101500_-3.dat", 1);
  indice.carica();
  EXPECT_EQ(indice.ultimoIdSessione(), -3);
}

// Brings the model's keys to one spelling, as the index ignores case when it groups.
std::string minuscolo(std::string testo) {
  std::transform(testo.begin(), testo.end(), testo.begin(), ::tolower);
  return testo;
}

// A folder of generated sessions: the index must agree with a model of it.
TEST_F(DataFileManagerTest, AGeneratedFolderIndexesLikeItsModel) {
  // A fixed seed makes the same folder on each run, so a failure can be repeated.
  std::mt19937 caso(1234);
  // "mugello" stands beside "Mugello" so that sessions in two spellings can fall on the same day
  // and must be joined there.
  const char* circuiti[] = {"Mugello", "Monza", "Misano", "mugello"};
  using Chiave = std::tuple<std::string, int, int, int>;  // lower-case circuit, day, time, session
  std::map<Chiave, unsigned> eventi;
  std::map<std::pair<std::string, int>, unsigned> giorni;
  std::vector<std::pair<int, int>> parti;  // session, part
  unsigned totale = 0;
  for (int sessione = 1; sessione <= 60; ++sessione) {
    const std::string circuito = circuiti[caso() % 4];
    const int giorno = 1 + static_cast<int>(caso() % 5);
    const Time inizio(static_cast<unsigned>(caso() % 24), static_cast<unsigned>(caso() % 60), 0);
    const int numeroParti = 1 + static_cast<int>(caso() % 4);
    for (int p = 0; p < numeroParti; ++p) {
      const unsigned kb = static_cast<unsigned>(caso() % 5000);
      // The 77 extra bytes are less than 1 KB and must vanish in the rounding, which leaves
      // exactly kb for the model.
      file(nomeParte(nomeSessione(circuito, Date(giorno, 3, 2022), inizio, sessione), p), kb * 1024 + 77);
      eventi[{minuscolo(circuito), giorno, static_cast<int>(inizio.value()), sessione}] += kb;
      giorni[{minuscolo(circuito), giorno}] += kb;
      parti.push_back({sessione, p});
      totale += kb;
    }
  }
  indice.carica();

  // The order the file list must have: sessions from the highest down, and within a session the
  // parts from 0 up.
  std::sort(parti.begin(), parti.end(),
            [](auto a, auto b) { return a.first != b.first ? a.first > b.first : a.second < b.second; });
  ASSERT_EQ(indice.files().size(), parti.size());
  for (std::size_t i = 0; i < parti.size(); ++i) {
    EXPECT_EQ(indice.files()[i].session, parti[i].first);
    EXPECT_EQ(indice.files()[i].part, parti[i].second);
  }
  // The lengths are compared first because the lookups below use operator[], which adds a 0 for a
  // key the model lacks instead of reporting it.
  ASSERT_EQ(indice.eventi().size(), eventi.size());
  for (std::size_t i = 0; i < indice.eventi().size(); ++i) {
    const EventEntry& e = indice.eventi()[i];
    if (i > 0) {
      EXPECT_GE(indice.eventi()[i - 1].session, e.session);
    }
    EXPECT_EQ(
        e.sizeKb,
        (eventi[{minuscolo(e.circuit), e.date.day(), static_cast<int>(e.startTime.value()), e.session}]));
    unsigned somma = 0;
    // The parts handed out for an event must add up to its size, so no part is lost or given to
    // another session.
    for (const FileEntry& f : indice.partiEvento(i)) somma += f.sizeKb;
    EXPECT_EQ(somma, e.sizeKb);
  }
  ASSERT_EQ(indice.giorni().size(), giorni.size());
  for (std::size_t i = 0; i < indice.giorni().size(); ++i) {
    const DayEntry& g = indice.giorni()[i];
    if (i > 0) {
      // Equal dates are allowed, as several circuits can share a day.
      EXPECT_GE(indice.giorni()[i - 1].date, g.date);
    }
    EXPECT_EQ(g.sizeKb, (giorni[{minuscolo(g.circuit), g.date.day()}]));
  }
  EXPECT_FLOAT_EQ(indice.megabyteUsati(), totale / 1024.0f);
  // Session ids run from 1 to 60 and each has at least one part, so 60 is the largest.
  EXPECT_EQ(indice.ultimoIdSessione(), 60);
}

}  // namespace
