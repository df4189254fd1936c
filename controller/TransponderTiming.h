#pragma once

#include <QString>
#include <functional>

class LapTiming;

// Laps timed by a lap-timing transponder: the board's events, as the
// "$X2T_" lines the packet handling makes of them, feed lap timing in place
// of the GPS crossings while the vehicle's transponder option is on (the GPS
// then looks for no line). Transponder types 2 and 4 time laps on the
// finish lines, 3 and 5 on the lap lines; every type takes the split lines
// while a lap runs. Each line goes to the session file first, whatever
// becomes of it; a value that is no time of day (a day or more) times
// nothing. GUI thread only.
class TransponderTiming {
 public:
  struct Azioni {
    std::function<bool()> avvioInCorso = [] { return false; };
    std::function<void(const QString&)> logString = [](const QString&) {};
  };

  TransponderTiming(LapTiming& giri, Azioni azioni);

  // One "$X2T_SPLIT1".."$X2T_SPLIT3", "$X2T_FINISH" or "$X2T_LAP" line
  // with its value after the comma.
  void handleX2Signal(const QString& s);
  // A finish event at a time of day in hundredths.
  void doTimingX2(unsigned valore);
  // A split event of split n (1..3).
  void doTimingSplitX2(unsigned valore, int n);

 private:
  LapTiming& giri_;
  Azioni azioni_;
};
