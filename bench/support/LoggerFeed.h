#pragma once

#include <QString>
#include <QThread>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "core/SensorDataPacket.h"

class DataLogger;

// A recording at 100 Hz in real time, as the dashboard makes it: the CAN
// channels 8 to lastChannel logged (none below 8) at the four rates in turn,
// a data logger in a thread of its own with its event loop (its 2 s sync
// timer), a session opened, and the acquisition played into it through
// queued calls as the controller makes them: every 100 ms, on the wall
// clock's 100 ms marks, a sensor packet stamped like the board's, the CAN
// records of its hundred milliseconds (every channel, every millisecond) and
// a GPS fix. Packets wait in the controller's six-packet queue, so the logger
// receives each 600 ms after its CAN records.
class LoggerFeed {
 public:
  LoggerFeed(int lastChannel, const QString& track);
  // Stops the feed, closes the recording and ends the logger's thread.
  ~LoggerFeed();
  LoggerFeed(const LoggerFeed&) = delete;
  LoggerFeed& operator=(const LoggerFeed&) = delete;

  void start();
  // Stops and joins the feeding thread.
  void stop();
  std::int64_t packets() const { return packets_.load(); }
  // The sensor packet of time t the feed sends: every word changing.
  static SensorDataPacket packet(std::uint32_t t);
  // CPU seconds the logger's thread has used so far.
  double loggerCpuSeconds();
  // CPU seconds the feeding thread has used (the controller's and the CAN
  // manager's share, not the logger's); read after stop().
  double feedCpuSeconds() const { return feedCpu_.load(); }

 private:
  void run();

  const int lastChannel_;
  QThread loggerThread_;
  DataLogger* logger_;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  std::atomic<std::int64_t> packets_{0};
  std::atomic<double> feedCpu_{0};
};
