#include <gtest/gtest.h>

#include <stdexcept>

#include <QDir>
#include <QString>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "gps/CircuitsFile.h"
#include "gps/TrackManager.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RootTest.h"

namespace {

TrackManager parse(const std::string& text) {
  TrackManager library;
  std::istringstream in(text);
  parseFileCircuiti(library, in);
  return library;
}

std::string write(const TrackManager& library) {
  std::ostringstream out;
  scriviFileCircuiti(library, out);
  return out.str();
}

std::string names(const TrackManager& library) {
  std::string text;
  for (const Track& track : library.getTracks()) text += (text.empty() ? "" : "|") + track.getName();
  return text;
}

const char kUnset[] = "0000.0000,S;00000.0000,E;000;";

std::string record(const std::string& name) {
  return name + ";4537.2816,N;0911.5872,E;087;" + kUnset + kUnset +
         "01:42.350;01:41.900;287.5;00:30.120;00:40.210;00:31.570;00:30.300;00:40.500;00:31.550;" + kUnset +
         "59:59.000;59:59.000;";
}

std::string lapLine(const std::string& name, const std::string& session, const std::string& date = "070324",
                    const std::string& time = "101500") {
  return name + ";" + session + ";01:42.350;00:30.300;00:40.500;00:31.550;287.5;0;0;0;0;0;0;0;0;0;0;0;" +
         date + ";" + time + ";59:59.000;";
}

class CircuitsFileTest : public RootTest {};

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
  EXPECT_EQ(static_cast<std::int32_t>(first.sample.parole[2]), -3);
  EXPECT_EQ(first.sample.parole[SensorSample::VELOCITA_2], 3500u);
  EXPECT_EQ(library.getTrack(Track("Bravo")).getSplit3Line().heading(), 180);
  EXPECT_EQ(library.getSessions(Track("Bravo"))[0].getDate(), Date(31, 12, 2023));

  library.saveToFile(root() + "/home/root/saved.txt");
  EXPECT_EQ(readFile("/home/root/saved.txt"), fixture);
  EXPECT_FALSE(exists("/home/root/saved.txt.new"));
}

TEST_F(CircuitsFileTest, CarriageReturnLineFeedReadsLikeLineFeed) {
  const std::string fixture = testData("circuiti_completo.txt");
  std::string crlf;
  for (char c : fixture) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  EXPECT_EQ(write(parse(crlf)), fixture);
}

TEST_F(CircuitsFileTest, AFailedSaveThrowsAndLeavesTheOldFile) {
  writeFile("/home/root/circuiti.txt", "old\n");
  blockSave("/home/root/circuiti.txt");
  EXPECT_THROW(TrackManager({Track("Pista")}).saveToFile(root() + "/home/root/circuiti.txt"),
               std::runtime_error);
  EXPECT_EQ(readFile("/home/root/circuiti.txt"), "old\n");
}

TEST(CircuitsFileReader, SectionsHeadersAndNames) {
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
      {"a record that does not convert is skipped", "Pista;4537.2816,N;0911.5872,E;abc;\n", ""},
      {"two damaged records are skipped, the rest loads",
       "A;;;;;;;;;;;;fast;\n" + record("Pista") + "\nB;;;;;;;;;;99:00.000;\n", "Pista"},
      {"a line of bare separators is skipped", ";;;;;;;;\n" + record("Pista") + "\n", "Pista"},
      {"a binary name is skipped", std::string("\x01\xff;\x80\0;\n", 7), ""},
      {"a name of UTF-8 text", record("Br\xc3\xbcnn") + "\n", "Br\xc3\xbcnn"},
  };
  for (const Case& c : cases) EXPECT_EQ(names(parse(c.text)), c.names) << c.what;
}

// Field n (from 1) of a record line replaced by text.
std::string withField(const std::string& line, int n, const std::string& text) {
  std::size_t begin = 0;
  for (int i = 1; i < n; ++i) begin = line.find(';', begin) + 1;
  return line.substr(0, begin) + text + line.substr(line.find(';', begin));
}

// A record is a circuit only when every field it has reads in the form the
// writer gives it; any other is skipped, and the rest of the file loads.
TEST(CircuitsFileReader, ARecordWhoseFieldsDoNotReadIsSkipped) {
  const struct {
    const char* what;
    int field;
    std::string text;
  } cases[] = {
      {"a control byte in the name", 1, "Pi\x01sta"},
      {"a carriage return inside the name", 1, "Pi\rsta"},
      {"DEL in the name", 1, "Pista\x7f"},
      {"a name of bytes that are no UTF-8", 1, "Mugello \xe8"},
      {"a name that would be written as a comment", 1, "  #Pista"},
      {"a latitude of letters", 2, "abcd.efgh,N"},
      {"a latitude of an unknown hemisphere", 2, "4537.2816,X"},
      {"a latitude beyond 90 degrees", 2, "9100.0000,N"},
      {"minutes beyond 60", 2, "4575.0000,N"},
      {"a fraction beyond a minute", 2, "4537.20000,N"},
      {"a longitude beyond 180 degrees", 3, "18100.0000,E"},
      {"a hemisphere with more after it", 3, "00911.5872,Est"},
      {"a heading with text after it", 4, "087x"},
      {"a split line's heading below zero", 7, "-90"},
      {"a best lap whose groups are no numbers", 11, "ab:cd.efg"},
      {"a top speed with its unit", 13, "287.5kmh"},
      {"a best sector that is no time", 14, "00:3x.120"},
      {"a lap time with more after it", 12, "01:41.9000"},
      {"split line 3 of a broken latitude", 20, "4537.28x6,N"},
      {"a sector 4 of letters after its digit", 23, "5x:yz.000"},
  };
  const std::string good = record("Pista");
  ASSERT_EQ(names(parse(good + "\n")), "Pista");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string bad = withField(good, c.field, c.text);
    ASSERT_NE(bad, good);
    TrackManager library;
    std::istringstream in(record("Altra") + "\n" + bad + "\n" + record("Bravo") + "\n");
    const CircuitsRead read = parseFileCircuiti(library, in);
    EXPECT_EQ(names(library), "Altra|Bravo");
    EXPECT_EQ(read.records, 3u);
    EXPECT_EQ(read.skipped, 1u);
  }
}

// The forms a file may hold besides the writer's own: each still reads as
// its circuit.
TEST(CircuitsFileReader, RecordsOfEveryWellFormedShapeLoad) {
  const std::string good = record("Pista");
  const struct {
    const char* what;
    std::string line;
    int latitude;  // of the finish line, raw
    unsigned splits;
  } cases[] = {
      {"as written", good, 27372816, 0},
      {"two split lines at most: 19 fields", good.substr(0, good.rfind(kUnset)), 27372816, 0},
      {"lower-case hemispheres", withField(withField(good, 2, "4537.2816,s"), 3, "0911.5872,w"), -27372816,
       0},
      {"a coordinate without fraction or hemisphere", withField(good, 2, "4537"), 27370000, 0},
      {"empty fields", "Pista;;;;;;;;;;;;;;;;;;;;;;;;", 0, 0},
      {"the name alone", "Pista;", 0, 0},
      {"a top speed in exponent form", withField(good, 13, "1.23457e+06"), 27372816, 0},
      {"split line 3 beginning with a space, left out",
       withField(withField(withField(good, 20, " 4537.4000,N"), 21, "0911.9900,E"), 22, "200"), 27372816, 0},
      {"three split lines",
       withField(withField(withField(good, 20, "4537.4000,N"), 21, "0911.9900,E"), 22, "200"), 27372816, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TrackManager library;
    std::istringstream in(c.line + "\n");
    EXPECT_EQ(parseFileCircuiti(library, in).skipped, 0u);
    ASSERT_EQ(names(library), "Pista");
    const Track pista = library.getTrack(Track("Pista"));
    EXPECT_EQ(pista.getFinishLine().position().latitude().value(), c.latitude);
    EXPECT_EQ(pista.getSplit3Line().isValid() ? 1u : 0u, c.splits);
  }
  // The fixtures, the program's own files, read and write back byte for byte.
  for (const char* fixture : {"circuiti_completo.txt", "circuiti_giro.txt"}) {
    SCOPED_TRACE(fixture);
    const std::string text = testData(fixture);
    EXPECT_EQ(write(parse(text)), text);
  }
}

// Random bytes are no circuits file: no record of binary bytes loads. What
// may come through is a rare short line of plain text, a record of a name
// alone, which a file may hold.
TEST(CircuitsFileReader, RandomBytesGiveNoBinaryCircuit) {
  std::size_t records = 0, loaded = 0;
  for (std::uint32_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    std::string bytes(4096, '\0');
    for (char& b : bytes) b = static_cast<char>(random() & 0xff);
    TrackManager library;
    std::istringstream in(bytes);
    const CircuitsRead read = parseFileCircuiti(library, in);
    records += read.records;
    loaded += library.getTrackCount();
    EXPECT_EQ(read.records - read.skipped, library.getTrackCount());
    for (const Track& t : library.getTracks()) {
      EXPECT_TRUE(fitsCircuitsFile(t.getName())) << t.getName();
      EXPECT_FALSE(t.getFinishLine().isValid()) << t.getName();
      EXPECT_EQ(t.getBestLap(), noTime()) << t.getName();
    }
  }
  ASSERT_GT(records, 500u);
  EXPECT_LT(loaded * 100, records) << loaded << " of " << records << " records loaded";
}

TEST(CircuitsFileReader, MapsAndPredictiveLines) {
  const std::string text =
      record("Pista") + "\n\nMappe:\n\nPista;10,20;x,5;30,40;\nMappe:;1,1;\nAltra;1,1;\n" +
      "Sessions:\nPredictiveBest:\nPista;" + kUnset + "070324;01:42.350;00:05.100;ab:cd.efg;" +
      "00:07.000;\nPredictiveDay:\nPista;4537.2816,N;0911.5872,E;087;;01:43.000;00:05.000;" +
      "00:06.000;99:00.000;00:08.000;\n";
  const TrackManager library = parse(text);
  EXPECT_EQ(names(library), "Pista");
  const Track pista = library.getTrack(Track("Pista"));
  ASSERT_EQ(pista.getMapPointCount(), 3u);
  EXPECT_EQ(pista.getMapPoint(0).latitude().value(), 10);
  EXPECT_EQ(pista.getMapPoint(1).latitude().value(), 0);
  EXPECT_EQ(pista.getMapPoint(1).longitude().value(), 0);
  EXPECT_EQ(pista.getMapPoint(2).longitude().value(), 40);
  // A time of letters ends the list; so does one out of range.
  ASSERT_EQ(pista.getPredictiveBestCount(), 1u);
  EXPECT_EQ(pista.getPredictiveBest(0), 5100);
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
  LogCapture log;
  const TrackManager library = parse(head + lapLine("Pista", "3", "080324", "093000") + "\n" +
                                     lapLine("Pista", "4", "090324") + "\n" + lapLine("Nessuna", "0") + "\n" +
                                     lapLine("Altra", "zero") + "\n" + lapLine("Altra", "4000000000") + "\n" +
                                     lapLine("Altra", "101") + "\n" + lapLine("Altra", "100") + "\n");
  const std::vector<Session> pista = library.getSessions(Track("Pista"));
  ASSERT_EQ(pista.size(), 5u);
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
  std::string text = record("Pista") + "\nMappe:\nSessions:\n" + lapLine("Pista", "60") + "\n" +
                     lapLine("Pista", "100") + "\n" + lapLine("Pista", "101") + "\n";
  for (int n = 1; n <= 50; ++n) text += lapLine("Pista", std::to_string(101 + 100 * n)) + "\n";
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
  Date date(1, 2, 2020);
  Time time(1, 2, 3);
  Lap lap = parseRigaGiro("Pista;2;01:42.350;00:30.300;99:40.500;00:31.550;", name, number, date, time);
  EXPECT_EQ(name, "Pista");
  EXPECT_EQ(number, 2u);
  EXPECT_EQ(lap.lapTime, Time(0, 1, 42, 350));
  EXPECT_EQ(lap.sectorTime[0], Time(0, 0, 30, 300));
  EXPECT_EQ(lap.sectorTime[1], noTime());
  EXPECT_EQ(date, Date(1, 2, 2020));
  EXPECT_EQ(time, Time(1, 2, 3));

  lap = parseRigaGiro(";;;;;;;;;;1e30;", name, number, date, time);
  EXPECT_EQ(name, "error");
  EXPECT_EQ(number, 0u);
  EXPECT_EQ(lap.sample.parole[0], 0u);

  lap = parseRigaGiro("P;1;;;;;;;;;-7.9;;;;;;;;;;;", name, number, date, time);
  EXPECT_EQ(static_cast<std::int32_t>(lap.sample.parole[0]), -7);
  EXPECT_EQ(date, Date(1, 1, 2000));
  EXPECT_EQ(time, Time());
  EXPECT_EQ(lap.sectorTime[3], noTime());
}

TEST(CircuitsFileReader, WhatTheFormCannotCarry) {
  TrackManager library({Track("Pista")});
  const Track pista("Pista");
  Track stored = library.getTrack(pista);
  stored.setBestLap(Time(1, 2, 3, 456));
  library.replaceTrack(stored);
  Lap lap;
  lap.lapTime = Time(0, 1, 40, 0);
  library.appendSession(pista, Date(7, 3, 2024), Time(10, 0, 0));
  library.appendSession(pista, Date(8, 3, 2024), Time(11, 0, 0));
  library.appendSession(pista, Date(9, 3, 2024), Time(12, 0, 0));
  library.addLapToSession(pista, 0, lap, Date(), Time());
  library.addLapToSession(pista, 2, lap, Date(), Time());
  library.appendSession(pista, Date(10, 3, 2024), Time(13, 0, 0));

  const TrackManager back = parse(write(library));
  EXPECT_EQ(back.getTrack(pista).getBestLap(), Time(0, 2, 3, 456));
  const std::vector<Session> sessions = back.getSessions(pista);
  // The lap-less session between comes back dated like the next one; the
  // lap-less last one does not come back.
  ASSERT_EQ(sessions.size(), 3u);
  EXPECT_EQ(sessions[1].getDate(), Date(9, 3, 2024));
  EXPECT_EQ(sessions[1].getLapCount(), 0u);
}

TEST(CircuitsFileReader, SplitLineThreeStartingWithASpace) {
  const std::string line =
      record("Pista").substr(0, record("Pista").size() - std::string(kUnset).size() - 20) +
      " 4537.4000,N; 0911.9900,E; 200;00:20.000;00:21.000;";
  EXPECT_FALSE(parseRigaTrack(line).getSplit3Line().isValid());
  Track track;
  track.fromRecord(line);
  EXPECT_TRUE(track.getSplit3Line().isValid());
  EXPECT_EQ(track.getSplit3Line().heading(), 200);
}

TEST(CircuitsFileReader, TheBuiltInEmptyCircuitAsARecord) {
  const Track track = parseRigaTrack(
      "NoCircuit;0000.0000,S;00000.0000,E;090;0000.0000,S;00000.0000,E;000;0000.0000,S;00000.0000,E;000;59:"
      "59.000;"
      "59:59.000;0;59:59.000;59:59.000;59:59.000;59:59.000;59:59.000;59:59.000;0000.0000,S;00000.0000,E;000;"
      "59:59."
      "000;59:59.000;");
  EXPECT_EQ(track.getName(), "NoCircuit");
  EXPECT_FALSE(track.getFinishLine().isValid());
  EXPECT_EQ(track.getIdealLap(), noTime());
  EXPECT_EQ(track.getBestSplit(4), noTime());
  EXPECT_EQ(track.getMaxSpeed(), 0.0f);
}

}  // namespace
