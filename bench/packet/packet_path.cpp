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

// CPU and real time, microseconds, summed over the packets.
struct Cost {
  double cpuUs = 0;
  double wallUs = 0;
};

// Runs step and adds what it took to cost.
template <typename S>
void timed(Cost& cost, S step) {
  const double cpu = Measure::threadCpuSeconds();
  const double wall = Measure::wallSeconds();
  step();
  cost.cpuUs += 1e6 * (Measure::threadCpuSeconds() - cpu);
  cost.wallUs += 1e6 * (Measure::wallSeconds() - wall);
}

void print(const char* what, const Cost& cost, int packets) {
  const double cpu = cost.cpuUs / packets;
  std::printf("  %s: %.1f us a packet, %.3f %% of the period (real time %.1f us)\n", what, cpu,
              100 * cpu / kPeriodUs, cost.wallUs / packets);
}

Cost operator+(const Cost& a, const Cost& b) { return {a.cpuUs + b.cpuUs, a.wallUs + b.wallUs}; }
Cost operator-(const Cost& a, const Cost& b) { return {a.cpuUs - b.cpuUs, a.wallUs - b.wallUs}; }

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

  // Each read finds a new buffer, as on the board. The transfers alone run
  // between two packets, so that both see the machine in the same state.
  float sink = 0;
  Cost read, rest, bus;
  const auto packet = [&](int i, bool counted) {
    Cost r, o, b;
    SensorDataPacket p;
    board.pubblica(buffer);
    timed(r, [&] { p = link.leggiDati(1000000 + 100 * i, true, true); });
    timed(o, [&] {
      sink += PacketConversions::displayed(p) + PacketConversions::modelValues(p);
      logger.aggiungiDati(nullptr, p);
    });
    board.pubblica(buffer);
    timed(b, [&] {
      const int fd = I2cBus::apri("/dev/i2c-2");
      I2cBus::impostaSlave(fd, SimulatedBoard::INDIRIZZO, false);
      std::uint8_t block[I2cBus::BLOCCO];
      for (int k = 0; k < BufferScheda::DIMENSIONE / I2cBus::BLOCCO; ++k)
        if (I2cBus::trasferisci(fd, true, static_cast<std::uint8_t>(k), block) != I2cBus::BLOCCO) sink = -1;
      I2cBus::chiudi(fd);
    });
    if (!counted) return;
    read = read + r;
    rest = rest + o;
    bus = bus + b;
  };
  for (int i = 0; i < packets / 10 + 1; ++i) packet(i, false);  // warm-up
  for (int i = 0; i < packets; ++i) packet(i, true);
  logger.chiudiDatalogger();
  if (sink < 0) {
    std::fputs("a transfer failed\n", stderr);
    return 1;
  }
  std::printf(
      "packet path, %d packets (one every 100 ms on the board), board simulated in-process on its "
      "socket: CPU time of the reading thread a packet, as a share of the period\n",
      packets);
  print("whole path (read, decoding, smoothing, conversions, model values, logger lines)", read + rest,
        packets);
  print("simulated bus transport (the read's 12 block transfers, timed alone)", bus, packets);
  print("the path without the simulated transport", read + rest - bus, packets);
  print("  of which conversions, model values and logger lines", rest, packets);
  print("  and the read's decoding and smoothing (the read less the transfers)", read - bus, packets);
  return 0;
}
