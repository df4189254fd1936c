#pragma once

#include <QObject>
#include <QTime>
#include <functional>

#include "core/Time.h"

// The running-lap clock of the race screen: the time since the last finish
// crossing on the board's clock, capped at nine minutes. Lap and sector
// times come from the GPS crossings, not from here.
class StopWatch : public QObject {
  Q_OBJECT

 public:
  // clock: the time of day (QTime::currentTime on the board).
  explicit StopWatch(std::function<QTime()> clock = &QTime::currentTime);

  void start() { running_ = true; }
  void stop() { running_ = false; }
  // The start instant becomes now; running or not stays as it was.
  void restart() { start_ = clock_(); }
  // 0 when not running; 9:00.000 from nine minutes on. Across midnight it
  // goes on counting; a clock set back by up to 12 hours reads 0 until it
  // passes the start again.
  Time elapsed();

 private:
  std::function<QTime()> clock_;
  bool running_ = false;
  Time elapsed_;
  QTime now_;
  QTime start_;
};
