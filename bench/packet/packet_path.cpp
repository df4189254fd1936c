// The packet path whole, as the dashboard runs it for every packet (one
// every 100 ms on the board): the read of the board's buffer (twelve block
// transfers), decoding and smoothing, the conversions of every sample for
// the display, the model values, and the logger's lines of the packet.
// The board is simulated in-process on its socket node; the socket round
// trips stand for the i2c-dev transfers and are not the board's cost, so the
// same transfers are measured alone and reported apart. Figures are CPU time
// of the reading thread, as a share of the 100 ms period.
//   packet_path [--packets N]   (default 3000)
#include <QCoreApplication>
#include <QDir>
#include <cstdio>

#include "acquisition/DataLogger.h"
#include "acquisition/I2C.h"
#include "bench/support/Measure.h"
#include "bench/support/PacketConversions.h"
#include "bench/support/RideBuffer.h"
#include "core/Paths.h"
#include "platform/I2cBus.h"
#include "platform/RootFolder.h"
#include "sim/SimulatedBoard.h"

namespace {

constexpr double kPeriodUs = 100000;

struct Cost {
  double cpuUs = 0;
  double wallUs = 0;
};

// Mean cost of one call of step over n calls, each after prepare (not timed).
template <typename P, typename S>
Cost measure(int n, P prepare, S step) {
  Cost total;
  for (int i = 0; i < n; ++i) {
    prepare();
    const double cpu = Measure::threadCpuSeconds();
    const double wall = Measure::wallSeconds();
    step(i);
    total.cpuUs += 1e6 * (Measure::threadCpuSeconds() - cpu);
    total.wallUs += 1e6 * (Measure::wallSeconds() - wall);
  }
  return {total.cpuUs / n, total.wallUs / n};
}

void print(const char* what, const Cost& cost) {
  std::printf("  %s: %.1f us a packet, %.3f %% of the period (real time %.1f us)\n", what, cost.cpuUs,
              100 * cost.cpuUs / kPeriodUs, cost.wallUs);
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  int packets = 3000;
  if (!Measure::readOptions(argc, argv, {{"--packets", &packets}}, "packet_path [--packets N]")) return 2;

  PacketConversions::configureTrackDayVehicle();
  SimulatedBoard board(RootFolder::prefix(), "");
  if (!board.avvia()) return 1;
  std::uint8_t buffer[BufferScheda::DIMENSIONE];
  rideBuffer(buffer);
  QDir().mkpath(QString::fromStdString(PATH_DATI_DIR.str()));
  DataLogger logger;
  logger.inizializzaDatalogger();
  logger.setTrack(std::string("Banco"));
  logger.startSession();
  I2C link;

  // Each read finds a new buffer, as on the board.
  const auto publish = [&] { board.pubblica(buffer); };
  float sink = 0;
  const auto path = [&](int i) {
    const SensorDataPacket p = link.leggiDati(1000000 + 100 * i, true, true);
    sink += PacketConversions::displayed(p) + PacketConversions::modelValues(p);
    logger.aggiungiDati(nullptr, p);
  };
  const auto transport = [&](int) {
    const int fd = I2cBus::apri("/dev/i2c-2");
    I2cBus::impostaSlave(fd, SimulatedBoard::INDIRIZZO, false);
    std::uint8_t block[I2cBus::BLOCCO];
    for (int b = 0; b < BufferScheda::DIMENSIONE / I2cBus::BLOCCO; ++b)
      if (I2cBus::trasferisci(fd, true, static_cast<std::uint8_t>(b), block) != I2cBus::BLOCCO) sink = -1;
    I2cBus::chiudi(fd);
  };
  measure(packets / 10 + 1, publish, path);  // warm-up
  const Cost whole = measure(packets, publish, path);
  const Cost bus = measure(packets, publish, transport);
  logger.chiudiDatalogger();
  if (sink < 0) {
    std::fputs("a transfer failed\n", stderr);
    return 1;
  }
  std::printf(
      "packet path, %d packets (one every 100 ms on the board), board simulated in-process on its "
      "socket: CPU time of the reading thread a packet, as a share of the period\n",
      packets);
  print("whole path (read, decoding, smoothing, conversions, model values, logger lines)", whole);
  print("simulated bus transport alone (12 block reads on the socket)", bus);
  print("the path without the simulated transport", {whole.cpuUs - bus.cpuUs, whole.wallUs - bus.wallUs});
  return 0;
}
