#include "sim/SimulatedCircuit.h"

namespace {

TrackLine trackLine(const GpsSimulator::Line& line) {
  return TrackLine(Position(Latitude(line.lat), Longitude(line.lon)), static_cast<unsigned>(line.heading));
}

}  // namespace

Track simulatedCircuit(const GpsSimulator& gps) {
  Track track(GpsSimulator::kCircuitName);
  track.setFinishLine(trackLine(gps.line(0)));
  track.setSplit1Line(trackLine(gps.line(1)));
  track.setSplit2Line(trackLine(gps.line(2)));
  track.setSplit3Line(trackLine(gps.line(3)));
  return track;
}
