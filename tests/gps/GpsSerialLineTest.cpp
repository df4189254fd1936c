/*
 * Runs the GPS thread, or a plain reader, on a pseudo terminal at the GPS device path. Records
 * arrive as heap pointers in signals, and the handler that takes one frees it or hands it on.
 * Handlers run in the GPS thread while the test polls from its own, so what they share is atomic,
 * guarded by a mutex, or read only after the thread has ended. Two tests feed the line from the
 * simulator: one compares crossings found from the received fixes with the simulator's own times,
 * the other checks that a late open yields no old fixes.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <QDir>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include "core/Paths.h"
#include "gps/GpsThread.h"
#include "gps/TrackManager.h"
#include "platform/PseudoTerminal.h"
#include "sim/CrossingReplay.h"
#include "sim/GpsSimulator.h"
#include "sim/SimulatedCircuit.h"
#include "tests/support/RootTest.h"

namespace {

// The condition is tested before the clock, so one that already holds returns at once. It runs in
// the calling thread, about every 10 ms, so whatever it reads from the GPS thread must be atomic
// or locked.
bool waitFor(const std::function<bool()>& condition, int seconds = 20) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    QThread::msleep(10);
  }
  return true;
}

// The GPS thread on the GPS device path under the test's root folder; the
// records reach the test in the GPS thread itself.
class GpsSerialLineTest : public RootTest {
 protected:
  void SetUp() override {
    RootTest::SetUp();
    gps = std::make_unique<GpsThread>(PATH_GPS_SERIAL.qstr());
    gps->setRetryInterval(20);
    // GSA and GGA records are only freed here. RMC is left unconnected: a test that starts the
    // thread connects one handler of its own, which takes ownership of the record.
    QObject::connect(gps.get(), &GpsThread::GsaArrived, [](GPS_GSA* g) { delete g; });
    QObject::connect(gps.get(), &GpsThread::GgaArrived, [](GPS_GGA* g) { delete g; });
    QObject::connect(gps.get(), &GpsThread::serialeAperta, [this](int) { ++opened; });
    QObject::connect(gps.get(), &GpsThread::signalError, [this](QString) { ++errors; });
  }
  // The thread must have ended before the base class tears down and before the counters its
  // handlers touch are destroyed. If a test never started it, wait() returns at once.
  void TearDown() override {
    gps->stop();
    gps->wait();
    RootTest::TearDown();
  }

  std::unique_ptr<GpsThread> gps;
  std::atomic<int> opened{0};
  std::atomic<int> errors{0};
};

TEST_F(GpsSerialLineTest, ReopensWhenTheDeviceGoesAwayAndComesBack) {
  std::atomic<int> fixes{0};
  QObject::connect(gps.get(), &GpsThread::RmcArrived, [&fixes](GPS_RMC* r) {
    delete r;
    ++fixes;
  });
  gps->start();
  // No device yet: open errors, one per attempt.
  ASSERT_TRUE(waitFor([&] { return errors >= 2; }));
  EXPECT_EQ(opened, 0);

  const std::string rmc = nmeaSentence("$GPRMC,101500.000,A,4537.2816,N,00911.5872,E,50.0,87.3,070324,,,A");
  auto device = std::make_unique<PseudoTerminal>();
  ASSERT_TRUE(device->open(PATH_GPS_SERIAL));
  ASSERT_TRUE(waitFor([&] { return opened == 1; }));
  ASSERT_TRUE(device->write(rmc.data(), rmc.size(), 1000));
  ASSERT_TRUE(waitFor([&] { return fixes == 1; }));

  // The far end goes away: the thread closes the line, waits and reopens a new one.
  device->close();
  // Read after the close, so the wait below needs a further error and cannot be met by those from
  // before the device existed.
  const int errorsBefore = errors;
  ASSERT_TRUE(waitFor([&] { return errors > errorsBefore; }));
  device = std::make_unique<PseudoTerminal>();
  ASSERT_TRUE(device->open(PATH_GPS_SERIAL));
  ASSERT_TRUE(waitFor([&] { return opened == 2; }));
  ASSERT_TRUE(device->write(rmc.data(), rmc.size(), 1000));
  ASSERT_TRUE(waitFor([&] { return fixes == 2; }));
  // A thread that ignores the stop fails here after 5 s; the wait in TearDown has no limit.
  gps->stop();
  device->close();
  EXPECT_TRUE(gps->wait(5000));
}

// The thread takes what the line holds at each read: a burst of an epoch's
// sentences in one, a sentence in pieces over several.
TEST_F(GpsSerialLineTest, SentencesArriveWholeHoweverTheLineCutsThem) {
  std::mutex lock;
  std::vector<float> speeds;
  QObject::connect(gps.get(), &GpsThread::RmcArrived, [&](GPS_RMC* r) {
    const std::lock_guard<std::mutex> hold(lock);
    speeds.push_back(r->getSpeed());
    delete r;
  });
  // Opened before the thread starts, so that its first attempt can succeed and errors can still be
  // 0 at the end.
  auto device = std::make_unique<PseudoTerminal>();
  ASSERT_TRUE(device->open(PATH_GPS_SERIAL));
  gps->start();
  ASSERT_TRUE(waitFor([&] { return opened == 1; }));
  const auto rmc = [](const char* speed) {
    return nmeaSentence(std::string("$GPRMC,101500.000,A,4537.2816,N,00911.5872,E,") + speed +
                        ",87.3,070324,,,A");
  };
  const std::string burst = nmeaSentence("$GPGSA,A,3,04,05,09,12,,,,,,,,,2.5,1.3,2.1") + rmc("10.0") +
                            nmeaSentence("$GPGGA,101500.000,4537.2816,N,00911.5872,E,1,08,1.3,120.0,M,,M,,") +
                            rmc("20.0");
  ASSERT_TRUE(device->write(burst.data(), burst.size(), 1000));
  ASSERT_TRUE(waitFor([&] {
    const std::lock_guard<std::mutex> hold(lock);
    return speeds.size() == 2;
  }));
  const std::string pieces = rmc("30.0");
  // The sentence has 68 characters up to its checksum and then the line end, so it goes out in
  // four writes, the last one shorter than 20. The pause gives the thread time to read each piece
  // on its own.
  for (std::size_t at = 0; at < pieces.size(); at += 20) {
    ASSERT_TRUE(device->write(pieces.data() + at, std::min<std::size_t>(20, pieces.size() - at), 1000));
    QThread::msleep(20);
  }
  ASSERT_TRUE(waitFor([&] {
    const std::lock_guard<std::mutex> hold(lock);
    return speeds.size() == 3;
  }));
  // The GPS thread is still running, so the comparison needs the lock; it is released when the
  // body returns, before TearDown waits for that thread.
  const std::lock_guard<std::mutex> hold(lock);
  EXPECT_EQ(speeds, (std::vector<float>{10.0f, 20.0f, 30.0f}));
  EXPECT_EQ(errors, 0);
}

TEST_F(GpsSerialLineTest, CrossingsFromTheSimulatorsFixesMatchItsTruthFile) {
  GpsScenario scenario;
  scenario.laps = 4;
  scenario.startUtcMs = 1709805600000;
  GpsSimulator simulator(scenario);
  ASSERT_TRUE(simulator.open(PATH_GPS_SERIAL));
  QDir().mkpath(QString::fromStdString(root() + "/home/root"));
  simulator.writeCircuitsFile(PATH_CIRCUITI);
  simulator.writeTruth(root() + "/truth.txt");

  // The circuit as the dashboard reads it from the circuits file, which the
  // dashboard's own writer would write alike.
  EXPECT_EQ(readFile("/home/root/circuiti.txt"), simulator.circuitsFileText());
  const TrackManager library(PATH_CIRCUITI.str());
  ASSERT_EQ(library.getTrackCount(), 20u);
  const Track circuit = library.findNearestTrack(simulatedCircuit(simulator).getFinishLine().position());
  ASSERT_EQ(circuit.getName(), "Pista Simulata");
  CrossingReplay replay(circuit);
  std::atomic<std::size_t> fixes{0};
  QObject::connect(gps.get(), &GpsThread::RmcArrived, [&](GPS_RMC* r) {
    // The replay takes over the record. Counting after the add means that once fixes equals sent,
    // every record has been added; the replay needs no lock because the test reads it only after
    // wait().
    replay.add(std::unique_ptr<GPS_RMC>(r));
    ++fixes;
  });
  gps->start();

  std::atomic<bool> stop{false};
  std::size_t sent = 0;
  std::thread player([&] { sent = simulator.play(0, stop); });
  player.join();
  ASSERT_EQ(sent, simulator.epochs().size());
  ASSERT_TRUE(waitFor([&] { return fixes == sent; })) << fixes << " of " << sent;
  gps->stop();
  simulator.close();
  ASSERT_TRUE(gps->wait(5000));

  // The truth file as written.
  std::vector<GpsSimulator::Crossing> truth;
  std::ifstream in(root() + "/truth.txt");
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string kind;
    GpsSimulator::Crossing c{};
    fields >> kind >> c.crossing >> c.ms;
    c.line = kind == "finish" ? 0 : kind[5] - '0';
    truth.push_back(c);
  }
  // Four laps lie between five finish crossings, and each lap passes three splits: 5 + 12 = 17.
  ASSERT_EQ(truth.size(), 5u + 4u * 3u);
  const TruthComparison result = compareWithTruth(replay.crossings(), truth);
  EXPECT_EQ(result.matched, result.truthCrossings);
  EXPECT_EQ(result.unmatched, 0);
  EXPECT_EQ(result.laps, 4);
  EXPECT_LT(result.maxCrossingErrorMs, 30);
  EXPECT_LT(result.maxLapErrorMs, 25);
}

// A receiver talks whether or not anyone listens: what it said while the
// line was closed is lost, so the first reader starts at the fixes of now.
TEST_F(GpsSerialLineTest, TheFirstReaderGetsFixesFromNowNotABacklog) {
  GpsScenario scenario;
  scenario.laps = 2;
  GpsSimulator simulator(scenario);
  ASSERT_TRUE(simulator.open(PATH_GPS_SERIAL));
  std::atomic<bool> stop{false};
  // Ten times faster than real time: an epoch every 10 ms.
  std::thread player([&] { simulator.play(10, stop); });
  // Twenty epochs go by with the line closed.
  ASSERT_TRUE(waitFor([&] { return simulator.played() >= 20; }));
  // Taken before the open: epochs 0 to playedBefore - 1 have gone by, so a fix read afterwards
  // must have index playedBefore or higher.
  const std::size_t playedBefore = simulator.played();
  // O_NOCTTY keeps the terminal from becoming the controlling one of the test process. If the open
  // fails, the loop is skipped and the assertion after the join reports it.
  const int fd = ::open(PATH_GPS_SERIAL.str().c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
  std::string text;
  std::size_t line = std::string::npos;
  while (fd >= 0 && line == std::string::npos) {
    pollfd p{fd, POLLIN, 0};
    char bytes[256];
    const ssize_t n = ::poll(&p, 1, 5000) == 1 ? ::read(fd, bytes, sizeof bytes) : -1;
    if (n <= 0) break;
    text.append(bytes, static_cast<std::size_t>(n));
    // A sentence can be spread over several reads, so the search covers all the text so far and
    // waits for the newline behind the first RMC.
    const std::size_t start = text.find("$GPRMC");
    if (start != std::string::npos && text.find('\n', start) != std::string::npos) line = start;
  }
  if (fd >= 0) ::close(fd);
  stop = true;
  player.join();
  simulator.close();
  ASSERT_NE(line, std::string::npos) << text;
  const std::string rmc = text.substr(line, text.find('\n', line) + 1 - line);
  const std::vector<GpsSimulator::Epoch>& epochs = simulator.epochs();
  std::size_t epoch = 0;
  while (epoch < epochs.size() && epochs[epoch].sentences.find(rmc) == std::string::npos) ++epoch;
  ASSERT_LT(epoch, epochs.size()) << rmc;
  EXPECT_GE(epoch, playedBefore) << "a fix from before the line was opened: a backlog";
}

}  // namespace
