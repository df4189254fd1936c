// How late the acquisition thread runs against its 100 ms schedule, with
// boardsim playing the board (at a 400 kHz bus) on the process's root
// folder and the thread at its time-critical priority on the wall clock.
// Two figures, apart: how late the thread wakes against the tick it slept
// for (the system's scheduling), and how late each packet is ready against
// its tick (the wake-up plus the read: some 9.5 ms of wire time at 400 kHz).
// The program's own thread waits in its event loop meanwhile.
//   acquisition_jitter [--seconds N] [--bus-khz K]   (defaults 60 and 400)
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "acquisition/AttesaInterrompibile.h"
#include "acquisition/DataAcquisitionThread.h"
#include "acquisition/I2C.h"
#include "acquisition/OrologioAcquisizione.h"
#include "bench/support/Measure.h"
#include "platform/RootFolder.h"
#include "tests/support/PortaBusVirtuale.h"
#include "tests/support/ProcessoBoardsim.h"

namespace {

std::int64_t nowUs() {
  using namespace std::chrono;
  return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

// Microseconds from a time of the 32-bit millisecond clock to now.
double lateUs(std::uint32_t ms) {
  const std::int64_t now = nowUs();
  const auto nowMs = static_cast<std::uint32_t>(now / 1000);
  return static_cast<double>(static_cast<std::int32_t>(nowMs - ms)) * 1000 + static_cast<double>(now % 1000);
}

// The wall clock and the thread's own kind of sleep, recording how late each
// wake-up comes against the tick the thread slept for: the last reading it
// took plus the sleep.
class RecordingClock : public OrologioAcquisizione {
 public:
  std::uint32_t adesso() override {
    last_ = static_cast<std::uint32_t>(QDateTime::currentMSecsSinceEpoch());
    return last_;
  }
  void dormi(std::uint32_t ms) override {
    const std::uint32_t tick = last_ + ms;
    sleep_.attendi(ms);
    const double late = lateUs(tick);
    std::lock_guard<std::mutex> lock(mutex);
    wakeUps.push_back(late);
  }

  std::mutex mutex;  // the two lists
  std::vector<double> wakeUps;
  std::vector<double> packets;

 private:
  std::uint32_t last_ = 0;
  AttesaInterrompibile sleep_;
};

void report(const char* what, const std::vector<double>& us) {
  std::printf(
      "  %s (%zu): median %.2f ms, p99 %.2f ms, worst %.2f ms, best %.2f ms; median %.2f %% of the "
      "period\n",
      what, us.size(), Measure::quantile(us, 0.5) / 1000, Measure::quantile(us, 0.99) / 1000,
      Measure::quantile(us, 1.0) / 1000, Measure::quantile(us, 0.0) / 1000,
      Measure::quantile(us, 0.5) / 1000);
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  int seconds = 60;
  int khz = 400;
  if (!Measure::readOptions(argc, argv, {{"--seconds", &seconds}, {"--bus-khz", &khz}},
                            "acquisition_jitter [--seconds N] [--bus-khz K]"))
    return 2;
  const std::string root = RootFolder::prefix();
  const std::string scenario = root + "/scenario.txt";
  QFile file(QString::fromStdString(scenario));
  if (!file.open(QIODevice::WriteOnly) ||
      file.write(QByteArray("bus-khz ") + QByteArray::number(khz) + "\n") < 0) {
    std::fputs("cannot write the scenario\n", stderr);
    return 1;
  }
  file.close();
  ProcessoBoardsim sim;
  std::string error;
  if (!sim.avvia(KELVRA_BOARDSIM, root, scenario, usaPortaBusVirtuale(), error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }

  qRegisterMetaType<SensorDataPacket>("SensorDataPacket");
  I2C link;
  RecordingClock clock;
  double threadCpu = 0;
  const double wallStart = Measure::wallSeconds();
  const double processStart = Measure::processCpuSeconds();
  {
    DataAcquisitionThread thread(&link, &clock);
    QObject::connect(
        &thread, &DataAcquisitionThread::dataReady, &thread,
        [&clock](const SensorDataPacket& p) {
          // Stamped 100 ms before the tick that read it.
          const double late = lateUs(static_cast<std::uint32_t>(p.tempo) + 100);
          std::lock_guard<std::mutex> lock(clock.mutex);
          clock.packets.push_back(late);
        },
        Qt::DirectConnection);
    QObject::connect(
        &thread, &QThread::started, &thread, [&threadCpu] { threadCpu = -Measure::threadCpuSeconds(); },
        Qt::DirectConnection);
    QObject::connect(
        &thread, &QThread::finished, &thread, [&threadCpu] { threadCpu += Measure::threadCpuSeconds(); },
        Qt::DirectConnection);
    thread.start(QThread::TimeCriticalPriority);
    QTimer::singleShot(seconds * 1000, Qt::PreciseTimer, &app, &QCoreApplication::quit);
    app.exec();
  }
  const double wall = Measure::wallSeconds() - wallStart;
  const double processCpu = Measure::processCpuSeconds() - processStart;
  sim.ferma();

  std::lock_guard<std::mutex> lock(clock.mutex);
  if (clock.packets.empty()) {
    std::fputs("no packet arrived\n", stderr);
    return 1;
  }
  std::printf(
      "acquisition thread on boardsim at %d kHz for %.1f s: %zu packets of %d expected; lateness "
      "against the 100 ms schedule on the wall clock\n",
      khz, wall, clock.packets.size(), seconds * 10);
  report("wake-ups against the tick slept for", clock.wakeUps);
  report("packets ready against their tick", clock.packets);
  std::printf(
      "  CPU: the acquisition thread %.2f %% of a core, this whole program %.2f %% (boardsim not "
      "counted)\n",
      100 * threadCpu / wall, 100 * processCpu / wall);
  return 0;
}
