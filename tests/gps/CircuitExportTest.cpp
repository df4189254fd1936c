/*
 * Compares the text that circuits and lap times are exported as with literal expected output. The
 * first test covers the numbered finish and split lines, both as a list and as a stream. The
 * fixture tests then build a library with sessions and laps, check the report written to a stream,
 * and finally export to files on the USB key folder under the test root. Time zone and speed unit
 * come from shared settings objects, so the tests set them before writing.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QString>
#include <cerrno>
#include <sstream>
#include <string>
#include <vector>

#include "core/OpzioniSettings.h"
#include "core/VisualSettings.h"
#include "gps/CircuitExport.h"
#include "gps/TrackManager.h"
#include "tests/support/RootTest.h"

namespace {

// Nothing here checks that the two texts parsed, so a mistyped coordinate shows only later, in the
// compared output.
TrackLine line(const std::string& lat, const std::string& lon, unsigned heading) {
  Latitude la;
  la.parse(lat);
  Longitude lo;
  lo.parse(lon);
  return TrackLine(Position(la, lo), heading);
}

// Headings 87, 5, 190 and 359 have one to three digits, so the export must pad them: 5 becomes
// 005.
Track full() {
  Track track("Alfa");
  track.setFinishLine(line("4537.2816,N", "00911.5872,E", 87));
  track.setSplit1Line(line("4537.3000,N", "00911.9000,E", 5));
  track.setSplit2Line(line("4537.4000,N", "00912.0000,E", 190));
  track.setSplit3Line(line("4537.5000,N", "00912.1000,E", 359));
  return track;
}

// The circuits are passed out of order and come back sorted by name. Bravo has no finish line but
// still uses up number 02, so Charlie is t,03.
TEST(CircuitLines, NumberedInLibraryOrderWithGapsForUnsetFinishLines) {
  Track noFinish("Bravo");
  noFinish.setSplit2Line(line("3352.3000,S", "15112.5400,E", 0));
  Track third("Charlie");
  third.setFinishLine(line("0000.0000,N", "00345.1234,W", 270));
  const TrackManager library({third, noFinish, full()});

  // On an "s" line the number is that of the split, not of the circuit. Longitudes lose one
  // leading zero of their degrees: 00911.5872 is written 0911.5872, while 15112.5400 stays whole.
  const std::vector<std::string> expected = {
      "t,01,Alfa,4537.2816,N,0911.5872,E,087,1,,,\n", "s,01,SPLIT1,4537.3000,N,0911.9000,E,005,1,,,\n",
      "s,02,SPLIT2,4537.4000,N,0912.0000,E,190,1,,,\n", "s,03,SPLIT3,4537.5000,N,0912.1000,E,359,1,,,\n",
      "s,02,SPLIT2,3352.3000,S,15112.5400,E,000,1,,,\n",
      // Latitude 0 is valid for the export, written with S.
      "t,03,Charlie,0000.0000,S,0345.1234,W,270,1,,,\n"};
  EXPECT_EQ(library.getTrackLines(), expected);

  std::ostringstream file;
  // The stream form is the same lines plus one closing empty line, which is written even for no
  // circuits.
  scriviFileTS(library.getTracks(), file);
  std::string joined;
  for (const std::string& l : expected) joined += l;
  EXPECT_EQ(file.str(), joined + "\n");

  std::ostringstream empty;
  scriviFileTS({}, empty);
  EXPECT_EQ(empty.str(), "\n");
  EXPECT_TRUE(TrackManager().getTrackLines().empty());
}

class LapTimesReportTest : public RootTest {};

TEST_F(LapTimesReportTest, CoordinatesThenSessionsLastFirst) {
  Track alfa = full();
  alfa.setSplit3Line(TrackLine());
  // In the report a split at latitude 0 counts as not present, unlike in the exported track lines,
  // where latitude 0 is written.
  alfa.setSplit2Line(line("0000.0000,N", "00912.0000,E", 190));
  TrackManager library({alfa});
  library.appendSession(alfa, Date(7, 3, 2024), Time(8, 5, 0));
  library.appendSession(alfa, Date(7, 3, 2024), Time(10, 30, 0));
  Lap lap;
  // The report drops the hour and the last digit: 1:05:02.340 prints as 05:02.34. The two-hour
  // third sector and the fourth, left unset, print as dashes.
  lap.lapTime = Time(1, 5, 2, 340);
  lap.sectorTime[0] = Time(0, 0, 30, 120);
  lap.sectorTime[1] = Time(0, 0, 40, 0);
  lap.sectorTime[2] = Time(2, 0, 0, 0);
  lap.topSpeed = 287.6f;
  // Laps go to the session appended last, so both appear under session 2 and session 1 has none.
  library.addLap(alfa, lap);
  library.addLap(alfa, lap);

  std::ostringstream out;
  // The zone moves the printed session hours by one: 10:30 becomes 11:30 and 08:05 becomes 09:05.
  opzioniSettings.setFuso(1);
  scriviTempi(alfa, library.getSessions(alfa), Date(7, 3, 2024), true, out);
  EXPECT_EQ(out.str(),
            "Tempi circuito di: Alfa\n"
            "Data odierna: 07/03/2024\n"
            "Coordinate traguardo, Latitudine:4537.2816,N  Longitudine:00911.5872,E\n"
            "Coordinate split1,    Latitudine:4537.3000,N  Longitudine:00911.9000,E\n"
            "Coordinate split2 non presenti\n"
            "Coordinate split3 non presenti\n"
            "\n"
            "Giro       Tempo       Split1      Split2      Split3      Split4      Velocita Massima\n"
            "\n"
            "Session: 2, Data:07/03/2024 Ora:11:30\n"
            "Lap 001    05:02.34    00:30.12    00:40.00    --------    --------    288 Mph\n"
            "Lap 002    05:02.34    00:30.12    00:40.00    --------    --------    288 Mph\n"
            "Session: 1, Data:07/03/2024 Ora:09:05\n");

  // Without sessions the report ends with the empty line after the header.
  std::ostringstream noSessions;
  scriviTempi(alfa, {}, Date(7, 3, 2024), false, noSessions);
  const std::string end = "Velocita Massima\n\n";
  EXPECT_EQ(noSessions.str().substr(noSessions.str().size() - end.size()), end);
}

TEST_F(LapTimesReportTest, OneFilePerCircuitAndDayOnTheKey) {
  // Slashes and the colon become underscores in the file name while dots stay, giving
  // Pista_.._x_1, so the name cannot lead to another folder.
  Track named("Pista/../x:1");
  {
    // No key mounted: no folder to write in, and the caller is told.
    int error = 0;
    EXPECT_FALSE(TrackManager({named}).exportLapTimes(named, error));
    EXPECT_EQ(error, ENOENT);
    EXPECT_FALSE(TrackManager({named}).exportTracks(root() + "/media/usbkey/KelvraForKaspen.cir", error));
    EXPECT_EQ(error, ENOENT);
  }
  QDir().mkpath(QString::fromStdString(root() + "/media/usbkey"));
  named.setFinishLine(line("4537.2816,N", "00911.5872,E", 87));
  TrackManager library({named});
  library.appendSession(named, Date(7, 3, 2024), Time(8, 0, 0));
  Lap lap;
  lap.topSpeed = 100;
  library.addLap(named, lap);
  // The file is dated today, not with the day of the session.
  const std::string path = "/media/usbkey/Tempi_Pista_.._x_1_" + Date().toString(1) + ".txt";
  currentVisualSettings->setUnitaVel(0);
  int error = -1;
  EXPECT_TRUE(library.exportLapTimes(named, error));
  EXPECT_EQ(error, 0);
  EXPECT_NE(readFile(path).find("100 Km/h"), std::string::npos);
  // The second export must replace the whole file: its last eight characters have to be the new
  // report's "100 Mph" and line feed.
  writeFile(path,
            "a much longer text than the report, so that any leftover would show at its end..........."
            "....................................................................................."
            "....................................................................................."
            ".....................................................................................");
  currentVisualSettings->setUnitaVel(2);
  EXPECT_TRUE(library.exportLapTimes(named, error));
  // The settings object is shared, so the unit is put back to 0.
  currentVisualSettings->setUnitaVel(0);
  EXPECT_EQ(readFile(path).substr(readFile(path).size() - 8), "100 Mph\n");
}

}  // namespace
