#pragma once

#include <vector>

// A ride of laps around a circuit, in a flat metric frame whose origin is the
// finish-line point (x east, y north, metres): the circuit's centre line, a
// speed profile from cornering grip, braking and acceleration, a racing line
// that wanders a little about the centre line from lap to lap, and a pace
// that changes slowly. Everything is a pure function of the ride time, so the
// simulated fixes and the exact line crossings come from one trajectory.
class RideTrajectory {
 public:
  struct Point {
    double x = 0;
    double y = 0;
  };

  // nearPass: the circuit is a narrow loop whose return straight runs 25 m
  // from the finish line in the other direction. lineFix: the racing line
  // passes exactly through the finish-line point at the end of that lap
  // (-1: never on purpose).
  RideTrajectory(int laps, bool nearPass, int lineFixLap);

  double lapLength() const { return lapLength_; }
  // The ride: from before the first finish crossing to just after the last.
  double duration() const { return times_.back(); }

  // Centre line at distance s from the finish line (any s, taken modulo
  // the lap) and the unit direction of travel there.
  Point centre(double s) const;
  Point tangent(double s) const;

  Point position(double t) const;
  Point velocity(double t) const;

  // The ride times, in order, at which the rider crosses the line across
  // the track (perpendicular to the centre line) at distance s.
  std::vector<double> crossings(double s) const;

  // Distances of the three split lines from the finish line.
  double splitDistance(int n) const;

 private:
  struct Segment {
    double length;
    double curvature;  // 1/radius, positive to the left; 0 for a straight
    double startS;
    double startHeading;
    Point start;
  };

  void addSegment(double length, double curvature);
  double progressAt(double t) const;  // laps since the first finish crossing
  Point positionAtProgress(double u) const;
  double lateralOffset(double u) const;
  double curvatureAt(double s) const;

  std::vector<Segment> segments_;
  double lapLength_ = 0;
  double splits_[3] = {0, 0, 0};
  double offsetPhase_ = 0;
  // Ride time at each step of the progress table.
  std::vector<double> times_;
  double firstProgress_ = 0;
  double progressStep_ = 0;
};
