#include "sim/RideTrajectory.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTopSpeed = 72.0;                   // m/s on the straights
constexpr double kLateralGrip = 12.0;                // m/s^2 in the corners
constexpr double kBraking = 9.5;                     // m/s^2
constexpr double kAcceleration = 5.0;                // m/s^2
constexpr double kStep = 0.25;                       // metres between entries of the progress table
constexpr double kLeadIn = 180.0;                    // metres ridden before the first finish crossing
constexpr double kLeadOut = 60.0;                    // and after the last one
constexpr double kMainHeading = 28.0 * kPi / 180.0;  // oblique to both axes of the coordinates

}  // namespace

RideTrajectory::RideTrajectory(int laps, bool nearPass, int lineFixLap) {
  // A loop of straights and 90-degree bends that closes on itself: the main
  // straight (finish line 250 m from its start), bends A, the back
  // straight, bends B.
  const double ra = nearPass ? 12.5 : 40.0;
  const double gapA = nearPass ? 0.0 : 60.0;
  const double rb = nearPass ? 12.5 : 25.0;
  const double gapB = 2 * ra + gapA - 2 * rb;
  const double back = 600.0;
  const double turnA = -kPi / 2;
  addSegment(350.0, 0);
  addSegment(ra * -turnA, -1 / ra);
  addSegment(gapA, 0);
  addSegment(ra * -turnA, -1 / ra);
  addSegment(back / 2, 0);
  addSegment(back / 2, 0);
  addSegment(rb * -turnA, -1 / rb);
  addSegment(gapB, 0);
  addSegment(rb * -turnA, -1 / rb);
  addSegment(back - 350.0, 0);
  segments_.erase(
      std::remove_if(segments_.begin(), segments_.end(), [](const Segment& s) { return s.length <= 0; }),
      segments_.end());
  // Split 1 between bends A, split 2 halfway down the back straight, split 3
  // between bends B.
  splits_[0] = 350.0 + ra * kPi / 2 + gapA / 2;
  splits_[1] = 350.0 + ra * kPi + gapA + back / 2;
  splits_[2] = 350.0 + ra * kPi + gapA + back + rb * kPi / 2 + gapB / 2;

  // The racing line's wander vanishes at the finish crossing of lineFixLap.
  offsetPhase_ = lineFixLap >= 0 ? lineFixLap : 0.37;

  // Speed profile over one lap: grip limit in the bends, then acceleration
  // and braking limits, twice round so that the lap joins up with itself.
  const int n = static_cast<int>(std::ceil(lapLength_ / kStep));
  std::vector<double> v(n);
  for (int i = 0; i < n; ++i) {
    const double k = std::fabs(curvatureAt(i * kStep));
    v[i] = k > 0 ? std::min(kTopSpeed, std::sqrt(kLateralGrip / k)) : kTopSpeed;
  }
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 1; i <= n; ++i)
      v[i % n] = std::min(v[i % n], std::sqrt(v[i - 1] * v[i - 1] + 2 * kAcceleration * kStep));
    for (int i = n - 1; i >= 0; --i)
      v[i] = std::min(v[i], std::sqrt(v[(i + 1) % n] * v[(i + 1) % n] + 2 * kBraking * kStep));
  }

  // Ride time along the progress table; the pace drifts by about 2 % over a
  // few laps so that every lap time differs.
  firstProgress_ = -kLeadIn / lapLength_;
  progressStep_ = kStep / lapLength_;
  const double last = laps + kLeadOut / lapLength_;
  const int entries = static_cast<int>(std::ceil((last - firstProgress_) / progressStep_)) + 1;
  times_.assign(entries, 0.0);
  auto speed = [&](double u) {
    double s = std::fmod(u * lapLength_, lapLength_);
    if (s < 0) s += lapLength_;
    const double a = s / kStep;
    const int i = static_cast<int>(a);
    const double f = a - i;
    const double profile = v[i % n] * (1 - f) + v[(i + 1) % n] * f;
    const double pace =
        1 + 0.012 * std::sin(2 * kPi * u / 3.7 + 0.4) + 0.006 * std::sin(2 * kPi * u / 1.9 + 2.0);
    return profile * pace;
  };
  for (int i = 1; i < entries; ++i) {
    const double u0 = firstProgress_ + (i - 1) * progressStep_;
    const double u1 = u0 + progressStep_;
    times_[i] = times_[i - 1] + kStep * 0.5 * (1 / speed(u0) + 1 / speed(u1));
  }
}

void RideTrajectory::addSegment(double length, double curvature) {
  Segment segment{length, curvature, lapLength_, kMainHeading, {0, 0}};
  if (!segments_.empty()) {
    const Segment& last = segments_.back();
    const double h = last.startHeading + last.curvature * last.length;
    segment.startHeading = h;
    if (last.curvature == 0) {
      segment.start = {last.start.x + last.length * std::cos(last.startHeading),
                       last.start.y + last.length * std::sin(last.startHeading)};
    } else {
      const double r = 1 / last.curvature;
      segment.start = {last.start.x + r * (std::sin(h) - std::sin(last.startHeading)),
                       last.start.y - r * (std::cos(h) - std::cos(last.startHeading))};
    }
  }
  segments_.push_back(segment);
  lapLength_ += length;
}

double RideTrajectory::curvatureAt(double s) const {
  s = std::fmod(s, lapLength_);
  if (s < 0) s += lapLength_;
  for (const Segment& segment : segments_)
    if (s < segment.startS + segment.length) return segment.curvature;
  return segments_.back().curvature;
}

RideTrajectory::Point RideTrajectory::centre(double s) const {
  s = std::fmod(s, lapLength_);
  if (s < 0) s += lapLength_;
  const Segment* segment = &segments_.back();
  for (const Segment& candidate : segments_) {
    if (s < candidate.startS + candidate.length) {
      segment = &candidate;
      break;
    }
  }
  const double d = s - segment->startS;
  const double h0 = segment->startHeading;
  if (segment->curvature == 0)
    return {segment->start.x + d * std::cos(h0), segment->start.y + d * std::sin(h0)};
  const double r = 1 / segment->curvature;
  const double h = h0 + segment->curvature * d;
  return {segment->start.x + r * (std::sin(h) - std::sin(h0)),
          segment->start.y - r * (std::cos(h) - std::cos(h0))};
}

RideTrajectory::Point RideTrajectory::tangent(double s) const {
  s = std::fmod(s, lapLength_);
  if (s < 0) s += lapLength_;
  for (const Segment& segment : segments_) {
    if (s < segment.startS + segment.length) {
      const double h = segment.startHeading + segment.curvature * (s - segment.startS);
      return {std::cos(h), std::sin(h)};
    }
  }
  return {std::cos(kMainHeading), std::sin(kMainHeading)};
}

double RideTrajectory::splitDistance(int n) const { return splits_[std::clamp(n, 1, 3) - 1]; }

double RideTrajectory::lateralOffset(double u) const {
  // About a metre and a half either side of the centre line, never the same
  // at the finish line on two laps.
  const double w = u - offsetPhase_;
  return 1.0 * std::sin(2 * kPi * 1.37 * w) + 0.5 * std::sin(2 * kPi * 3.11 * w);
}

double RideTrajectory::progressAt(double t) const {
  if (t <= 0) return firstProgress_;
  if (t >= times_.back()) return firstProgress_ + (times_.size() - 1) * progressStep_;
  const auto it = std::upper_bound(times_.begin(), times_.end(), t);
  const std::size_t i = static_cast<std::size_t>(it - times_.begin()) - 1;
  const double f = (t - times_[i]) / (times_[i + 1] - times_[i]);
  return firstProgress_ + (i + f) * progressStep_;
}

RideTrajectory::Point RideTrajectory::positionAtProgress(double u) const {
  const double s = u * lapLength_;
  const Point c = centre(s);
  const Point d = tangent(s);
  const double o = lateralOffset(u);
  return {c.x - o * d.y, c.y + o * d.x};
}

RideTrajectory::Point RideTrajectory::position(double t) const { return positionAtProgress(progressAt(t)); }

RideTrajectory::Point RideTrajectory::velocity(double t) const {
  // Centred, except at the two ends of the ride.
  const double h = 0.001;
  const double t0 = std::max(0.0, t - h), t1 = std::min(duration(), t + h);
  const Point a = position(t0);
  const Point b = position(t1);
  return {(b.x - a.x) / (t1 - t0), (b.y - a.y) / (t1 - t0)};
}

std::vector<double> RideTrajectory::crossings(double s) const {
  const Point c = centre(s);
  const Point d = tangent(s);
  auto side = [&](double t) {
    const Point p = position(t);
    return (p.x - c.x) * d.x + (p.y - c.y) * d.y;
  };
  std::vector<double> result;
  const double window = 30.0 / lapLength_;
  const double lastProgress = progressAt(duration());
  for (double lap = std::floor(firstProgress_); lap <= lastProgress; lap += 1) {
    const double u = lap + s / lapLength_;
    if (u - window < firstProgress_ || u + window > lastProgress) continue;
    // The ride time at a progress, by bisection on the monotonic table.
    auto timeAt = [&](double target) {
      double lo = 0, hi = duration();
      for (int i = 0; i < 80; ++i) {
        const double mid = 0.5 * (lo + hi);
        (progressAt(mid) < target ? lo : hi) = mid;
      }
      return 0.5 * (lo + hi);
    };
    double lo = timeAt(u - window);
    double hi = timeAt(u + window);
    if (side(lo) >= 0 || side(hi) <= 0) continue;
    for (int i = 0; i < 100; ++i) {
      const double mid = 0.5 * (lo + hi);
      (side(mid) < 0 ? lo : hi) = mid;
    }
    result.push_back(0.5 * (lo + hi));
  }
  return result;
}
