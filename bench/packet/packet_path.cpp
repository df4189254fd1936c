// The packet path whole, as the dashboard runs it for every packet (one
// every 100 ms on the board): the acquisition thread, on its own 50 ms
// schedule, reads the board's buffer (twelve block transfers), decodes and
// smooths it and emits the packet; the packet crosses to the main thread by
// a queued connection, as to the controller, where the conversions of every
// sample for the display, the model values and the logger's lines of the
// packet run. The board is simulated in-process on its socket node and
// makes a new buffer of its built-in ride every 100 ms, as boardsim does.
// The socket round trips stand for the i2c-dev transfers and are not the
// board's cost, so the same transfers are measured alone, between packets,
// and reported apart. Figures are CPU time of each thread a packet, as a
// share of the 100 ms period, and the delivery delay of the connection.
//   packet_path [--packets N]   (default 600: a minute)
#include <QCoreApplication>
#include <QDir>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <vector>

#include "acquisition/DataAcquisitionThread.h"
#include "acquisition/DataLogger.h"
#include "acquisition/I2C.h"
#include "bench/support/Measure.h"
#include "bench/support/PacketConversions.h"
#include "core/Paths.h"
#include "platform/I2cBus.h"
#include "platform/RootFolder.h"
#include "sim/Ride.h"
#include "sim/SimulatedBoard.h"

namespace {

constexpr double kPeriodUs = 100000;

void print(const char* what, double us, int packets) {
  const double a = us / packets;
  std::printf("  %s: %.1f us a packet, %.3f %% of the period\n", what, a, 100 * a / kPeriodUs);
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  int packets = 600;
  if (!Measure::readOptions(argc, argv, {{"--packets", &packets}}, "packet_path [--packets N]")) return 2;
  const int warmUp = packets / 10 + 1;

  PacketConversions::configureTrackDayVehicle();
  SimulatedBoard board(RootFolder::prefix(), "");
  const Ride ride;
  board.setRide(&ride);
  if (!board.avvia()) return 1;
  QDir().mkpath(QString::fromStdString(PATH_DATI_DIR.str()));
  DataLogger logger;
  logger.inizializzaDatalogger();
  logger.setTrack(std::string("Banco"));
  logger.startSession();
  I2C link;

  // The reading thread, known at its first packet.
  std::atomic<bool> known{false};
  pthread_t reader{};
  float sink = 0;
  int seen = 0;
  double readerStart = 0, rest = 0, bus = 0;
  std::vector<double> delayUs;
  // When the reading thread emitted the last packet, in ns of the steady clock.
  std::atomic<std::int64_t> emitted{0};
  const auto steadyNs = [] {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  };
  DataAcquisitionThread acquisition(&link);
  QObject::connect(
      &acquisition, &DataAcquisitionThread::dataReady, &acquisition,
      [&](SensorDataPacket) {
        if (!known.exchange(true)) reader = pthread_self();
        emitted = steadyNs();
      },
      Qt::DirectConnection);
  QObject::connect(&acquisition, &DataAcquisitionThread::dataReady, &app, [&](SensorDataPacket p) {
    const double delay = double(steadyNs() - emitted) / 1000.0;
    ++seen;
    if (seen == warmUp) readerStart = Measure::threadCpuSeconds(reader);
    const bool counted = seen > warmUp;
    const double cpu = Measure::threadCpuSeconds();
    sink += PacketConversions::displayed(p) + PacketConversions::modelValues(p);
    logger.aggiungiDati(nullptr, p);
    if (counted) {
      rest += Measure::threadCpuSeconds() - cpu;
      delayUs.push_back(delay);
    }
    if (seen == warmUp + packets) app.quit();
    if (!counted) return;
    // The transfers alone, half way to the next packet, on a buffer of
    // their own so that the reading thread still finds a new one.
    QTimer::singleShot(50, &app, [&] {
      const double start = Measure::threadCpuSeconds();
      const int fd = I2cBus::apri("/dev/i2c-2");
      I2cBus::impostaSlave(fd, SimulatedBoard::INDIRIZZO, false);
      std::uint8_t block[I2cBus::BLOCCO];
      for (int k = 1; k < BufferScheda::DIMENSIONE / I2cBus::BLOCCO; ++k)
        if (I2cBus::trasferisci(fd, true, static_cast<std::uint8_t>(k), block) != I2cBus::BLOCCO) sink = -1;
      I2cBus::chiudi(fd);
      // Eleven of the twelve: block 0 would take the board's new-data flag.
      bus += (Measure::threadCpuSeconds() - start) * 12.0 / 11.0;
    });
  });
  app.exec();
  const double readerCpu = Measure::threadCpuSeconds(reader) - readerStart;
  logger.chiudiDatalogger();
  if (sink < 0) {
    std::fputs("a transfer failed\n", stderr);
    return 1;
  }
  std::printf(
      "packet path, %d packets read by the acquisition thread on its schedule from a board that makes a "
      "buffer every 100 ms, simulated in-process on its socket: CPU time of each thread a packet, as a "
      "share of the period\n",
      packets);
  print("acquisition thread (read, decoding, smoothing, the schedule's sleeps)", 1e6 * readerCpu, packets);
  print("  of it the simulated bus transport (the read's 12 block transfers, timed alone)", 1e6 * bus,
        packets);
  print("  the acquisition thread without the simulated transport", 1e6 * (readerCpu - bus), packets);
  print("main thread: conversions, model values and logger lines", 1e6 * rest, packets);
  print("the path without the simulated transport", 1e6 * (readerCpu - bus + rest), packets);
  std::printf("  the queued connection's delivery: median %.0f us, p95 %.0f us\n",
              Measure::quantile(delayUs, 0.5), Measure::quantile(delayUs, 0.95));
  return 0;
}
