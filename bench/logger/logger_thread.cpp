// The data logger as the dashboard runs it: in a thread of its own with its
// event loop, its 2 s sync and its GPS lines, fed at 100 Hz in real time (a
// packet, its CAN records and a fix every 100 ms: see LoggerFeed), first
// without CAN, then with a full CAN list (channels 8 to 135, every
// millisecond). The figure is the CPU time of the logger's thread over the
// real time of the run: its share of one core.
//   logger_thread [--seconds N]   (default 60 for each list)
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <cstdio>

#include "bench/support/LoggerFeed.h"
#include "bench/support/Measure.h"
#include "core/Paths.h"

namespace {

// The bytes the session wrote, its files removed.
qint64 removeSessions() {
  const QString folder = QString::fromStdString(PATH_DATI_DIR.str());
  qint64 bytes = 0;
  for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files)) {
    bytes += file.size();
    QFile::remove(file.filePath());
  }
  return bytes;
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  int seconds = 60;
  if (!Measure::readOptions(argc, argv, {{"--seconds", &seconds}}, "logger_thread [--seconds N]")) return 2;
  QDir().mkpath(QString::fromStdString(PATH_DATI_DIR.str()));
  QDir().mkpath(QString::fromStdString(PATH_SETTINGS_DIR.str()));
  std::printf(
      "data logger in its own thread, fed at 100 Hz in real time for %d s a list: CPU time of its "
      "thread over the real time (share of one core)\n",
      seconds);
  struct List {
    const char* what;
    int lastChannel;
  };
  for (const List& list : {List{"without CAN", 0}, List{"full CAN list (channels 8-135)", 135}}) {
    removeSessions();
    double cpu = 0, wall = 0;
    std::int64_t packets = 0;
    double feedCpu = 0;
    {
      LoggerFeed feed(list.lastChannel, "Banco");
      const double cpuStart = feed.loggerCpuSeconds();
      const double wallStart = Measure::wallSeconds();
      feed.start();
      QTimer::singleShot(seconds * 1000, Qt::PreciseTimer, &app, &QCoreApplication::quit);
      app.exec();
      cpu = feed.loggerCpuSeconds() - cpuStart;
      wall = Measure::wallSeconds() - wallStart;
      feed.stop();
      packets = feed.packets();
      feedCpu = feed.feedCpuSeconds();
    }
    const qint64 bytes = removeSessions();
    std::printf(
        "  %s: %.2f %% of a core (%.0f ms of CPU in %.1f s; %lld packets, %.0f kB written); "
        "the feeding thread, not counted: %.2f %%\n",
        list.what, 100 * cpu / wall, 1000 * cpu, wall, static_cast<long long>(packets), bytes / 1e3,
        100 * feedCpu / wall);
  }
  return 0;
}
