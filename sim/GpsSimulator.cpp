/*
 * Works out a whole simulated ride in advance and then plays it as a GPS receiver. The constructor
 * samples the trajectory at the fix rate into epochs, each a time with its GGA, GSA and RMC
 * sentences, and takes the exact line crossings from the same trajectory, so that what a reader
 * measures can be compared with the truth. play sends the stored epochs over the pseudo-terminal,
 * which open must have linked first, and at a real pace goes on with standing fixes. The truth
 * file and the circuits file come from the same ride and the same conversion to raw units.
 */
#include "sim/GpsSimulator.h"

#include <QDateTime>
#include <QStringList>
#include <QThread>
#include <QTime>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>

#include "gps/LineCrossing.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr std::int64_t kDayMs = 86400000;
// The finish-line point: 46 deg 04.2100' N, 13 deg 14.6200' E, in raw units.
constexpr std::int32_t kFinishLat = 46 * 600000 + 4 * 10000 + 2100;
// A raw unit is a ten-thousandth of a minute, so a degree has 600000 of them: this longitude is
// 7800000 + 140000 + 6200 = 7946200.
constexpr std::int32_t kFinishLon = 13 * 600000 + 14 * 10000 + 6200;

// The simulator has no global settings objects, so it reads its clocks itself.
std::int64_t wallClockMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::int64_t steadyClockMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Degrees and minutes run together, then the hemisphere letter: 27642100 with 2 degree digits
// gives 46, 2764 % 60 = 4 and 2100, so "4604.2100,N". The width is a minimum that pads with zeros,
// and a raw value of 0 takes the negative letter.
std::string coordinate(std::int32_t raw, int degreeDigits, char positive, char negative) {
  const std::uint32_t m = static_cast<std::uint32_t>(raw < 0 ? -raw : raw);
  char text[32];
  std::snprintf(text, sizeof text, "%0*u%02u.%04u,%c", degreeDigits, m / 600000, m / 10000 % 60, m % 10000,
                raw > 0 ? positive : negative);
  return text;
}

}  // namespace

std::string nmeaSentence(const std::string& body, const char* end) {
  // The checksum is the XOR of the characters between the "$" and the "*", so the loop begins at
  // 1.
  unsigned char sum = 0;
  for (std::size_t i = 1; i < body.size(); ++i) sum ^= static_cast<unsigned char>(body[i]);
  char checksum[8];
  std::snprintf(checksum, sizeof checksum, "*%02X", sum);
  return body + checksum + end;
}

// Each branch stores the value before its range check, so after a false answer the scenario may
// hold the refused value and must not be used for a ride.
bool setGpsOption(GpsScenario& scenario, const std::string& name, const std::string& value,
                  std::string& error) {
  const QString text = QString::fromStdString(value);
  bool ok = false;
  if (name == "rate") {
    scenario.rateHz = text.toInt(&ok);
    ok = ok && (scenario.rateHz == 1 || scenario.rateHz == 5 || scenario.rateHz == 10);
  } else if (name == "laps") {
    scenario.laps = text.toInt(&ok);
    ok = ok && scenario.laps >= 1;
  } else if (name == "noise") {
    scenario.noiseMetres = text.toDouble(&ok);
    ok = ok && scenario.noiseMetres >= 0;
  } else if (name == "seed") {
    scenario.seed = text.toUInt(&ok);
  } else if (name == "gap") {
    // "3:5" voids 5 fixes before crossing 3, while "3" alone keeps the gapFixes already set.
    // Splitting an empty text still yields one part, so parts[0] exists and merely fails to
    // convert.
    const QStringList parts = text.split(':');
    scenario.gapLap = parts[0].toInt(&ok);
    if (ok && parts.size() == 2) scenario.gapFixes = parts[1].toInt(&ok);
    ok = ok && parts.size() <= 2 && scenario.gapLap >= 0 && scenario.gapFixes >= 1;
  } else if (name == "line-fix") {
    scenario.lineFixLap = text.toInt(&ok);
    ok = ok && scenario.lineFixLap >= 0;
  } else if (name == "near-pass") {
    ok = value == "0" || value == "1";
    scenario.nearPass = value == "1";
  } else if (name == "hold") {
    scenario.holdSeconds = text.toInt(&ok);
    ok = ok && scenario.holdSeconds >= 0;
  } else if (name == "start") {
    const QTime time = QTime::fromString(text, "hh:mm:ss");
    ok = time.isValid();
    scenario.startUtcMs =
        QDateTime(QDateTime::currentDateTimeUtc().date(), time, Qt::UTC).toMSecsSinceEpoch();
  } else {
    error = "no GPS option " + name;
    return false;
  }
  if (!ok) error = "bad value for the GPS option " + name + ": " + value;
  return ok;
}

GpsSimulator::GpsSimulator(const GpsScenario& scenario)
    : scenario_(scenario), ride_(scenario.laps, scenario.nearPass, scenario.lineFixLap) {
  // A flat frame about the finish line: metres per raw unit there.
  const double phi = kFinishLat / 600000.0 * kPi / 180.0;
  // The usual series for the length of a degree at a latitude. Here a raw unit comes to about
  // 0.185 m northward and 0.129 m eastward.
  const double perDegreeLat = 111132.92 - 559.82 * std::cos(2 * phi) + 1.175 * std::cos(4 * phi);
  const double perDegreeLon =
      111412.84 * std::cos(phi) - 93.5 * std::cos(3 * phi) + 0.118 * std::cos(5 * phi);
  metresPerLatUnit_ = perDegreeLat / 600000.0;
  metresPerLonUnit_ = perDegreeLon / 600000.0;

  // A rate below 1 counts as 1, which keeps both divisions defined. The rates 1, 5 and 10 divide
  // 1000, so step and stepMs are the same length and ride time and UTC stay together.
  const double step = 1.0 / std::max(1, scenario.rateHz);
  const std::int64_t stepMs = 1000 / std::max(1, scenario.rateHz);
  std::int64_t start = scenario.startUtcMs != 0 ? scenario.startUtcMs : wallClockMs();
  // Rounded down to a whole step, so that at 10 Hz the fixes carry times in even tenths of a
  // second.
  startUtcMs_ = start - start % stepMs;

  const std::vector<double> finishes = ride_.crossings(0);
  if (scenario.lineFixLap >= 0 && scenario.lineFixLap < static_cast<int>(finishes.size())) {
    const double t = finishes[scenario.lineFixLap];
    // Shifts the sampling by less than one step so that a fix falls on the crossing: with t =
    // 83.47 and a step of 0.1 the phase is 0.07, and fix 834 is taken at 0.07 + 83.4 = 83.47.
    phase_ = t - std::floor(t / step) * step;
  }
  const std::int64_t holdMs = std::int64_t{scenario.holdSeconds} * 1000 / stepMs * stepMs;
  const std::int64_t rideStartMs = startUtcMs_ + holdMs;
  const std::int64_t midnight = startUtcMs_ - (startUtcMs_ % kDayMs);
  // The first riding fix has ride time phase_ and UTC rideStartMs, so the phase is taken off here
  // to put the crossings on the same clock as the fixes.
  const auto toMs = [&](double rideTime) { return (rideStartMs - midnight) + (rideTime - phase_) * 1000.0; };
  for (int line = 0; line <= 3; ++line) {
    const std::vector<double> times = ride_.crossings(line == 0 ? 0 : ride_.splitDistance(line));
    for (std::size_t i = 0; i < times.size(); ++i) {
      // A split crossing belongs to the lap begun by the last finish crossing.
      int crossing = static_cast<int>(i);
      // Counts the finish crossings before this one, less one. With finishes at 10, 90 and 170 s,
      // a split at 120 s gets crossing 1, and a split at 5 s, before any lap began, is left out.
      if (line > 0) {
        crossing = -1;
        for (double f : finishes)
          if (f < times[i]) ++crossing;
        if (crossing < 0) continue;
      }
      truth_.push_back({line, crossing, toMs(times[i])});
    }
  }

  // The fixed seed makes a noisy ride repeatable. The distribution needs a deviation above zero,
  // hence the 1.0 that stands in when there is no noise and nothing is drawn.
  std::mt19937 random(scenario.seed);
  std::normal_distribution<double> noise(0.0, scenario.noiseMetres > 0 ? scenario.noiseMetres : 1.0);
  std::int64_t voidFrom = -1, voidTo = -1;
  if (scenario.gapLap >= 0 && scenario.gapLap < static_cast<int>(finishes.size())) {
    // The last fix at or before the crossing: with the crossing at 83.47 s, phase 0 and a step of
    // 0.1 it is fix 834, and a gap of 5 voids fixes 830 to 834. Without a gap both bounds stay -1,
    // which no n reaches.
    const std::int64_t last =
        static_cast<std::int64_t>(std::floor((finishes[scenario.gapLap] - phase_) / step));
    voidFrom = last - scenario.gapFixes + 1;
    voidTo = last;
  }
  // Rounded, not floored: the phase makes this quotient a whole number but for floating-point
  // error, and 833.9999 must still give 834. That fix gets no noise, so it stays on the line.
  const std::int64_t lineFix =
      scenario.lineFixLap >= 0 && scenario.lineFixLap < static_cast<int>(finishes.size())
          ? static_cast<std::int64_t>(std::llround((finishes[scenario.lineFixLap] - phase_) / step))
          : -1;
  const Raw standing = toRaw(ride_.position(phase_));
  // The hold repeats the first riding position at zero speed, one epoch a step, up to but not
  // including rideStartMs, where fix 0 follows.
  for (std::int64_t utc = startUtcMs_; utc < rideStartMs; utc += stepMs)
    epochs_.push_back({utc, fixSentences(utc, &standing, 0, 0)});
  for (std::int64_t n = 0;; ++n) {
    // Computed from n instead of added up, so rounding errors do not grow over a long ride.
    const double t = phase_ + n * step;
    if (t > ride_.duration()) break;
    const std::int64_t utc = rideStartMs + n * stepMs;
    if (n >= voidFrom && n <= voidTo) {
      epochs_.push_back({utc, fixSentences(utc, nullptr, 0, 0)});
      continue;
    }
    RideTrajectory::Point p = ride_.position(t);
    if (scenario.noiseMetres > 0 && n != lineFix) {
      p.x += noise(random);
      p.y += noise(random);
    }
    // Speed and course come from the trajectory itself, so position noise does not disturb them.
    const RideTrajectory::Point v = ride_.velocity(t);
    const double knots = std::hypot(v.x, v.y) * 3600.0 / 1852.0;
    // x points east and y north, so atan2(x, y) counts clockwise from north; due west gives -90,
    // which becomes 270.
    double course = std::atan2(v.x, v.y) * 180.0 / kPi;
    if (course < 0) course += 360.0;
    const Raw raw = toRaw(p);
    epochs_.push_back({utc, fixSentences(utc, &raw, knots, course)});
  }
}

GpsSimulator::Raw GpsSimulator::toRaw(const RideTrajectory::Point& p) const {
  return {static_cast<std::int32_t>(std::llround(kFinishLat + p.y / metresPerLatUnit_)),
          static_cast<std::int32_t>(std::llround(kFinishLon + p.x / metresPerLonUnit_))};
}

// The heading is taken towards a point 5 m further along the centre line, far enough apart that
// rounding both points to raw units turns it little.
GpsSimulator::Line GpsSimulator::lineAt(double s) const {
  const Raw here = toRaw(ride_.centre(s));
  const Raw ahead = toRaw(ride_.centre(s + 5.0));
  return {here.lat, here.lon, headingBetween(here.lon, here.lat, ahead.lon, ahead.lat)};
}

GpsSimulator::Line GpsSimulator::line(int n) const { return lineAt(n == 0 ? 0 : ride_.splitDistance(n)); }

std::string GpsSimulator::fixSentences(std::int64_t utcMs, const Raw* position, double knots,
                                       double course) const {
  // 45296789 ms into the day becomes "123456.789". The date below comes from the same instant, so
  // both roll over together at midnight.
  const std::int64_t ofDay = utcMs % kDayMs;
  char time[16];
  std::snprintf(time, sizeof time, "%02d%02d%02d.%03d", static_cast<int>(ofDay / 3600000),
                static_cast<int>(ofDay / 60000 % 60), static_cast<int>(ofDay / 1000 % 60),
                static_cast<int>(ofDay % 1000));
  const QDate day = QDateTime::fromMSecsSinceEpoch(utcMs, Qt::UTC).date();
  char date[8];
  std::snprintf(date, sizeof date, "%02d%02d%02d", day.day(), day.month(), day.year() % 100);
  // Without a position the epoch keeps its three sentences, time and date, but reports quality 0,
  // no satellites and status V.
  if (position == nullptr) {
    return nmeaSentence(std::string("$GPGGA,") + time + ",,,,,0,00,99.9,,M,,M,,") +
           nmeaSentence("$GPGSA,A,1,,,,,,,,,,,,,99.9,99.9,99.9") +
           nmeaSentence(std::string("$GPRMC,") + time + ",V,,,,,,," + date + ",,,N");
  }
  const std::string lat = coordinate(position->lat, 2, 'N', 'S');
  const std::string lon = coordinate(position->lon, 3, 'E', 'W');
  char motion[32];
  std::snprintf(motion, sizeof motion, "%.2f,%.1f", knots, course);
  return nmeaSentence(std::string("$GPGGA,") + time + "," + lat + "," + lon + ",1,08,0.9,123.4,M,47.0,M,,") +
         nmeaSentence("$GPGSA,A,3,04,05,09,12,17,20,24,28,,,,,1.6,0.9,1.3") +
         nmeaSentence(std::string("$GPRMC,") + time + ",A," + lat + "," + lon + "," + motion + "," + date +
                      ",,,A");
}

void GpsSimulator::writeTruth(const std::string& path) const {
  std::ofstream out(path, std::ios::trunc);
  out << "# line crossing ms: exact crossings of the simulated ride, ms since midnight UTC of its first "
         "day\n";
  static const char* const kLines[] = {"finish", "split1", "split2", "split3"};
  char text[64];
  // The crossings stand grouped by line, the finish first, and not in order of time. c.line
  // indexes kLines, so it must stay within 0 to 3.
  for (const Crossing& c : truth_) {
    std::snprintf(text, sizeof text, "%s %d %.3f\n", kLines[c.line], c.crossing, c.ms);
    out << text;
  }
}

std::string GpsSimulator::circuitsFileText() const {
  const std::string unset = "0000.0000,S;00000.0000,E;000;";
  const auto lineText = [](const Line& l) {
    char heading[8];
    std::snprintf(heading, sizeof heading, "%03d", l.heading);
    return coordinate(l.lat, 2, 'N', 'S') + ";" + coordinate(l.lon, 2, 'E', 'W') + ";" + heading + ";";
  };
  const std::string noTime = "59:59.000;";
  // Field order matters here: finish, split 1 and split 2 come before this block of times, split 3
  // after it, followed by two more times.
  std::string times = noTime + noTime + "0;";
  for (int i = 0; i < 6; ++i) times += noTime;
  std::string text = kCircuitName + (";" + lineText(line(0)) + lineText(line(1)) + lineText(line(2)) + times +
                                     lineText(line(3)) + noTime + noTime + "\n");
  char name[16];
  for (int i = 1; i <= 19; ++i) {
    std::snprintf(name, sizeof name, "Vuoto %02d;", i);
    text += name + unset + unset + unset + times + unset + noTime + noTime + "\n";
  }
  return text + "\nMappe:\n\n\n\nSessions:\n\n\nPredictiveBest:\n\n\nPredictiveDay:\n\n";
}

void GpsSimulator::writeCircuitsFile(const std::string& path) const {
  // A file that can be read is left as it is, so circuits already saved there survive.
  if (std::ifstream(path).good()) return;
  std::ofstream(path, std::ios::binary) << circuitsFileText();
}

bool GpsSimulator::open(const std::string& devicePath) { return terminal_.open(devicePath); }

std::size_t GpsSimulator::play(double pace, const std::atomic<bool>& stop) {
  // Paced on a clock nobody sets: a set of the system clock (the dashboard's
  // date from the GPS, or the machine's) must not stall or rush the ride.
  const std::int64_t start = steadyClockMs();
  std::size_t sent = 0;
  // One sleep an epoch: a stop is seen at the next epoch at the latest.
  const auto waitUntil = [&](double ms) {
    // Measured from the start of play, so a late epoch shortens the following waits and the delay
    // does not add up.
    const std::int64_t left = static_cast<std::int64_t>(start + ms) - steadyClockMs();
    if (left > 0 && !stop) QThread::msleep(static_cast<unsigned long>(left));
  };
  const auto send = [&](const std::string& text) {
    // In real time the receiver talks whether or not anyone listens: with
    // the line closed its fixes are lost, as on a serial port nobody has
    // open, so the first reader gets fixes from then on; a full terminal
    // drops the epoch. Unpaced, the reader sets the pace.
    if (pace > 0) {
      if (!terminal_.hasReader()) {
        terminal_.discardUnread();
        return false;
      }
      return terminal_.write(text.data(), text.size(), 0);
    }
    // Unpaced, a write that fails is tried again until it succeeds or stop is set, so no epoch is
    // skipped.
    while (!stop)
      if (terminal_.write(text.data(), text.size(), 200)) return true;
    return false;
  };
  for (const Epoch& epoch : epochs_) {
    if (stop) return sent;
    // pace divides ride time: at 2, the epoch one second into the ride goes out after 500 ms.
    if (pace > 0) waitUntil((epoch.utcMs - startUtcMs_) / pace);
    if (send(epoch.sentences)) ++sent;
    ++played_;
  }
  if (pace <= 0 || epochs_.empty()) return sent;
  // The ride is over: the rider stands where it ended.
  const Raw position = toRaw(ride_.position(ride_.duration()));
  const std::int64_t stepMs = 1000 / std::max(1, scenario_.rateHz);
  // Times go on one step after the last epoch, so the reader sees no jump between riding and
  // standing.
  for (std::int64_t utc = epochs_.back().utcMs + stepMs; !stop; utc += stepMs) {
    waitUntil((utc - startUtcMs_) / pace);
    if (!stop && send(fixSentences(utc, &position, 0, 0))) ++sent;
    ++played_;
  }
  return sent;
}
