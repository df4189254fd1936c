#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "gps/TrackManager.h"
#include "tests/support/RootTest.h"

namespace {

Position raw(std::int32_t lat, std::int32_t lon) { return Position(Latitude(lat), Longitude(lon)); }

Track circuit(const std::string& name, std::int32_t lat, std::int32_t lon) {
  Track track(name);
  track.setFinishLine(TrackLine(raw(lat, lon), 90));
  return track;
}

// Turns the exception into its message, so that one string comparison covers both a circuit found
// and the reason none was.
std::string nearestName(const TrackManager& library, std::int32_t lat, std::int32_t lon) {
  try {
    return library.findNearestTrack(raw(lat, lon)).getName();
  } catch (const std::exception& e) {
    return e.what();
  }
}

constexpr std::int32_t kLat = 27372816;
constexpr std::int32_t kLon = 5515872;

// The window is a rectangle with exclusive limits: a circuit is a candidate while it is less than
// 40000 units of latitude and less than 60000 of longitude away, on either side. An empty library
// gives a message of its own, distinct from nothing being in range.
TEST(FindNearestTrack, TheWindowAroundEachFinishLine) {
  EXPECT_EQ(nearestName(TrackManager(), kLat, kLon), "nessuna Track caricata nella libreria");

  const TrackManager library({circuit("Solo", kLat, kLon)});
  struct Case {
    std::int32_t dLat, dLon;
    const char* result;
  } cases[] = {
      {0, 0, "Solo"},
      {39999, 59999, "Solo"},
      {-39999, -59999, "Solo"},
      {40000, 0, "nessuna Track entro la distanza massima"},
      {0, -60000, "nessuna Track entro la distanza massima"},
  };
  for (const Case& c : cases) EXPECT_EQ(nearestName(library, kLat + c.dLat, kLon + c.dLon), c.result);
}

TEST(FindNearestTrack, TheNearestOfSeveralInTheWindow) {
  Track unset("Aaa senza linea");
  TrackManager library({circuit("Bbb lontana", kLat + 30000, kLon), circuit("Ccc vicina", kLat + 1000, kLon),
                        unset, circuit("Ddd fuori", kLat + 50000, kLon)});
  // The first by name would be "Bbb lontana", 5.5 km away; "Ccc vicina" is 185 m away.
  EXPECT_EQ(nearestName(library, kLat, kLon), "Ccc vicina");
  // Nearest on the ground: 20000 units of longitude at 45 degrees north
  // (2.6 km) are shorter than 16000 of latitude (3 km).
  const TrackManager ground(
      {circuit("Bbb nord", kLat + 16000, kLon), circuit("Ccc est", kLat, kLon + 20000)});
  EXPECT_EQ(nearestName(ground, kLat, kLon), "Ccc est");
  // An unset finish line is never chosen, even right under the rider.
  EXPECT_EQ(nearestName(TrackManager({unset}), 0, 0), "nessuna Track entro la distanza massima");
}

// Spaces around a name do not make another circuit, and the first one stored under a name wins:
// "Pista " is dropped from the initial list and addTrack leaves " Pista" out. replaceTrack does
// overwrite, keeps the sessions already recorded, and adds the circuit when it is not there.
TEST(TrackManagerCircuits, AddReplaceRemoveAndIndex) {
  TrackManager library({circuit("Pista", 1, 1), circuit("Pista ", 2, 2), circuit("Altra", 3, 3)});
  ASSERT_EQ(library.getTrackCount(), 2u);
  EXPECT_EQ(library.getTrack(Track("Pista")).getFinishLine(), TrackLine(raw(1, 1), 90));
  // Indexes follow the order of the names and not of insertion, so "Altra", given last, comes
  // first. An index outside the list, negative ones included, yields the circuit named "Error".
  EXPECT_EQ(library.getTrackAt(0).getName(), "Altra");
  EXPECT_EQ(library.getTrackAt(2).getName(), "Error");
  EXPECT_EQ(library.getTrackAt(-1).getName(), "Error");
  EXPECT_EQ(library.getTrack(Track("Nessuna")).getName(), "Error");

  library.appendSession(Track("Pista"), Date(7, 3, 2024), Time(10, 0, 0));
  library.addTrack(circuit(" Pista", 9, 9));
  EXPECT_EQ(library.getTrack(Track("Pista")).getFinishLine(), TrackLine(raw(1, 1), 90));
  library.replaceTrack(circuit("Pista", 9, 9));
  EXPECT_EQ(library.getTrack(Track("Pista")).getFinishLine(), TrackLine(raw(9, 9), 90));
  EXPECT_EQ(library.getSessionCount(Track("Pista")), 1u);
  library.replaceTrack(circuit("Nuova", 5, 5));
  EXPECT_TRUE(library.contains(Track("Nuova")));
  EXPECT_EQ(library.getSessionCount(Track("Nuova")), 0u);
  library.removeTrack(Track("Nuova "));
  EXPECT_FALSE(library.contains(Track("Nuova")));
}

// A write-back goes over the stored circuit of its name, by the name as
// normalised, and never brings in one that is not stored.
TEST(TrackManagerCircuits, AWriteBackReplacesOnlyACircuitStoredUnderItsName) {
  TrackManager library({circuit("Pista", 1, 1), circuit("Altra", 3, 3)});
  library.appendSession(Track("Pista"), Date(7, 3, 2024), Time(10, 0, 0));
  EXPECT_TRUE(library.updateTrack(circuit(" Pista", 9, 9)));
  EXPECT_EQ(library.getTrack(Track("Pista")).getFinishLine(), TrackLine(raw(9, 9), 90));
  EXPECT_EQ(library.getSessionCount(Track("Pista")), 1u) << "its sessions stay";
  // Unlike replaceTrack, updateTrack refuses a circuit that is not stored, the default one
  // included, and says so by returning false.
  for (const Track& assente : {circuit("Nuova", 5, 5), Track()}) {
    SCOPED_TRACE(assente.getName());
    EXPECT_FALSE(library.updateTrack(assente));
    EXPECT_EQ(library.getTrackCount(), 2u);
    EXPECT_FALSE(library.contains(assente));
  }
}

TEST(TrackManagerCircuits, RenameKeepsTheSessionsAndRefusesATakenName) {
  TrackManager library({circuit("Pista", 1, 1), circuit("Altra", 3, 3)});
  library.appendSession(Track("Pista"), Date(7, 3, 2024), Time(10, 0, 0));
  // The new name is normalised before it is compared, so " Altra " counts as taken. The refusal is
  // silent and leaves both circuits as they were.
  library.rinominaTrack(library.getTrack(Track("Pista")), " Altra ");
  EXPECT_EQ(library.getTrack(Track("Altra")).getFinishLine(), TrackLine(raw(3, 3), 90));
  EXPECT_EQ(library.getSessionCount(Track("Pista")), 1u);

  // With a free name the circuit moves with its finish line and sessions, and the old name is no
  // longer found.
  library.rinominaTrack(library.getTrack(Track("Pista")), "Nord");
  EXPECT_FALSE(library.contains(Track("Pista")));
  EXPECT_EQ(library.getSessionCount(Track("Nord")), 1u);
  EXPECT_EQ(library.getTrack(Track("Nord")).getFinishLine(), TrackLine(raw(1, 1), 90));
}

TEST(TrackManagerSessions, NumberingAndLaps) {
  const Track pista("Pista");
  TrackManager library({pista});
  Lap lap;
  lap.lapTime = Time(0, 1, 40, 0);
  // Without a session there is nowhere to put the lap, so it is dropped and no session is created
  // for it.
  library.addLap(pista, lap);
  EXPECT_EQ(library.getLapCount(pista), 0u);
  EXPECT_EQ(library.getLastSessionLapCount(pista), 0u);

  library.appendSession(pista, Date(7, 3, 2024), Time(10, 0, 0));
  library.appendSession(pista, Date(7, 3, 2024), Time(11, 0, 0));
  // Goes to the last session, here number 1.
  library.addLap(pista, lap);
  // Only sessions 0 and 1 exist, so 2, 3 and 4 are created to reach the number asked for, all with
  // the given date and time. The lap goes to 4 alone, and 2 and 3 stay empty. Numbers therefore
  // remain equal to positions in the list.
  library.addLapToSession(pista, 4, lap, Date(8, 3, 2024), Time(9, 30, 0));
  const std::vector<Session> sessions = library.getSessions(pista);
  ASSERT_EQ(sessions.size(), 5u);
  for (std::uint32_t i = 0; i < 5; ++i) EXPECT_EQ(sessions[i].getNumber(), i);
  EXPECT_EQ(sessions[1].getLapCount(), 1u);
  EXPECT_EQ(sessions[2].getDate(), Date(8, 3, 2024));
  EXPECT_EQ(sessions[3].getOra(), Time(9, 30, 0));
  EXPECT_EQ(sessions[3].getLapCount(), 0u);
  EXPECT_EQ(sessions[4].getLapCount(), 1u);
  EXPECT_EQ(library.getLapCount(pista), 2u);
  EXPECT_EQ(library.getLastSessionLapCount(pista), 1u);
  EXPECT_EQ(library.getTotalLapCount(), 2u);
  EXPECT_EQ(library.getLapCount(Track("Nessuna")), 0u);
  EXPECT_EQ(TrackManager().getTotalLapCount(), 0u);
}

// There are two scopes of reset. resetIdealTimes clears the ideal lap and the best splits it is
// made of, and leaves the best lap with its own splits. resetAllTimes also clears those, the
// predictive references, the top speed and the sessions, but keeps what describes the place:
// finish line and map.
TEST(TrackManagerTimes, ResetsAndTheirScope) {
  Track pista = circuit("Pista", 1, 1);
  pista.setBestLap(Time(0, 1, 40, 0));
  pista.setIdealLap(Time(0, 1, 39, 0));
  pista.setMaxSpeed(280);
  for (int n = 1; n <= 4; ++n) {
    pista.setBestSplit(Time(0, 0, 20, 0), n);
    pista.setBestLapSplit(Time(0, 0, 21, 0), n);
  }
  pista.addMapPoint(raw(1, 2));
  pista.setHasMap();
  pista.setPredictiveBest({1000});
  pista.setPredictiveDay({1100});
  pista.setPredictiveDayLap(Time(0, 1, 41, 0));

  TrackManager library({pista});
  library.appendSession(pista, Date(7, 3, 2024), Time(10, 0, 0));
  library.resetIdealTimes(pista);
  Track stored = library.getTrack(pista);
  EXPECT_EQ(stored.getIdealLap(), noTime());
  EXPECT_EQ(stored.getBestSplit(4), noTime());
  EXPECT_EQ(stored.getBestLapSplit(4), Time(0, 0, 21, 0));
  EXPECT_EQ(stored.getBestLap(), Time(0, 1, 40, 0));

  library.resetAllTimes(pista);
  stored = library.getTrack(pista);
  EXPECT_EQ(stored.getBestLap(), noTime());
  EXPECT_EQ(stored.getBestLapSplit(1), noTime());
  EXPECT_EQ(stored.getPredictiveBestCount(), 0u);
  EXPECT_EQ(stored.getPredictiveDayCount(), 0u);
  EXPECT_EQ(stored.getPredictiveDayLap(), noTime());
  EXPECT_EQ(stored.getMaxSpeed(), 0.0f);
  EXPECT_EQ(library.getSessionCount(pista), 0u);
  EXPECT_TRUE(stored.getFinishLine().isValid());
  EXPECT_EQ(stored.getMapPointCount(), 1u);

  // A circuit that is not stored reads as Time(), while a stored one whose best lap was cleared
  // reads as noTime().
  EXPECT_EQ(library.getBestLap(Track("Nessuna")), Time());
  EXPECT_EQ(library.getMaxSpeed(Track("Nessuna")), 0.0f);
}

TEST(TrackManagerTimes, MapAndPredictiveReferencesShareTheLineAndDate) {
  TrackManager library({circuit("Pista", 1, 1)});
  const Track pista("Pista");
  library.setPredictiveBestOf(pista, {1000, 2000}, Date(7, 3, 2024), TrackLine(raw(5, 5), 10));
  // The best and day references share one line and one date, so this later call replaces those set
  // for the best. The best's two samples stay.
  library.setPredictiveDayOf(pista, {1100}, Date(8, 3, 2024), TrackLine(raw(6, 6), 20), Time(0, 1, 41, 0));
  Track stored = library.getTrack(pista);
  EXPECT_EQ(stored.getPredictiveReferenceLine(), TrackLine(raw(6, 6), 20));
  EXPECT_EQ(stored.getReferenceDate(), Date(8, 3, 2024));
  EXPECT_EQ(stored.getPredictiveBestCount(), 2u);
  EXPECT_EQ(stored.getPredictiveDayLap(), Time(0, 1, 41, 0));

  // A new map drops the predictive best samples, while the day's lap time survives.
  library.setMap(pista, {raw(1, 2), raw(3, 4)});
  stored = library.getTrack(pista);
  EXPECT_TRUE(stored.hasMap());
  EXPECT_EQ(stored.getMapPointCount(), 2u);
  EXPECT_EQ(stored.getPredictiveBestCount(), 0u);
  EXPECT_EQ(stored.getPredictiveDayLap(), Time(0, 1, 41, 0));
  // Setting the map of an unknown circuit does nothing; in particular it does not create the
  // circuit.
  library.setMap(Track("Nessuna"), {raw(1, 2)});
  EXPECT_FALSE(library.contains(Track("Nessuna")));
}

class TrackManagerFileTest : public RootTest {};

TEST_F(TrackManagerFileTest, AMissingFileGivesAnEmptyLibrary) {
  // Nothing has written the file under the test's root, and the constructor has to accept that
  // without throwing.
  const TrackManager library(root() + "/home/root/circuiti.txt");
  EXPECT_EQ(library.getTrackCount(), 0u);
}

}  // namespace
