// The GPS and circuits work that runs per fix or per load: the nearest
// circuit in a large library, reading a full circuits file, and the line
// crossing tests the controller makes on every fix.
#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "gps/CircuitsFile.h"
#include "gps/LineCrossing.h"
#include "gps/TrackManager.h"
#include "sim/GpsSimulator.h"
#include "sim/SimulatedCircuit.h"

namespace {

// Takes the integers as Latitude and Longitude store them, latitude first; both are std::int32_t,
// so swapped arguments would still compile.
Position raw(std::int32_t lat, std::int32_t lon) { return Position(Latitude(lat), Longitude(lon)); }

// 1,000 circuits on a grid 20 km apart over southern Europe.
TrackManager largeLibrary() {
  std::vector<Track> tracks;
  for (int i = 0; i < 1000; ++i) {
    Track track("Circuito " + std::to_string(i));
    // i / 40 is the row (latitude) and i % 40 the column (longitude), 25 rows of 40. Circuit 497
    // is row 12, column 17: latitude 24000000 + 780000, longitude 3000000 + 1615000. The rider of
    // BM_FindNearestTrack is placed from that same corner, so the steps here and there must change
    // together.
    track.setFinishLine(TrackLine(raw(40 * 600000 + (i / 40) * 65000, 5 * 600000 + (i % 40) * 95000), 90));
    tracks.push_back(track);
  }
  return TrackManager(tracks);
}

void BM_FindNearestTrack(benchmark::State& state) {
  const TrackManager library = largeLibrary();
  // Between four finish lines of the grid: two of them in the window.
  const Position rider = raw(40 * 600000 + 12 * 65000 + 30000, 5 * 600000 + 17 * 95000 + 20000);
  for (auto _ : state) benchmark::DoNotOptimize(library.findNearestTrack(rider));
}
BENCHMARK(BM_FindNearestTrack);

void BM_FindNearestTrackNoneNear(benchmark::State& state) {
  const TrackManager library = largeLibrary();
  // Latitude 6000000 is far below the grid's lowest row at 24000000. The search reports that by
  // throwing, so the time measured includes the throw and the catch.
  const Position rider = raw(10 * 600000, 5 * 600000);
  for (auto _ : state) {
    try {
      library.findNearestTrack(rider);
    } catch (const std::runtime_error& e) {
      benchmark::DoNotOptimize(e.what());
    }
  }
}
BENCHMARK(BM_FindNearestTrackNoneNear);

// 20 circuits with every line set, a map of 250 points, 500 laps in 25
// sessions and both predictive references.
std::string fullCircuitsFile() {
  std::vector<Track> tracks;
  for (int c = 0; c < 20; ++c) {
    Track track("Circuito " + std::to_string(c));
    // The step of 100000 keeps the circuits apart: their own lines lie at most 1900 from the
    // finish line.
    const std::int32_t lat = 27372816 + c * 100000, lon = 5515872 + c * 100000;
    track.setFinishLine(TrackLine(raw(lat, lon), 87));
    track.setSplit1Line(TrackLine(raw(lat + 900, lon + 1000), 120));
    track.setSplit2Line(TrackLine(raw(lat + 1900, lon + 100), 190));
    track.setSplit3Line(TrackLine(raw(lat + 900, lon - 1000), 300));
    track.setBestLap(Time(0, 1, 42, 350));
    for (int n = 1; n <= 4; ++n) track.setBestLapSplit(Time(0, 0, 25, 100 * n), n);
    tracks.push_back(track);
  }
  // The loop below still reads tracks to address the library's entries, so the vector must not be
  // moved into the constructor.
  TrackManager library(tracks);
  for (const Track& track : tracks) {
    std::vector<Position> map;
    std::vector<std::int32_t> times;
    for (int i = 0; i < 250; ++i) {
      map.push_back(raw(track.getFinishLine().position().latitude().value() + i * 17,
                        track.getFinishLine().position().longitude().value() + i * 23));
      // One time per map point, in the same order; the last is 249 * 410 = 102090.
      times.push_back(i * 410);
    }
    library.setMap(track, map);
    library.setPredictiveBestOf(track, times, Date(7, 3, 2024), track.getFinishLine());
    library.setPredictiveDayOf(track, times, Date(7, 3, 2024), track.getFinishLine(), Time(0, 1, 43, 0));
    Lap lap;
    lap.lapTime = Time(0, 1, 43, 120);
    // Four sectors of 25.780 add up to the lap time of 1:43.120; change them together.
    for (int i = 0; i < 4; ++i) lap.sectorTime[i] = Time(0, 0, 25, 780);
    lap.topSpeed = 287.5f;
    // The integer division i / 20 puts 20 consecutive laps in each session, numbered 0 to 24.
    for (int i = 0; i < 500; ++i)
      library.addLapToSession(track, i / 20, lap, Date(7, 3, 2024), Time(10, 0, 0));
  }
  std::ostringstream out;
  scriviFileCircuiti(library, out);
  return out.str();
}

void BM_ParseCircuitsFile(benchmark::State& state) {
  const std::string text = fullCircuitsFile();
  for (auto _ : state) {
    // A parse uses up its stream and fills its library, so each iteration needs new ones; building
    // them is part of the time measured.
    TrackManager library;
    std::istringstream in(text);
    parseFileCircuiti(library, in);
    benchmark::DoNotOptimize(library.getTotalLapCount());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["file_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ParseCircuitsFile)->Unit(benchmark::kMillisecond);

void BM_WriteCircuitsFile(benchmark::State& state) {
  TrackManager library;
  // The library is filled by reading back the generated text, before the timed loop starts.
  std::istringstream in(fullCircuitsFile());
  parseFileCircuiti(library, in);
  for (auto _ : state) {
    // A new stream each time, or the output would grow with the iterations.
    std::ostringstream out;
    scriviFileCircuiti(library, out);
    benchmark::DoNotOptimize(out.str().size());
  }
}
BENCHMARK(BM_WriteCircuitsFile)->Unit(benchmark::kMillisecond);

// The fixes of a simulated ride; the controller tests the finish line and
// the split lines on each.
std::vector<std::unique_ptr<GPS_RMC>> rideFixes(const GpsSimulator& gps) {
  std::vector<std::unique_ptr<GPS_RMC>> fixes;
  // Drops what precedes the RMC sentence. Each epoch must contain one: otherwise find gives npos
  // and substr throws std::out_of_range.
  for (const GpsSimulator::Epoch& epoch : gps.epochs())
    fixes.push_back(std::make_unique<GPS_RMC>(epoch.sentences.substr(epoch.sentences.find("$GPRMC"))));
  return fixes;
}

void BM_CrossingTestsPerFix(benchmark::State& state) {
  GpsScenario scenario;
  scenario.laps = 5;
  scenario.startUtcMs = 1709805600000;
  const GpsSimulator gps(scenario);
  const Track circuit = simulatedCircuit(gps);
  const TrackLine lines[4] = {circuit.getFinishLine(), circuit.getSplit1Line(), circuit.getSplit2Line(),
                              circuit.getSplit3Line()};
  const auto fixes = rideFixes(gps);
  // The test takes three consecutive fixes, i - 2 to i, so the ride must have at least three.
  std::size_t i = 2;
  for (auto _ : state) {
    for (const TrackLine& line : lines)
      benchmark::DoNotOptimize(
          crossingTimeFromRmc(fixes[i - 2].get(), fixes[i - 1].get(), fixes[i].get(), line));
    // Restarts at 2, not 0: the indices stay valid and no group joins the ride's end to its start.
    if (++i == fixes.size()) i = 2;
  }
  // An item is one fix, tested against all four lines.
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CrossingTestsPerFix);

// Every fix near the line: the whole geometry runs.
void BM_FindLineCrossingNearTheLine(benchmark::State& state) {
  const TrackLine line(raw(27372816, 5515872), 30);
  // The two points are symmetric about the line's position, which is exactly their midpoint.
  const Position p = raw(27372816 - 40, 5515872 - 60), q = raw(27372816 + 40, 5515872 + 60);
  const Time tP(10, 0, 0, 0), tQ(10, 0, 0, 100);
  for (auto _ : state) benchmark::DoNotOptimize(findLineCrossing(p, tP, q, tQ, line));
}
BENCHMARK(BM_FindLineCrossingNearTheLine);

}  // namespace
