#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/PseudoTerminal.h"
#include "sim/RideTrajectory.h"

// What the simulated ride does.
struct GpsScenario {
  int rateHz = 10;  // 1, 5 or 10 fixes a second
  int laps = 20;
  // Standard deviation of the position error, metres, for each axis of each fix.
  double noiseMetres = 0;
  unsigned seed = 1;
  // This many fixes without a fix (status V) just before the finish
  // crossing that ends lap gapLap (crossing 0 starts lap 1; -1: no gap).
  int gapLap = -1;
  int gapFixes = 1;
  // A fix lands exactly on the finish-line point as lap lineFixLap ends.
  int lineFixLap = -1;
  // The return straight runs 25 m from the finish line, the other way.
  bool nearPass = false;
  // UTC time of the first fix, ms since 1970; 0: now.
  std::int64_t startUtcMs = 0;
  // The rider stands this long where the ride begins, with a fix, before riding.
  int holdSeconds = 0;
};

// The sentence body ("$GPRMC,..." up to the checksum) with its checksum and end.
std::string nmeaSentence(const std::string& body, const char* end = "\r\n");

// Sets the scenario option of that name from its text: rate, laps, noise,
// seed, gap (N or N:fixes), line-fix (N), near-pass (0 or 1), start (UTC
// hh:mm:ss today), hold (seconds). False, with why, for an unknown name or a
// bad value.
bool setGpsOption(GpsScenario& scenario, const std::string& name, const std::string& value,
                  std::string& error);

// The GPS receiver of a simulated board: a ride of laps around a circuit at
// real coordinates, sent as RMC, GGA and GSA sentences on a pseudo-terminal
// linked at the GPS device path, with the exact time of every finish and
// split crossing of the ride written to a truth file.
class GpsSimulator {
 public:
  struct Epoch {
    std::int64_t utcMs;  // since 1970
    std::string sentences;
  };
  // line 0 is the finish line, 1 to 3 the split lines. crossing: the
  // finish crossing that began the lap (0 for the first). ms: since
  // midnight UTC of the first fix's day, so later days go past 86400000.
  struct Crossing {
    int line;
    int crossing;
    double ms;
  };

  // A line of the circuit in raw units, with its heading as the dashboard
  // measures headings.
  struct Line {
    std::int32_t lat;
    std::int32_t lon;
    int heading;
  };
  static constexpr const char* kCircuitName = "Pista Simulata";

  explicit GpsSimulator(const GpsScenario& scenario);

  // 0 the finish line, 1 to 3 the split lines.
  Line line(int n) const;
  const std::vector<Epoch>& epochs() const { return epochs_; }
  const std::vector<Crossing>& truth() const { return truth_; }

  // "<line> <crossing> <ms>" lines, line being finish, split1..split3.
  void writeTruth(const std::string& path) const;
  // The circuits file of the simulated board, as a factory file would
  // hold it: the circuit with 19 circuits without lines beside it (the
  // dashboard takes a file of 20). Written by the simulator itself, so that
  // boardsim needs none of the dashboard's objects.
  std::string circuitsFileText() const;
  // Writes it unless a circuits file is there.
  void writeCircuitsFile(const std::string& path) const;

  // Links a pseudo-terminal at the device path.
  bool open(const std::string& devicePath);
  // Sends the epochs: pace 1 in real time, then the rider stands still
  // until stop; pace 0 as fast as the reader takes them, then returns.
  // Answers the number of epochs sent.
  std::size_t play(double pace, const std::atomic<bool>& stop);
  void close() { terminal_.close(); }

 private:
  struct Raw {
    std::int32_t lat;
    std::int32_t lon;
  };
  Raw toRaw(const RideTrajectory::Point& p) const;
  Line lineAt(double s) const;
  std::string fixSentences(std::int64_t utcMs, const Raw* position, double knots, double course) const;

  GpsScenario scenario_;
  RideTrajectory ride_;
  double metresPerLatUnit_;
  double metresPerLonUnit_;
  double phase_ = 0;  // ride time of the first fix, seconds
  std::int64_t startUtcMs_;
  std::vector<Epoch> epochs_;
  std::vector<Crossing> truth_;
  PseudoTerminal terminal_;
};
