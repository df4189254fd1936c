// How late the acquisition thread reads each packet against its 100 ms
// schedule, with boardsim playing the board (at a 400 kHz bus) on a
// temporary root folder.
//   acquisition_jitter [--seconds N] [--bus-khz K]   (defaults 60 and 400)
// The lateness includes the read itself: about 9.5 ms of wire time at 400 kHz.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "acquisition/DataAcquisitionThread.h"
#include "acquisition/I2C.h"

namespace {

std::mutex mutex;
std::vector<long> ritardiUs;  // lateness of each packet, in microseconds

// Called in the acquisition thread as the packet is emitted.
void registra(const SensorDataPacket& p) {
  const auto adessoUs = std::chrono::duration_cast<std::chrono::microseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
  const std::uint32_t adessoMs = static_cast<std::uint32_t>(adessoUs / 1000);
  const std::uint32_t programmato = static_cast<std::uint32_t>(p.tempo) + 100;
  const long ritardo =
      static_cast<long>(static_cast<std::int32_t>(adessoMs - programmato)) * 1000 + adessoUs % 1000;
  std::lock_guard<std::mutex> lock(mutex);
  ritardiUs.push_back(ritardo);
}

double percentile(std::vector<long> v, double q) {
  std::sort(v.begin(), v.end());
  return v[static_cast<std::size_t>(q * (v.size() - 1))] / 1000.0;
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  int secondi = 60;
  int khz = 400;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
      secondi = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--bus-khz") == 0 && i + 1 < argc) {
      khz = std::atoi(argv[++i]);
    } else {
      std::fputs("usage: acquisition_jitter [--seconds N] [--bus-khz K]\n", stderr);
      return 2;
    }
  }
  QTemporaryDir root;
  ::setenv("KELVRA_ROOT", root.path().toLocal8Bit().constData(), 1);
  const QString scenario = root.filePath("scenario.txt");
  QFile file(scenario);
  if (!file.open(QIODevice::WriteOnly) ||
      file.write(QByteArray("bus-khz ") + QByteArray::number(khz) + "\n") < 0) {
    std::fputs("cannot write the scenario\n", stderr);
    return 1;
  }
  file.close();
  QProcess sim;
  sim.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  sim.start(KELVRA_BOARDSIM, {"--root", root.path(), "--scenario", scenario});
  QByteArray uscita;
  while (!uscita.contains("boardsim: ready")) {
    if (!sim.waitForReadyRead(5000)) {
      std::fputs("boardsim did not start\n", stderr);
      return 1;
    }
    uscita += sim.readAllStandardOutput();
  }

  qRegisterMetaType<SensorDataPacket>("SensorDataPacket");
  I2C link;
  {
    DataAcquisitionThread thread(&link);
    QObject::connect(&thread, &DataAcquisitionThread::dataReady, &thread, &registra, Qt::DirectConnection);
    QDeadlineTimer fine(secondi * 1000);
    while (!fine.hasExpired()) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
      sim.readAllStandardOutput();
    }
  }
  sim.terminate();
  sim.waitForFinished(3000);

  std::lock_guard<std::mutex> lock(mutex);
  if (ritardiUs.empty()) {
    std::fputs("no packet arrived\n", stderr);
    return 1;
  }
  std::printf("bus %d kHz: packets %zu of %d expected over %d s\n", khz, ritardiUs.size(), secondi * 10,
              secondi);
  std::printf("lateness against the schedule: median %.2f ms, p99 %.2f ms, worst %.2f ms, best %.2f ms\n",
              percentile(ritardiUs, 0.5), percentile(ritardiUs, 0.99), percentile(ritardiUs, 1.0),
              percentile(ritardiUs, 0.0));
  return 0;
}
