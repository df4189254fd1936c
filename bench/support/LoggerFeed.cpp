/*
 * Plays a recording into a data logger through queued calls, from a feeding thread paced by the
 * wall clock. The constructor writes the settings first, then queues initialisation, track and
 * session, which the logger's thread runs in that order. run() holds sensor packets back in a
 * local queue while the CAN records go out at once. The destructor joins the feed before it closes
 * the logger, so no feed call can be posted behind the close.
 */
#include "bench/support/LoggerFeed.h"

#include <QMetaObject>
#include <chrono>
#include <deque>
#include <vector>

#include "acquisition/DataLogger.h"
#include "bench/support/Measure.h"
#include "can/CanSettings.h"
#include "core/AcquisitionSettings.h"

namespace {

constexpr std::int64_t kPeriodMs = 100;
// The seventh packet pushes out the first: one of time t, queued at t + 100, leaves at t + 700.
constexpr std::size_t kControllerQueue = 6;

std::int64_t nowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

SensorDataPacket LoggerFeed::packet(std::uint32_t t) {
  SensorDataPacket p;
  // t grows by 100 between packets and 100 % 7 is 2, so the last term differs from one packet to
  // the next.
  for (int s = 0; s < SensorDataPacket::NUMERO_CAMPIONI; ++s)
    for (int w = 0; w < SensorSample::NUMERO_PAROLE; ++w)
      p.campioni[s].parole[w] = static_cast<std::uint32_t>(100 * w + s + t % 7);
  p.campioni[0].parole[SensorSample::MOTORE] = 6452;
  p.tempo = static_cast<std::int32_t>(t);
  return p;
}

LoggerFeed::LoggerFeed(int lastChannel, const QString& track) : lastChannel_(lastChannel) {
  for (int c = 8; c < CanSettings::kNumeroCanali; ++c) {
    canSettings.setTipoCanale(c, c <= lastChannel ? 9 : 0);
    // Channel 8 gets 1, channel 11 gets 4, and channel 12 starts again at 1.
    canSettings.setFrequenza(c, 1 + c % 4);
  }
  acquisitionSettings.setAcquisitionFrequency(100);
  loggerThread_.start();
  logger_ = new DataLogger;
  logger_->moveToThread(&loggerThread_);
  QObject::connect(&loggerThread_, &QThread::finished, logger_, &QObject::deleteLater);
  QMetaObject::invokeMethod(logger_, "inizializzaDatalogger", Qt::QueuedConnection);
  QMetaObject::invokeMethod(logger_, "setTrack", Qt::QueuedConnection, Q_ARG(QString, track));
  QMetaObject::invokeMethod(logger_, "startSession", Qt::QueuedConnection);
}

LoggerFeed::~LoggerFeed() {
  stop();
  // Blocking, so the close runs after the calls already queued and before quit() ends the event
  // loop that has to run it. It would deadlock if called from the logger's own thread.
  QMetaObject::invokeMethod(logger_, "chiudiDatalogger", Qt::BlockingQueuedConnection);
  loggerThread_.quit();
  loggerThread_.wait();
}

void LoggerFeed::start() {
  thread_ = std::thread([this] { run(); });
}

void LoggerFeed::stop() {
  {
    // Set under the mutex, so that run() cannot miss it between testing the flag and going to
    // sleep. Nothing resets it: a feed started again after stop() ends at once.
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

double LoggerFeed::loggerCpuSeconds() {
  double seconds = 0;
  // The clock read is that of the thread running the lambda, hence the call into the logger's
  // thread; blocking keeps the captured local alive.
  QMetaObject::invokeMethod(
      logger_, [&seconds] { seconds = Measure::threadCpuSeconds(); }, Qt::BlockingQueuedConnection);
  return seconds;
}

void LoggerFeed::run() {
  std::deque<SensorDataPacket> queue;
  // The first mark lies strictly after now: 1234 gives 1300, and 1300 gives 1400. Later marks are
  // counted from it, not from the time of waking, so delays do not add up.
  for (std::int64_t next = (nowMs() / kPeriodMs + 1) * kPeriodMs;; next += kPeriodMs) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      const std::chrono::system_clock::time_point at{std::chrono::milliseconds(next)};
      // True only when stopping; reaching the mark gives false and the body runs.
      if (wake_.wait_until(lock, at, [this] { return stop_; })) break;
    }
    const auto t = static_cast<std::uint32_t>(next - kPeriodMs);
    std::vector<DatiTempoT*>* records = nullptr;
    if (lastChannel_ >= 8) {
      records = new std::vector<DatiTempoT*>;
      for (std::uint32_t m = t + 1; m <= t + kPeriodMs; ++m) {
        auto* record = new DatiTempoT(m);
        for (int c = 8; c <= lastChannel_; ++c) record->inserisci(c, static_cast<int>(1000 + c + m % 97));
        records->push_back(record);
      }
    }
    queue.push_back(packet(t));
    if (queue.size() > kControllerQueue) {
      // The new CAN records travel with the oldest packet in one call; records is null when no CAN
      // channel is logged. The list is not touched here once posted.
      QMetaObject::invokeMethod(logger_, "aggiungiDati", Qt::QueuedConnection,
                                Q_ARG(std::vector<DatiTempoT*>*, records),
                                Q_ARG(SensorDataPacket, queue.front()));
      queue.pop_front();
    } else if (records != nullptr) {
      QMetaObject::invokeMethod(logger_, "aggiungiDatiCan", Qt::QueuedConnection,
                                Q_ARG(std::vector<DatiTempoT*>*, records));
    }
    const GPS_RMC rmc("$GPRMC,130307.000,A,4351.2087,N,01115.6842,E,30.0,87.5,050621,,,A*6C\r\n",
                      t + kPeriodMs);
    QMetaObject::invokeMethod(logger_, "logRMC", Qt::QueuedConnection, Q_ARG(GPS_RMC, rmc),
                              Q_ARG(Time, Time()), Q_ARG(float, 200.0f));
    ++packets_;
  }
  // Read by the feeding thread itself as it ends, so the figure stays 0 until then.
  feedCpu_ = Measure::threadCpuSeconds();
}
