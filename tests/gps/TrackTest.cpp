/*
 * Pins down the rules of the circuit data: timing lines, laps and sessions, and the Track that
 * holds lines, best times and a map. The checks build on one another: a TrackLine carries a valid
 * flag, Track's line setters discard times when a line changes, and fromRecord fills a whole Track
 * from one semicolon-separated text, so it meets both rules at once. Each test makes its own
 * objects, several of them starting from the filled Track that withTimes() returns. A time not yet
 * set is mostly expected as noTime(), but in some places as a zero Time().
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "gps/CircuitsFile.h"
#include "gps/Lap.h"
#include "gps/Session.h"
#include "gps/Track.h"
#include "gps/TrackLine.h"

namespace {

// Takes the stored integers directly, with no text parsing. The value 27372816 used below agrees
// with 4537.2816,N in the records, read as degrees and minutes: (45 * 60 + 37.2816) * 10000.
Position raw(std::int32_t lat, std::int32_t lon) { return Position(Latitude(lat), Longitude(lon)); }

const char kNoCircuit[] =
    "NoCircuit;0000.0000,S;00000.0000,E;090;0000.0000,S;00000.0000,E;000;0000.0000,S;00000.0000,E;000;59:59."
    "000;"
    "59:59.000;0;59:59.000;59:59.000;59:59.000;59:59.000;59:59.000;59:59.000;0000.0000,S;00000.0000,E;000;59:"
    "59."
    "000;59:59.000;";

TEST(TrackLine, ValidUnlessAtZeroHeadingModulo360) {
  EXPECT_FALSE(TrackLine(raw(0, 0), 90).isValid());
  // One non-zero coordinate is enough: only a position with both at zero makes the line invalid.
  EXPECT_TRUE(TrackLine(raw(0, 5515872), 90).isValid());
  EXPECT_EQ(TrackLine(raw(1, 1), 360).heading(), 0);
  // 725 - 2 * 360 = 5.
  EXPECT_EQ(TrackLine(raw(1, 1), 725).heading(), 5);
  EXPECT_FALSE(TrackLine().isValid());

  TrackLine line(raw(27372816, 5515872), 123);
  // Resetting clears the position and with it the validity, but the heading survives.
  line.reset();
  EXPECT_EQ(line.heading(), 123);
  EXPECT_EQ(line.position().latitude().value(), 0);
  EXPECT_EQ(line.position().longitude().value(), 0);
  EXPECT_FALSE(line.isValid());
}

TEST(TrackLine, EqualityIgnoresTheValidFlagAndTheHeadingAtZero) {
  EXPECT_NE(TrackLine(raw(5, 6), 90), TrackLine(raw(5, 6), 91));
  // With both positions at zero the headings 90 and 270 are not compared, while at (5, 6) a single
  // degree makes two lines differ.
  EXPECT_EQ(TrackLine(raw(0, 0), 90), TrackLine(raw(0, 0), 270));
  TrackLine invalid(raw(5, 6), 90);
  invalid.setValid(false);
  EXPECT_EQ(invalid, TrackLine(raw(5, 6), 90));
  EXPECT_NE(TrackLine(raw(5, 6), 90), TrackLine(raw(5, 7), 90));
}

TEST(LapAndSession, StartEmpty) {
  const Lap lap;
  EXPECT_EQ(lap.lapTime.value(), 0u);
  // 359900 hundredths are 59:59.00, so an unset sector loses to a real time when the smaller wins;
  // the lap time itself starts at zero.
  for (const Time& sector : lap.sectorTime) EXPECT_EQ(sector.hundredths(), 359900u);
  EXPECT_EQ(lap.topSpeed, 0.0f);
  for (auto word : lap.sample.parole) EXPECT_EQ(word, 0u);

  Session session(4, Date(7, 3, 2024), Time(10, 15, 0));
  EXPECT_EQ(session.getLapCount(), 0u);
  Lap first, second;
  first.lapTime = Time(0, 1, 40, 0);
  // The second lap is the faster one, so finding it still at index 1 shows that laps keep the
  // order of adding and are not sorted by time.
  second.lapTime = Time(0, 1, 39, 0);
  session.addLap(first);
  session.addLap(second);
  ASSERT_EQ(session.getLapCount(), 2u);
  EXPECT_EQ(session.getLaps()[0].lapTime, first.lapTime);
  EXPECT_EQ(session.getLaps()[1].lapTime, second.lapTime);
  EXPECT_EQ(session.getNumber(), 4u);
  EXPECT_EQ(session.getDate(), Date(7, 3, 2024));
  EXPECT_EQ(session.getOra(), Time(10, 15, 0));
}

TEST(Track, NamesAreNormalisedAndOrderedBytewise) {
  EXPECT_EQ(Track("   ").getName(), "Error");
  EXPECT_EQ(Track("").getName(), "Error");
  EXPECT_EQ(Track("  Pista Nord ").getName(), "Pista Nord");
  EXPECT_EQ(Track("a\tb").getName(), "a\tb");
  // Uppercase 'P' (0x50) comes before lowercase 'p' (0x70).
  EXPECT_TRUE(Track("Pista") < Track("pista"));
  EXPECT_TRUE(Track("Pist") < Track("Pista"));
  // Both names trim to "Pista", so neither is less than the other: an ordered container would take
  // the two tracks as the same key.
  EXPECT_FALSE(Track(" Pista") < Track("Pista "));
  EXPECT_FALSE(Track("Pista ") < Track(" Pista"));
}

Track withTimes() {
  Track track("T");
  // Must come before setBestLap: setting a finish line discards the best lap.
  track.setFinishLine(TrackLine(raw(100, 200), 10));
  track.setBestLap(Time(0, 1, 40, 0));
  track.setIdealLap(Time(0, 1, 39, 0));
  for (int n = 1; n <= 4; ++n) {
    // Every sector gets its own value, 21 to 24 s here and 31 to 34 s for the best lap, so a wrong
    // index or a mix-up of the two series shows up.
    track.setBestSplit(Time(0, 0, 20 + n, 0), n);
    track.setBestLapSplit(Time(0, 0, 30 + n, 0), n);
  }
  return track;
}

TEST(Track, NewLinesDiscardTheTimesTheyChange) {
  Track track = withTimes();
  // A moved split line changes the sectors but not the whole lap: all eight sector times and the
  // ideal lap go, the best lap stays.
  track.setSplit2Line(TrackLine(raw(300, 400), 20));
  EXPECT_EQ(track.getBestLap(), Time(0, 1, 40, 0));
  EXPECT_EQ(track.getIdealLap(), noTime());
  for (int n = 1; n <= 4; ++n) {
    EXPECT_EQ(track.getBestSplit(n), noTime());
    EXPECT_EQ(track.getBestLapSplit(n), noTime());
  }

  track = withTimes();
  Track finish = withTimes();
  // The reverse case: a new finish line drops the best lap and leaves the ideal lap and the
  // sectors.
  finish.setFinishLine(TrackLine(raw(500, 600), 30));
  EXPECT_EQ(finish.getBestLap(), noTime());
  EXPECT_EQ(finish.getIdealLap(), Time(0, 1, 39, 0));
  EXPECT_EQ(finish.getBestSplit(3), Time(0, 0, 23, 0));
  EXPECT_EQ(finish.getFinishLine(), TrackLine(raw(500, 600), 30));
}

TEST(Track, SectorIndexesOutsideOneToFourMeanSectorOne) {
  Track track = withTimes();
  EXPECT_EQ(track.getBestSplit(0), Time(0, 0, 21, 0));
  EXPECT_EQ(track.getBestSplit(7), Time(0, 0, 21, 0));
  EXPECT_EQ(track.getBestLapSplit(-1), Time(0, 0, 31, 0));
  // Only reading falls back to sector 1. Writing to sector 5 or 0 is ignored; if it fell back too,
  // sector 1 would now hold 5 s instead of 21 s and 31 s.
  track.setBestSplit(Time(0, 0, 5, 0), 5);
  track.setBestLapSplit(Time(0, 0, 5, 0), 0);
  for (int n = 1; n <= 4; ++n) {
    EXPECT_EQ(track.getBestSplit(n), Time(0, 0, 20 + n, 0));
    EXPECT_EQ(track.getBestLapSplit(n), Time(0, 0, 30 + n, 0));
  }
}

TEST(Track, MapAndPredictiveReferences) {
  Track track("T");
  track.addMapPoint(raw(1, 2));
  track.addMapPoint(raw(3, 4));
  track.setHasMap();
  track.setPredictiveBest({1000, 2000});
  track.setPredictiveDay({1100});
  track.setPredictiveDayLap(Time(0, 1, 41, 0));
  EXPECT_EQ(track.getPredictiveBest(1), 2000);
  // Indexes count from 0, so 2 is just past the two stored values. The predictive getters then
  // answer 3599000, which is 59:59.000 in milliseconds, whereas getMapPoint throws.
  EXPECT_EQ(track.getPredictiveBest(2), 3599000);
  EXPECT_EQ(track.getPredictiveDay(5), 3599000);
  EXPECT_EQ(track.getMapPoint(1).latitude().value(), 3);
  EXPECT_THROW(track.getMapPoint(2), std::out_of_range);

  // Clearing the map also empties both predictive series, which leaves the day's lap time in place
  // until clearPredictiveDay.
  track.clearMap();
  EXPECT_FALSE(track.hasMap());
  EXPECT_EQ(track.getMapPointCount(), 0u);
  EXPECT_EQ(track.getPredictiveBestCount(), 0u);
  EXPECT_EQ(track.getPredictiveDayCount(), 0u);
  EXPECT_EQ(track.getPredictiveDayLap(), Time(0, 1, 41, 0));
  track.clearPredictiveDay();
  EXPECT_EQ(track.getPredictiveDayLap(), noTime());
}

TEST(Track, AssignmentTakesSetLinesButNeverTheValidFlags) {
  Track source = withTimes();
  TrackLine unset(raw(7, 8), 40);
  // The position is not zero, so the line would count as set; clearing the flag by hand shows that
  // assignment goes by the flag and not by the coordinates.
  unset.setValid(false);
  source.setSplit3Line(unset);
  Track target;
  target.setSplit3Line(TrackLine(raw(9, 9), 50));
  target = source;
  EXPECT_EQ(target.getName(), "T");
  // Position and heading of the set finish line, the flag of the target.
  EXPECT_EQ(target.getFinishLine(), TrackLine(raw(100, 200), 10));
  EXPECT_FALSE(target.getFinishLine().isValid());
  // The source's unset split line 3 leaves the target's as it was.
  EXPECT_EQ(target.getSplit3Line(), TrackLine(raw(9, 9), 50));
  EXPECT_TRUE(target.getSplit3Line().isValid());
  EXPECT_EQ(target.getBestLap(), Time(0, 1, 40, 0));

  // A copy takes everything.
  const Track copy(source);
  EXPECT_TRUE(copy.getFinishLine().isValid());
}

TEST(TrackFromRecord, TheBuiltInEmptyCircuit) {
  Track track;
  track.fromRecord(kNoCircuit);
  EXPECT_EQ(track.getName(), "NoCircuit");
  EXPECT_FALSE(track.getFinishLine().isValid());
  // The heading is read and kept even though the zero position leaves the line invalid.
  EXPECT_EQ(track.getFinishLine().heading(), 90);
  EXPECT_FALSE(track.getSplit1Line().isValid());
  EXPECT_FALSE(track.getSplit3Line().isValid());
  EXPECT_EQ(track.getBestLap(), noTime());
  EXPECT_EQ(track.getIdealLap(), noTime());
  for (int n = 1; n <= 4; ++n) EXPECT_EQ(track.getBestLapSplit(n), noTime());
  EXPECT_EQ(track.getMaxSpeed(), 0.0f);
}

TEST(TrackFromRecord, StopsAtABadFieldAndSkipsFieldsWithoutNumbers) {
  const std::string head = "Pista;4537.2816,N;0911.5872,E;087;4537.3000,N;0911.9000,E;120;;;;01:42.350;";

  // Ends after the best-lap sector 3: no split line 3, sector 4 not set.
  Track shortRecord;
  shortRecord.fromRecord(head +
                         "01:41.900;287.5;00:30.120;00:40.210;00:31.570;00:30.300;00:40.500;00:31.550;");
  EXPECT_FALSE(shortRecord.getSplit3Line().isValid());
  EXPECT_EQ(shortRecord.getBestSplit(4), noTime());
  EXPECT_EQ(shortRecord.getBestLapSplit(3), Time(0, 0, 31, 550));
  EXPECT_EQ(shortRecord.getIdealLap(), Time(0, 1, 41, 900));

  // An ideal lap of 75 minutes stops the reading after the best lap.
  Track stopped;
  // 75 minutes is out of range, which ends the reading: the 287.5 behind it is never stored, while
  // the fields before it remain.
  stopped.fromRecord(head + "75:41.900;287.5;");
  EXPECT_EQ(stopped.getName(), "Pista");
  EXPECT_TRUE(stopped.getFinishLine().isValid());
  EXPECT_EQ(stopped.getSplit1Line().heading(), 120);
  EXPECT_EQ(stopped.getBestLap(), Time(0, 1, 42, 350));
  EXPECT_EQ(stopped.getMaxSpeed(), 0.0f);

  // A time of letters is passed over: the best lap stays as it was, and the
  // ideal lap as the reset of split line 3 left it.
  Track letters;
  letters.setBestLap(Time(0, 2, 0, 0));
  // Nine empty fields stand for the three lines. Unlike an out-of-range time, one without digits
  // does not end the reading, so the speed after it still arrives.
  letters.fromRecord("Pista;;;;;;;;;;ab:cd.efg;ab:cd.efg;287.5;");
  EXPECT_EQ(letters.getBestLap(), Time(0, 2, 0, 0));
  EXPECT_EQ(letters.getIdealLap(), noTime());
  EXPECT_EQ(letters.getMaxSpeed(), 287.5f);
}

TEST(TrackFromRecord, SplitLineThreeKeepsTheSectorsReadBeforeIt) {
  Track track;
  track.fromRecord(
      "Pista;4537.2816,N;0911.5872,E;087;;;;;;;01:42.350;01:41.900;287.5;00:30.120;;00:31.570;00:30.300;00:"
      "40.500;"
      "00:31.550;4537.4000,N;0911.9900,E;200;00:20.000;00:21.000;");
  EXPECT_TRUE(track.getSplit3Line().isValid());
  EXPECT_EQ(track.getSplit3Line().heading(), 200);
  EXPECT_EQ(track.getBestSplit(1), Time(0, 0, 30, 120));
  // Absent before split line 3: stored again as a zero time.
  EXPECT_EQ(track.getBestSplit(2), Time());
  EXPECT_EQ(track.getBestLapSplit(2), Time(0, 0, 40, 500));
  EXPECT_EQ(track.getIdealLap(), Time(0, 1, 41, 900));
  EXPECT_EQ(track.getBestSplit(4), Time(0, 0, 20, 0));
  EXPECT_EQ(track.getBestLapSplit(4), Time(0, 0, 21, 0));
}

}  // namespace
