/*
 * Checks how the circuits file is read into a TrackManager and written back. Small helpers build
 * record and lap lines. Tests on the reader alone parse them from a string stream, while the
 * fixture tests go through real files under the test root to cover saving, size bounds and
 * failures. Most cases rest on the round trip: what is read is written again and compared with the
 * expected text. The sections of a file follow a fixed order, records, map, sessions, then the two
 * predictive ones, and their lines find their circuit by name.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include <QDir>
#include <QFile>
#include <QString>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "gps/CircuitsFile.h"
#include "gps/TrackManager.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RootTest.h"

namespace {

// Drops the counts that the reader returns, so tests that need the number of records read or
// skipped call parseFileCircuiti themselves.
TrackManager parse(const std::string& text) {
  TrackManager library;
  std::istringstream in(text);
  parseFileCircuiti(library, in);
  return library;
}

// The counterpart of parse: write(parse(text)) equal to text means that nothing was lost or
// reshaped.
std::string write(const TrackManager& library) {
  std::ostringstream out;
  scriviFileCircuiti(library, out);
  return out.str();
}

// One string holds number, order and names of the circuits, so a single comparison checks all
// three. An empty library gives an empty string.
std::string names(const TrackManager& library) {
  std::string text;
  for (const Track& track : library.getTracks()) text += (text.empty() ? "" : "|") + track.getName();
  return text;
}

// The three fields of a line that is not set, in the exact form the writer gives them; the
// longitude has five digits before the point here.
const char kUnset[] = "0000.0000,S;00000.0000,E;000;";

// A full record of 24 fields, without its line feed. Field 1 is the name, 2 to 4 the finish line,
// 5 to 10 splits 1 and 2, 11 the best lap, 12 the ideal lap, 13 the top speed, 14 to 19 sector
// times, 20 to 22 split 3, and 23 and 24 the sector 4 times. Tests replace fields by these
// numbers, so the order must not change.
std::string record(const std::string& name) {
  return name + ";4537.2816,N;0911.5872,E;087;" + kUnset + kUnset +
         "01:42.350;01:41.900;287.5;00:30.120;00:40.210;00:31.570;00:30.300;00:40.500;00:31.550;" + kUnset +
         "59:59.000;59:59.000;";
}

// The date is day, month, year in two digits each, so 070324 is 7 March 2024, and the time is
// hours, minutes, seconds. The last field, 59:59.000, is how a missing fourth sector time is
// written.
std::string lapLine(const std::string& name, const std::string& session, const std::string& date = "070324",
                    const std::string& time = "101500") {
  return name + ";" + session + ";01:42.350;00:30.300;00:40.500;00:31.550;287.5;0;0;0;0;0;0;0;0;0;0;0;" +
         date + ";" + time + ";59:59.000;";
}

class CircuitsFileTest : public RootTest {};

// Single values are checked before the byte comparison, because a field read wrongly and written
// back wrongly the same way would still give an identical file.
TEST_F(CircuitsFileTest, EveryRecordKindRoundTripsByteForByte) {
  const std::string fixture = testData("circuiti_completo.txt");
  ASSERT_FALSE(fixture.empty());
  writeFile("/home/root/circuiti.txt", fixture);
  const TrackManager library(root() + "/home/root/circuiti.txt");

  ASSERT_EQ(names(library), "Alfa Ring|Bravo|Pista Nord");
  const Track alfa = library.getTrack(Track("Alfa Ring"));
  EXPECT_EQ(alfa.getMapPointCount(), 3u);
  EXPECT_EQ(alfa.getPredictiveBestCount(), 3u);
  EXPECT_EQ(alfa.getPredictiveDay(2), 70000);
  ASSERT_EQ(library.getSessionCount(alfa), 2u);
  const Lap first = library.getSessions(alfa)[0].getLaps()[0];
  // The words are stored unsigned, so a negative value must be cast back to be compared.
  EXPECT_EQ(static_cast<std::int32_t>(first.sample.parole[2]), -3);
  EXPECT_EQ(first.sample.parole[SensorSample::VELOCITA_2], 3500u);
  EXPECT_EQ(library.getTrack(Track("Bravo")).getSplit3Line().heading(), 180);
  EXPECT_EQ(library.getSessions(Track("Bravo"))[0].getDate(), Date(31, 12, 2023));

  library.saveToFile(root() + "/home/root/saved.txt");
  EXPECT_EQ(readFile("/home/root/saved.txt"), fixture);
  // No file with the .new suffix may remain beside the saved one.
  EXPECT_FALSE(exists("/home/root/saved.txt.new"));
}

TEST_F(CircuitsFileTest, CarriageReturnLineFeedReadsLikeLineFeed) {
  const std::string fixture = testData("circuiti_completo.txt");
  std::string crlf;
  // Turns each line feed into a carriage return and line feed. The text written back must have
  // plain line feeds again.
  for (char c : fixture) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  EXPECT_EQ(write(parse(crlf)), fixture);
}

TEST_F(CircuitsFileTest, AFailedSaveThrowsAndLeavesTheOldFile) {
  writeFile("/home/root/circuiti.txt", "old\n");
  // Makes the save that follows fail, with the old content already in place to be compared
  // afterwards.
  blockSave("/home/root/circuiti.txt");
  EXPECT_THROW(TrackManager({Track("Pista")}).saveToFile(root() + "/home/root/circuiti.txt"),
               std::runtime_error);
  EXPECT_EQ(readFile("/home/root/circuiti.txt"), "old\n");
}

// The library in use at its fullest: 20 circuits of long names, each with
// the laps and map points the lap timing keeps and as many predictive
// checkpoints, every field in its longest form. Its file is within the
// bound, and reads back whole.
TEST_F(CircuitsFileTest, TheFullestLibraryIsWithinTheFileBound) {
  TrackManager library;
  // Negative values of eight and nine digits make the map points long, since they are written as
  // plain numbers with a sign.
  const TrackLine far(Position(Latitude(-53999999), Longitude(-107999999)), 359);
  for (std::size_t n = 0; n < kCircuitiInUso; ++n) {
    // 62 letters and two digits make 64 characters. Counting from 10 keeps the number at two
    // digits for all 20 circuits, so the names are distinct and equally long.
    const std::string name = std::string(62, 'N') + std::to_string(10 + n);
    Track track(name);
    track.setFinishLine(far);
    track.setSplit1Line(far);
    track.setSplit2Line(far);
    track.setSplit3Line(far);
    track.setMaxSpeed(-123456.7f);
    for (std::size_t i = 0; i < kPuntiMappaPerCircuito; ++i)
      track.addMapPoint(Position(Latitude(-53999999), Longitude(-107999999)));
    track.setHasMap();
    // Checkpoints are in milliseconds: 3599999 is 59:59.999. There is one for each map point.
    const std::vector<std::int32_t> checkpoints(kPuntiMappaPerCircuito, 3599999);
    track.setPredictiveBest(checkpoints);
    track.setPredictiveDay(checkpoints);
    library.addTrack(track);
    Lap lap;
    lap.topSpeed = -123456.7f;
    // As a signed number this is -2147483648, eleven characters, the longest a 32-bit value can be
    // in decimal.
    for (std::uint32_t& word : lap.sample.parole) word = 0x80000000u;
    for (std::size_t i = 0; i < kGiriPerCircuito; ++i) {
      // A session is opened for each lap, so the library has as many sessions as laps and the
      // session numbers grow as long as they can.
      library.appendSession(track, Date(31, 12, 2099), Time(23, 59, 59));
      library.addLap(track, lap);
    }
  }
  // Makes sure that no lap was dropped while filling; otherwise the size measured below would not
  // be that of a full library.
  ASSERT_EQ(library.getTotalLapCount(), kCircuitiInUso * kGiriPerCircuito);
  writeFile("/home/root/circuiti.txt", "");
  library.saveToFile(root() + "/home/root/circuiti.txt");
  const std::string text = readFile("/home/root/circuiti.txt");
  EXPECT_LE(text.size(), kMaxByteFileCircuiti);
  const TrackManager back(root() + "/home/root/circuiti.txt");
  EXPECT_FALSE(back.lettura().tooLarge);
  EXPECT_EQ(back.getTotalLapCount(), kCircuitiInUso * kGiriPerCircuito);
}

// A file larger than a library can be is not read at all (its first
// records are circuits all the same); one of the bound's size is read.
TEST_F(CircuitsFileTest, AFileLargerThanALibraryIsRefusedUnread) {
  // A count of 0 also marks the refused cases: the checks below derive the expected flag and log
  // messages from it. The fixture holds 20 circuits, so a file that is read gives 20.
  const struct {
    const char* what;
    std::size_t size;
    std::size_t circuits;
  } cases[] = {
      {"at the bound", kMaxByteFileCircuiti, 20},
      {"a byte beyond it", kMaxByteFileCircuiti + 1, 0},
      {"177 MB", 177u << 20, 0},
  };
  const std::string path = root() + "/home/root/circuiti.txt";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The rest a hole of NUL bytes, a line that is no record.
    writeFile("/home/root/circuiti.txt", testData("circuiti_giro.txt"));
    // Growing the file keeps its valid records at the front, so only the size can be the reason
    // for refusing it.
    ASSERT_TRUE(QFile::resize(QString::fromStdString(path), static_cast<qint64>(c.size)));
    LogCapture log;
    const TrackManager library(path);
    EXPECT_EQ(library.getTrackCount(), c.circuits);
    EXPECT_EQ(library.lettura().tooLarge, c.circuits == 0);
    EXPECT_EQ(log.contains("non letto"), c.circuits == 0);
    // The message must carry both the actual size and the bound.
    EXPECT_EQ(log.contains("file circuiti di " + std::to_string(c.size) + " byte, oltre i " +
                           std::to_string(kMaxByteFileCircuiti) + " di una libreria"),
              c.circuits == 0);
    // The closing message of a parse must be absent when the file is refused, which shows that
    // parsing did not run to its end.
    EXPECT_EQ(log.contains("Parse file circuiti fatto"), c.circuits != 0);
  }
}

// A file within the bytes can hold far more than a library keeps, a few
// bytes a line: it is refused whole as a file over the bound is, its read
// stopped as soon as that shows; a library just within the bounds loads.
TEST_F(CircuitsFileTest, AFileHoldingMoreThanALibraryKeepsIsRefusedWhole) {
  // Nineteen circuits without laps, Vuoto 11 to Vuoto 29, which with P make the 20 of a library in
  // use.
  std::string venti;
  for (int i = 1; i < 20; ++i) venti += record("Vuoto " + std::to_string(10 + i)) + "\n";
  // Repeats a line n times. The reserve counts the line feed too: 1,140,000 lines of "P;" take 3
  // bytes each, 3,420,000 in all.
  const auto righe = [](std::size_t n, const std::string& riga) {
    std::string testo;
    testo.reserve(n * (riga.size() + 1));
    for (std::size_t i = 0; i < n; ++i) testo += riga + "\n";
    return testo;
  };
  // Map points in their short form, six bytes each, to go past the point count with little text.
  const auto punti = [](std::size_t n) {
    std::string testo;
    for (std::size_t i = 0; i < n; ++i) testo += "10,20;";
    return testo;
  };
  // Checkpoint times for a predictive line, 5100 milliseconds each.
  const auto tempi = [](std::size_t n) {
    std::string testo;
    for (std::size_t i = 0; i < n; ++i) testo += "00:05.100;";
    return testo;
  };
  // Puts the parts under the section headers in the order the reader expects; a header out of its
  // order would be taken for a circuit.
  const auto file = [&](const std::string& records, const std::string& mappe, const std::string& giri,
                        const std::string& best) {
    return records + "\nMappe:\n\n" + mappe + "\n\nSessions:\n\n" + giri + "\nPredictiveBest:\n\n" + best +
           "\nPredictiveDay:\n\n";
  };
  // With its two-digit number each name has 202 characters. A lap line of name and separator alone
  // is then 204 bytes with its line feed, and 20 circuits of 500 laps give 2,040,000 bytes.
  const std::string lungo(200, 'L');
  std::string lunghi;
  for (int i = 0; i < 20; ++i) lunghi += record(lungo + std::to_string(10 + i)) + "\n";
  std::string giriLunghi;
  for (int i = 0; i < 20; ++i) giriLunghi += righe(500, lungo + std::to_string(10 + i) + ";");
  // Each line is 8 bytes, such as "A10000;" and its line feed, so 14,000 circuits take only
  // 112,000 bytes to read. Written back, each one becomes a full record with every field filled
  // in.
  std::string nudi;
  for (int i = 0; i < 14000; ++i) nudi += "A" + std::to_string(10000 + i) + ";\n";
  // The counted limits are tried on both sides: 500 laps pass and 501 do not, 250 map points or
  // checkpoints pass and 251 do not. The two cases of size once written have no passing twin.
  const struct {
    const char* what;
    std::string text;
    bool refused;
  } cases[] = {
      {"a million lap lines of a one-letter name",
       file(record("P") + "\n" + venti, "", righe(1140000, "P;"), ""), true},
      {"the laps the lap timing keeps", file(record("P") + "\n" + venti, "", righe(500, "P;"), ""), false},
      {"a lap more", file(record("P") + "\n" + venti, "", righe(501, "P;"), ""), true},
      {"a map of the points the lap timing records",
       file(record("P") + "\n", "P;" + punti(250) + "\n", "", ""), false},
      {"a map of a point more", file(record("P") + "\n", "P;" + punti(251) + "\n", "", ""), true},
      {"a predictive reference of a checkpoint a map point",
       file(record("P") + "\n", "", "", "P;" + std::string(kUnset) + "070324;01:42.350;" + tempi(250) + "\n"),
       false},
      {"a predictive reference of a checkpoint more",
       file(record("P") + "\n", "", "", "P;" + std::string(kUnset) + "070324;01:42.350;" + tempi(251) + "\n"),
       true},
      {"records that take more than a library once written", file(nudi, "", "", ""), true},
      {"laps of long names that take more than a library once written", file(lunghi, "", giriLunghi, ""),
       true},
  };
  const std::string path = root() + "/home/root/circuiti.txt";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this a refusal might come from the byte bound, and the case would no longer test the
    // limit it is named after.
    ASSERT_LE(c.text.size(), kMaxByteFileCircuiti) << "within the bytes";
    writeFile("/home/root/circuiti.txt", c.text);
    LogCapture log;
    const TrackManager library(path);
    EXPECT_EQ(library.lettura().tooLarge, c.refused);
    // A refusal leaves no circuit at all, not even those read before the limit was passed.
    EXPECT_EQ(library.getTrackCount() == 0, c.refused);
    EXPECT_EQ(log.contains("oltre quanto tiene una libreria"), c.refused);
    // Holds in both outcomes: a refused file leaves an empty library, which is within the bounds
    // as well.
    EXPECT_EQ(withinFileBounds(library), true);
    if (c.refused) continue;
    // What loads is saved, and the save reads back whole.
    library.saveToFile(root() + "/home/root/saved.txt");
    // The saved file can be longer than the one read, since short lines are written with all their
    // fields, so its size is checked again.
    EXPECT_LE(readFile("/home/root/saved.txt").size(), kMaxByteFileCircuiti);
    EXPECT_FALSE(TrackManager(root() + "/home/root/saved.txt").lettura().tooLarge);
  }
}

// Nothing the library saves is larger than what its reader takes: a library
// beyond the bounds is not written, and the old file stays.
TEST_F(CircuitsFileTest, ALibraryBeyondTheBoundsIsNotSaved) {
  // Builds one session with one lap at a time, so the argument is both the number of laps and of
  // sessions.
  const auto conGiri = [](std::size_t giri) {
    TrackManager library({Track("Pista")});
    for (std::size_t i = 0; i < giri; ++i) {
      library.appendSession(Track("Pista"), Date(31, 12, 2099), Time(23, 59, 59));
      library.addLap(Track("Pista"), Lap());
    }
    return library;
  };
  // The names run from A10000 to A23999, all different, so none has to be renamed.
  std::vector<Track> molti;
  for (int i = 0; i < 14000; ++i) molti.emplace_back("A" + std::to_string(10000 + i));
  // These libraries are built in memory and never pass through the reader, so only the save can
  // stop them.
  const struct {
    const char* what;
    TrackManager library;
  } cases[] = {
      {"a lap more than the lap timing keeps", conGiri(kGiriPerCircuito + 1)},
      {"more circuits than the file holds", TrackManager(molti)},
  };
  // Shows that the library is still within the bounds at exactly the limit, so the one extra lap
  // is what makes the difference below.
  ASSERT_TRUE(withinFileBounds(conGiri(kGiriPerCircuito)));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    writeFile("/home/root/circuiti.txt", "old\n");
    EXPECT_FALSE(withinFileBounds(c.library));
    EXPECT_THROW(c.library.saveToFile(root() + "/home/root/circuiti.txt"), std::runtime_error);
    EXPECT_EQ(readFile("/home/root/circuiti.txt"), "old\n");
  }
}

TEST(CircuitsFileReader, SectionsHeadersAndNames) {
  // Expected names are in library order, not in file order. A name already taken is replaced by
  // the first free one of Error01, Error02 and so on: with Error01 stored, the second X becomes
  // Error02. The binary case gives its length, 7, because the text contains a NUL that would end
  // it early.
  struct Case {
    const char* what;
    std::string text;
    std::string names;
  } cases[] = {
      {"empty", "", ""},
      {"comments and empty lines", "# circuiti\n\n#Mappe:\n\n", ""},
      {"records alone", record("Pista") + "\n" + record("Altra") + "\n", "Altra|Pista"},
      {"last line without line feed", record("Pista") + "\n" + record("Altra"), "Altra|Pista"},
      {"a header out of its order is a record", record("Pista") + "\nSessions:\n", "Pista|Sessions:"},
      {"a '#' after other characters is data", "P#1;\n", "P#1"},
      {"names clashing after trimming",
       record("Pista") + "\n" + record(" Pista ") + "\n" + record("Pista") + "\n", "Error01|Error02|Pista"},
      {"a candidate name already stored is passed over",
       record("Error01") + "\n" + record("X") + "\n" + record("X") + "\n", "Error01|Error02|X"},
      {"a record whose heading does not convert is a circuit", "Pista;4537.2816,N;0911.5872,E;abc;\n",
       "Pista"},
      {"records with fields that do not convert load with the rest",
       "A;;;;;;;;;;;;fast;\n" + record("Pista") + "\nB;;;;;;;;;;99:00.000;\n", "A|B|Pista"},
      {"a line of bare separators is skipped", ";;;;;;;;\n" + record("Pista") + "\n", "Pista"},
      {"a binary name is skipped", std::string("\x01\xff;\x80\0;\n", 7), ""},
      {"a name of UTF-8 text", record("Br\xc3\xbcnn") + "\n", "Br\xc3\xbcnn"},
  };
  for (const Case& c : cases) EXPECT_EQ(names(parse(c.text)), c.names) << c.what;
}

// Field n (from 1) of a record line replaced by text.
std::string withField(const std::string& line, int n, const std::string& text) {
  // Moves begin just past the separator number n - 1, then keeps the rest from the next separator
  // on: field 2 of "A;B;C;" replaced by "x" gives "A;x;C;". The line must have at least n
  // separators, because a failed search wraps begin back to 0.
  std::size_t begin = 0;
  for (int i = 1; i < n; ++i) begin = line.find(';', begin) + 1;
  return line.substr(0, begin) + text + line.substr(line.find(';', begin));
}

// A record is skipped only when its name is no text a circuit can bear; the
// rest of the file loads.
TEST(CircuitsFileReader, ARecordWhoseNameIsNoTextIsSkipped) {
  // The cases include names valid in one encoding but holding a control character in it: 0x9f
  // after a Latin-1 letter, and the two bytes c2 9f in UTF-8. The NUL case gives its length so
  // that the text after the NUL is kept.
  const struct {
    const char* what;
    std::string name;
  } cases[] = {
      {"a control byte in the name", "Pi\x01sta"},
      {"a carriage return inside the name", "Pi\rsta"},
      {"DEL in the name", "Pista\x7f"},
      {"NUL in the name", std::string("Pi\0sta", 6)},
      {"a name that would be written as a comment", "  #Pista"},
      {"a name of spaces", "   "},
      {"bytes that are neither UTF-8 nor printable Latin-1", "Mugello \x85"},
      {"a Latin-1 control among Latin-1 letters", "Est\xe9\x9f"},
      {"a C1 control character in UTF-8", "Mugello \xc2\x85"},
      {"the last C1 control character in UTF-8", "Est\xc3\xa9\xc2\x9f"},
      {"a name that would be read as a file's encoding mark", "\xef\xbb\xbfPista"},
  };
  const std::string good = record("Pista");
  // The unchanged record loads, so a skip below can only come from the replaced name.
  ASSERT_EQ(names(parse(good + "\n")), "Pista");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string bad = withField(good, 1, c.name);
    ASSERT_NE(bad, good);
    TrackManager library;
    // The bad record stands between two good ones, to show that reading goes on after it.
    std::istringstream in(record("Altra") + "\n" + bad + "\n" + record("Bravo") + "\n");
    const CircuitsRead read = parseFileCircuiti(library, in);
    EXPECT_EQ(names(library), "Altra|Bravo");
    // A skipped record still counts as read: three records, one of them skipped.
    EXPECT_EQ(read.records, 3u);
    EXPECT_EQ(read.skipped, 1u);
  }
}

// A file a PC text editor saved begins with the UTF-8 byte-order mark: the
// file's, not its first circuit's name. That circuit keeps its map, laps
// and predictive references, and the file is written back without it.
TEST_F(CircuitsFileTest, AByteOrderMarkIsTheFilesNotItsFirstNames) {
  const std::string fixture = testData("circuiti_giro.txt");
  // A search from the end limited to position 0 tests for a prefix. The byte-order mark must stand
  // directly before this name for the cases to mean anything.
  ASSERT_EQ(fixture.rfind("Pista Simulata;", 0), 0u);
  std::string crlf;
  for (char c : fixture) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"line feeds", "\xef\xbb\xbf" + fixture},
      {"carriage returns and line feeds", "\xef\xbb\xbf" + crlf},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    writeFile("/home/root/circuiti.txt", c.text);
    const TrackManager library(root() + "/home/root/circuiti.txt");
    EXPECT_EQ(library.lettura().skipped, 0u);
    ASSERT_EQ(library.getTrackCount(), 20u);
    // Found by its plain name. Map, laps and references are attached by name, so a mark left in
    // the name would lose them.
    const Track pista = library.getTrack(Track("Pista Simulata"));
    EXPECT_EQ(pista.getName(), "Pista Simulata");
    EXPECT_EQ(library.getLapCount(pista), 5u);
    EXPECT_EQ(pista.getMapPointCount(), 46u);
    EXPECT_GT(pista.getPredictiveBestCount(), 0u);
    EXPECT_EQ(write(library), fixture);
  }
  // The mark alone on a line leaves nothing to name a circuit.
  EXPECT_EQ(names(parse("\xef\xbb\xbf\nMappe:\n")), "") << "a mark before no record is no circuit";
}

// Every other record is its circuit, its fields read one by one: a field
// that does not convert is left out (a coordinate reads 0), and the laps and
// map of the circuit stay with it. Each form as the writer gives it back.
TEST(CircuitsFileReader, EveryRecordOfATextNameLoadsWithItsLapsAndMap) {
  const std::string good = record("Pista");
  // Replaces the three fields of split 3. The returned function captures by copy, because it runs
  // after the parameters are gone.
  const auto line3 = [](const std::string& lat, const std::string& lon, const std::string& heading) {
    return [=](const std::string& r) {
      return withField(withField(withField(r, 20, lat), 21, lon), 22, heading);
    };
  };
  const auto field = [](int n, const std::string& text) {
    return [=](const std::string& r) { return withField(r, n, text); };
  };
  // A heading that is no number unsets the whole finish line, not just its field. A single bad
  // coordinate is milder: the rest of the line stays, and only that coordinate is written as 0.
  const auto unsetFinish = [](const std::string& r) {
    return withField(withField(withField(r, 2, "0000.0000,S"), 3, "00000.0000,E"), 4, "000");
  };
  // For forms that are read to the same values as the good record, so the writer gives the
  // original text back.
  const auto same = [](const std::string& r) { return r; };
  // What a circuit without values looks like once written: unset lines, 59:59.000 for each time
  // and 0 for the top speed.
  const auto empty = [](const std::string&) {
    return "Pista;" + std::string(kUnset) + kUnset + kUnset + "59:59.000;59:59.000;0;" +
           "59:59.000;59:59.000;59:59.000;59:59.000;59:59.000;59:59.000;" + kUnset + "59:59.000;59:59.000;";
  };
  // Times are read by position, not by separator: minutes from the first two characters, seconds
  // from the fourth and fifth, the fraction from the seventh on. In "1:42.350" these are "1:",
  // "2." and "50", which gives 01:02.500. Digits are taken up to the first other character, so
  // "287,5" gives 287 and "3x" gives 3. An entry whose form equals "same" when written lost
  // nothing.
  const struct {
    const char* what;
    std::function<std::string(const std::string&)> form;     // the record in the file
    std::function<std::string(const std::string&)> written;  // the record written back
  } cases[] = {
      // Forms of last week's files, which the record reads field by field.
      {"a heading padded with a blank", field(4, " 20"), field(4, "020")},
      {"a top speed with a decimal comma", field(13, "287,5"), field(13, "287")},
      {"a lap time with one digit of minutes", field(11, "1:42.350"), field(11, "01:02.500")},
      {"a lap time of four digits of milliseconds", field(12, "01:41.9000"), field(12, "01:41.900")},
      {"a lap time with hours", field(14, "1:01:42.350"), field(14, "01:01.200")},
      {"a blank before a coordinate", field(2, " 4537.2816,N"), same},
      {"a blank after a coordinate", field(3, "0911.5872,E "), same},
      {"five digits of fraction", field(2, "4537.28160,N"), field(2, "0000.0000,S")},
      {"an empty hemisphere letter", field(2, "4537.2816,"), same},
      {"an unknown hemisphere letter", field(3, "0911.5872,X"), field(3, "0000.0000,W")},
      {"lower-case hemispheres", field(3, "0911.5872,e"), same},
      {"a coordinate without fraction or hemisphere", field(2, "4537"), field(2, "4537.0000,N")},
      {"a top speed in exponent form", field(13, "2.875e+02"), same},
      {"empty fields", [](const std::string&) { return std::string("Pista;;;;;;;;;;;;;;;;;;;;;;;;"); },
       empty},
      {"the name alone", [](const std::string&) { return std::string("Pista;"); }, empty},
      {"two split lines at most: 19 fields",
       [](const std::string& r) { return r.substr(0, r.rfind(kUnset)); }, same},
      {"split line 3 beginning with a space, left out", line3(" 4537.4000,N", "0911.9900,E", "200"), same},
      {"three split lines", line3("4537.4000,N", "0911.9900,E", "200"),
       line3("4537.4000,N", "0911.9900,E", "200")},
      // Fields that do not convert: left out, the rest read.
      {"a heading that is no number", field(4, "abc"), unsetFinish},
      {"a heading with text after it", field(4, "087x"), same},
      {"a latitude of letters", field(2, "abcd.efgh,N"), field(2, "0000.0000,S")},
      {"a latitude beyond 90 degrees", field(2, "9100.0000,N"), field(2, "0000.0000,S")},
      {"a longitude beyond 180 degrees", field(3, "18100.0000,E"), field(3, "0000.0000,W")},
      {"a split line's heading below zero", field(7, "-90"), same},
      {"a best lap whose groups are no numbers", field(11, "ab:cd.efg"), field(11, "59:59.000")},
      {"a best lap too short to be a time", field(11, "1:42"), field(11, "59:59.000")},
      {"an ideal lap of minutes beyond 59", field(12, "75:00.000"), field(12, "59:59.000")},
      {"a top speed that is no number", field(13, "fast"), field(13, "0")},
      {"a top speed with its unit", field(13, "287.5kmh"), same},
      {"a best sector that is no time", field(14, "00:3x.120"), field(14, "00:03.120")},
      {"a sector 4 of letters after its digit", field(23, "5x:yz.000"), same},
  };
  // Two map points and two laps in sessions 0 and 1, all tied to the circuit by its name, so they
  // attach only if the record above was loaded.
  const std::string rest = "\nMappe:\n\nPista;10,20;30,40;\n\n\nSessions:\n\n" + lapLine("Pista", "0") +
                           "\n" + lapLine("Pista", "1") + "\n";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TrackManager library;
    std::istringstream in(c.form(good) + "\n" + rest);
    // A bad field must not count as a skipped record.
    EXPECT_EQ(parseFileCircuiti(library, in).skipped, 0u);
    ASSERT_EQ(names(library), "Pista");
    const Track pista = library.getTrack(Track("Pista"));
    std::ostringstream written;
    scriviRigaTrack(library, written, pista);
    // The single record is written without a line feed, so it compares directly with the edited
    // line.
    EXPECT_EQ(written.str(), c.written(good));
    EXPECT_EQ(pista.getMapPointCount(), 2u);
    EXPECT_EQ(library.getSessionCount(pista), 2u);
    EXPECT_EQ(library.getLapCount(pista), 2u);
  }
  // The fixtures, the program's own files, read and write back byte for byte.
  for (const char* fixture : {"circuiti_completo.txt", "circuiti_giro.txt"}) {
    SCOPED_TRACE(fixture);
    const std::string text = testData(fixture);
    EXPECT_EQ(write(parse(text)), text);
  }
}

// A name a PC tool on another system wrote in Latin-1 is that circuit's,
// in its record and in every line of its map, laps and predictive
// references; the file is written back in UTF-8 and reads the same again.
TEST(CircuitsFileReader, ALatin1NameIsReadAsSuchAndWrittenAsUtf8) {
  // The last letter is the byte e9 in Latin-1 and the two bytes c3 a9 in UTF-8.
  const std::string latin1 = "Circuito d'Est\xe9";
  const std::string utf8 = "Circuito d'Est\xc3\xa9";
  // Mixed files show that names are compared after conversion: a map or lap line finds its circuit
  // even when the record used the other encoding.
  const struct {
    const char* what;
    std::string record, lines;
  } cases[] = {
      {"every line in Latin-1", latin1, latin1},
      {"the record in Latin-1, the other lines in UTF-8", latin1, utf8},
      {"the record in UTF-8, the other lines in Latin-1", utf8, latin1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string text = record(c.record) + "\n" + record("Altra") + "\n\nMappe:\n\n" + c.lines +
                             ";10,20;30,40;\n\n\nSessions:\n\n" + lapLine(c.lines, "0") + "\n" +
                             lapLine(c.lines, "0") + "\n\nPredictiveBest:\n\n" + c.lines + ";" + kUnset +
                             "070324;01:42.350;00:05.100;\n\nPredictiveDay:\n\n";
    const TrackManager library = parse(text);
    ASSERT_EQ(names(library), "Altra|" + utf8);
    const Track circuito = library.getTrack(Track(utf8));
    EXPECT_EQ(circuito.getMapPointCount(), 2u);
    EXPECT_EQ(circuito.getPredictiveBestCount(), 1u);
    EXPECT_EQ(library.getLapCount(circuito), 2u);
    const std::string written = write(library);
    // The Latin-1 spelling must be gone from every section, not just from the record.
    EXPECT_EQ(written.find(latin1 + ";"), std::string::npos);
    // A second pass changes nothing, so a converted file is stable from then on.
    EXPECT_EQ(write(parse(written)), written);
  }
  Track received;
  // The path for a single record converts the name too, without the file reader.
  received.fromRecord(record(latin1) + "\n");
  EXPECT_EQ(received.getName(), utf8) << "a record received whole takes it the same";
}

// Random bytes are no circuits file: no record of binary bytes loads. What
// may come through is a rare record whose name, up to its first ';' or line
// end, happens to be short printable text (UTF-8 or Latin-1), about one
// line in thirty.
TEST(CircuitsFileReader, RandomBytesGiveNoBinaryCircuit) {
  std::size_t records = 0, loaded = 0;
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    // The generator gives the same sequence for the same seed, so each run tests the same 40
    // inputs.
    std::mt19937 random(seed);
    std::string bytes(4096, '\0');
    for (char& b : bytes) b = static_cast<char>(random() & 0xff);
    TrackManager library;
    std::istringstream in(bytes);
    const CircuitsRead read = parseFileCircuiti(library, in);
    records += read.records;
    loaded += library.getTrackCount();
    // Each record that is not skipped gives one circuit, because a repeated name is changed and
    // not dropped.
    EXPECT_EQ(read.records - read.skipped, library.getTrackCount());
    for (const Track& t : library.getTracks()) {
      // Whatever loads must have a name the file can carry, and its random fields must not have
      // turned into a finish line or a best lap.
      EXPECT_TRUE(fitsCircuitsFile(t.getName())) << t.getName();
      EXPECT_FALSE(t.getFinishLine().isValid()) << t.getName();
      EXPECT_EQ(t.getBestLap(), noTime()) << t.getName();
    }
  }
  // Guards the ratio below against too few samples. One byte in 256 is a line feed on average, so
  // 163,840 bytes give about 640 lines.
  ASSERT_GT(records, 500u);
  // Multiplying avoids integer division: fewer than one record in twenty may load.
  EXPECT_LT(loaded * 20, records) << loaded << " of " << records << " records loaded";
}

TEST(CircuitsFileReader, MapsAndPredictiveLines) {
  // Map lines for "Mappe:" and Altra name no circuit of the library and must not create one. Each
  // predictive line has valid times after a bad one, to show where the list ends.
  const std::string text =
      record("Pista") + "\n\nMappe:\n\nPista;10,20;x,5;30,40;\nMappe:;1,1;\nAltra;1,1;\n" +
      "Sessions:\nPredictiveBest:\nPista;" + kUnset + "070324;01:42.350;00:05.100;ab:cd.efg;" +
      "00:07.000;\nPredictiveDay:\nPista;4537.2816,N;0911.5872,E;087;;01:43.000;00:05.000;" +
      "00:06.000;99:00.000;00:08.000;\n";
  const TrackManager library = parse(text);
  EXPECT_EQ(names(library), "Pista");
  const Track pista = library.getTrack(Track("Pista"));
  // The point "x,5" is kept as 0,0 and not dropped, so the points after it keep their place.
  ASSERT_EQ(pista.getMapPointCount(), 3u);
  EXPECT_EQ(pista.getMapPoint(0).latitude().value(), 10);
  EXPECT_EQ(pista.getMapPoint(1).latitude().value(), 0);
  EXPECT_EQ(pista.getMapPoint(1).longitude().value(), 0);
  EXPECT_EQ(pista.getMapPoint(2).longitude().value(), 40);
  // A time of letters ends the list; so does one out of range.
  ASSERT_EQ(pista.getPredictiveBestCount(), 1u);
  // The time 00:05.100 is stored as 5100 milliseconds. The 00:07.000 after the bad field is not
  // read.
  EXPECT_EQ(pista.getPredictiveBest(0), 5100);
  // 00:05.000 and 00:06.000 are kept; 99:00.000 ends the list, so 00:08.000 is left out.
  ASSERT_EQ(pista.getPredictiveDayCount(), 2u);
  EXPECT_EQ(pista.getPredictiveDay(1), 6000);
  EXPECT_EQ(pista.getPredictiveDayLap(), Time(0, 1, 43, 0));
  // The day line came last: its reference line, and today for its empty date.
  EXPECT_EQ(pista.getPredictiveReferenceLine().heading(), 87);
  EXPECT_TRUE(pista.getPredictiveReferenceLine().isValid());
  EXPECT_EQ(pista.getReferenceDate(), Date());
}

TEST(CircuitsFileReader, LapLinesMakeTheirSessions) {
  const std::string head = record("Pista") + "\n" + record("Altra") + "\nMappe:\nSessions:\n";
  // Must exist before the parse, whose warnings are checked at the end.
  LogCapture log;
  // Sessions are numbered from 0. A lap for session 3 of an empty circuit makes 0, 1 and 2 without
  // laps first; session 4 then simply follows. The line for Nessuna, which is no circuit here,
  // adds nothing.
  const TrackManager library = parse(head + lapLine("Pista", "3", "080324", "093000") + "\n" +
                                     lapLine("Pista", "4", "090324") + "\n" + lapLine("Nessuna", "0") + "\n" +
                                     lapLine("Altra", "zero") + "\n" + lapLine("Altra", "4000000000") + "\n" +
                                     lapLine("Altra", "101") + "\n" + lapLine("Altra", "100") + "\n");
  const std::vector<Session> pista = library.getSessions(Track("Pista"));
  ASSERT_EQ(pista.size(), 5u);
  // The sessions made to fill the gap take date and time from the lap line that needed them.
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(pista[i].getDate(), Date(8, 3, 2024)) << i;
    EXPECT_EQ(pista[i].getOra(), Time(9, 30, 0)) << i;
  }
  EXPECT_EQ(pista[2].getLapCount(), 0u);
  EXPECT_EQ(pista[3].getLapCount(), 1u);
  EXPECT_EQ(pista[4].getDate(), Date(9, 3, 2024));
  // A session number that is no number, or that would invent more than a
  // hundred sessions, drops its line; up to a hundred are made.
  EXPECT_EQ(library.getSessionCount(Track("Altra")), 101u);
  EXPECT_EQ(library.getLapCount(Track("Altra")), 1u);
  EXPECT_TRUE(log.contains("riga giro senza numero di sessione"));
  EXPECT_TRUE(log.contains("sessione 4000000000 fuori dai limiti"));
  EXPECT_TRUE(log.contains("sessione 101 fuori dai limiti"));
}

// The hundred sessions a circuit's lines may invent are for the whole file:
// lines that each leap a hundred ahead do not grow the library past them.
TEST(CircuitsFileReader, TheSessionsLinesInventAreCountedForTheWholeFile) {
  // Session 101 follows 100 directly, so it needs no invented session and is accepted.
  std::string text = record("Pista") + "\nMappe:\nSessions:\n" + lapLine("Pista", "60") + "\n" +
                     lapLine("Pista", "100") + "\n" + lapLine("Pista", "101") + "\n";
  // Sessions 201, 301 and so on up to 5101. None directly follows the last session stored, so all
  // 50 are refused, each with a warning.
  for (int n = 1; n <= 50; ++n) text += lapLine("Pista", std::to_string(101 + 100 * n)) + "\n";
  // The next number in order is still accepted after the refusals, since nothing has to be
  // invented for it.
  text += lapLine("Pista", "102") + "\n";
  LogCapture log;
  const TrackManager library = parse(text);
  // 60 made before session 60, 40 more before session 100: the budget is spent.
  EXPECT_EQ(library.getSessionCount(Track("Pista")), 103u);
  EXPECT_EQ(library.getLapCount(Track("Pista")), 4u);
  EXPECT_EQ(log.count("fuori dai limiti"), 50);
}

TEST(CircuitsFileReader, ABadFieldStopsALapLine) {
  std::string name;
  std::optional<std::uint32_t> number;
  // Recognisable values, to show below that a line which stops early leaves the caller's date and
  // time untouched.
  Date date(1, 2, 2020);
  Time time(1, 2, 3);
  // The minutes 99 are out of range in the second sector, so nothing after that field is read, not
  // even the date and time.
  Lap lap = parseRigaGiro("Pista;2;01:42.350;00:30.300;99:40.500;00:31.550;", name, number, date, time);
  EXPECT_EQ(name, "Pista");
  EXPECT_EQ(number, 2u);
  EXPECT_EQ(lap.lapTime, Time(0, 1, 42, 350));
  EXPECT_EQ(lap.sectorTime[0], Time(0, 0, 30, 300));
  EXPECT_EQ(lap.sectorTime[1], noTime());
  EXPECT_EQ(date, Date(1, 2, 2020));
  EXPECT_EQ(time, Time(1, 2, 3));

  // Empty fields do not stop a line: the eleventh is still reached. An empty name reads as
  // "error", an empty session number as 0, and 1e30, too large for 32 bits, as 0.
  lap = parseRigaGiro(";;;;;;;;;;1e30;", name, number, date, time);
  EXPECT_EQ(name, "error");
  EXPECT_EQ(number, 0u);
  EXPECT_EQ(lap.sample.parole[0], 0u);

  // The fraction is cut toward zero, so -7.9 becomes -7. An empty date on a lap line is 1 January
  // 2000, not today as on a predictive line.
  lap = parseRigaGiro("P;1;;;;;;;;;-7.9;;;;;;;;;;;", name, number, date, time);
  EXPECT_EQ(static_cast<std::int32_t>(lap.sample.parole[0]), -7);
  EXPECT_EQ(date, Date(1, 1, 2000));
  EXPECT_EQ(time, Time());
  EXPECT_EQ(lap.sectorTime[3], noTime());
}

TEST(CircuitsFileReader, WhatTheFormCannotCarry) {
  TrackManager library({Track("Pista")});
  const Track pista("Pista");
  // The test changes a track and hands it back through replaceTrack, so that the library holds the
  // new best lap.
  Track stored = library.getTrack(pista);
  stored.setBestLap(Time(1, 2, 3, 456));
  library.replaceTrack(stored);
  Lap lap;
  lap.lapTime = Time(0, 1, 40, 0);
  // Of the sessions 0 to 3 only 0 and 2 get a lap. The file has lines for laps and none for
  // sessions, so 1 and 3 are not written.
  library.appendSession(pista, Date(7, 3, 2024), Time(10, 0, 0));
  library.appendSession(pista, Date(8, 3, 2024), Time(11, 0, 0));
  library.appendSession(pista, Date(9, 3, 2024), Time(12, 0, 0));
  library.addLapToSession(pista, 0, lap, Date(), Time());
  library.addLapToSession(pista, 2, lap, Date(), Time());
  library.appendSession(pista, Date(10, 3, 2024), Time(13, 0, 0));

  const TrackManager back = parse(write(library));
  // Times are written without hours, so 1:02:03.456 comes back as 0:02:03.456.
  EXPECT_EQ(back.getTrack(pista).getBestLap(), Time(0, 2, 3, 456));
  const std::vector<Session> sessions = back.getSessions(pista);
  // The lap-less session between comes back dated like the next one; the
  // lap-less last one does not come back.
  ASSERT_EQ(sessions.size(), 3u);
  // Session 1 was dated 8 March. The reader had to make it again from the lap of session 2, and so
  // it has that date.
  EXPECT_EQ(sessions[1].getDate(), Date(9, 3, 2024));
  EXPECT_EQ(sessions[1].getLapCount(), 0u);
}

TEST(CircuitsFileReader, SplitLineThreeStartingWithASpace) {
  // Cuts the last 20 characters, two times of ten each, and the unset split 3 before them. That
  // leaves 19 fields, to which a split 3 with a space before each of its fields is added.
  const std::string line =
      record("Pista").substr(0, record("Pista").size() - std::string(kUnset).size() - 20) +
      " 4537.4000,N; 0911.9900,E; 200;00:20.000;00:21.000;";
  // The two readers differ on purpose: the one for file lines leaves out a split 3 that begins
  // with a space, while fromRecord accepts it.
  EXPECT_FALSE(parseRigaTrack(line).getSplit3Line().isValid());
  Track track;
  track.fromRecord(line);
  EXPECT_TRUE(track.getSplit3Line().isValid());
  EXPECT_EQ(track.getSplit3Line().heading(), 200);
}

TEST(CircuitsFileReader, TheBuiltInEmptyCircuitAsARecord) {
  // The finish line has heading 090 but coordinates of 0, so it must still read as not set.
  const Track track = parseRigaTrack(
      "NoCircuit;0000.0000,S;00000.0000,E;090;0000.0000,S;00000.0000,E;000;0000.0000,S;00000.0000,E;000;59:"
      "59.000;"
      "59:59.000;0;59:59.000;59:59.000;59:59.000;59:59.000;59:59.000;59:59.000;0000.0000,S;00000.0000,E;000;"
      "59:59."
      "000;59:59.000;");
  EXPECT_EQ(track.getName(), "NoCircuit");
  EXPECT_FALSE(track.getFinishLine().isValid());
  // 59:59.000 in the file and noTime() are the same value, so a missing time needs no special
  // field.
  EXPECT_EQ(track.getIdealLap(), noTime());
  EXPECT_EQ(track.getBestSplit(4), noTime());
  EXPECT_EQ(track.getMaxSpeed(), 0.0f);
}

}  // namespace
