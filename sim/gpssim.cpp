// The GPS receiver of a simulated board, on its own: rides laps around the
// simulated circuit and sends the fixes on a pseudo-terminal linked at the
// GPS device path under KELVRA_ROOT, until interrupted.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QTime>
#include <atomic>
#include <csignal>
#include <cstdio>

#include "core/Paths.h"
#include "platform/RootFolder.h"
#include "sim/GpsSimulator.h"

namespace {

// Atomic because the signal handler sets it while gps.play, which takes it as an argument, is
// running.
std::atomic<bool> stopRequested{false};

// Only sets the flag; printing and closing are left to main, since little else may be done inside
// a signal handler.
void requestStop(int) { stopRequested = true; }

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCommandLineParser parser;
  parser.setApplicationDescription("Simulated GPS receiver on the GPS device path under KELVRA_ROOT.");
  parser.addHelpOption();
  const QCommandLineOption rate("rate", "Fixes a second: 1, 5 or 10.", "hz", "10");
  const QCommandLineOption laps("laps", "Laps of the ride.", "n", "20");
  const QCommandLineOption noise("noise", "Position error, metres (standard deviation).", "m", "0");
  const QCommandLineOption seed("seed", "Seed of the position error.", "n", "1");
  const QCommandLineOption gap("gap", "Fixes lost before the finish crossing that ends lap N.", "N[:fixes]");
  const QCommandLineOption lineFix("line-fix", "A fix exactly on the finish line as lap N ends.", "N");
  const QCommandLineOption nearPass("near-pass", "Return straight 25 m from the finish line.");
  const QCommandLineOption start("start", "UTC time of day of the first fix (default: now).", "hh:mm:ss");
  const QCommandLineOption pace("pace", "1 real time, 2 twice as fast, 0 as fast as read.", "x", "1");
  const QCommandLineOption truth("truth", "Truth file (default: sim/gps-truth.txt under the root).", "path");
  parser.addOptions({rate, laps, noise, seed, gap, lineFix, nearPass, start, pace, truth});
  // Ends the program itself on --help or an unknown option, so the code below sees only options it
  // knows.
  parser.process(app);

  // Checked before any file is written, so that nothing lands outside a simulated root.
  if (!RootFolder::isSimulation()) {
    std::fprintf(stderr, "gpssim: set KELVRA_ROOT to the simulated board's folder\n");
    return 2;
  }
  GpsScenario scenario;
  // Text that is no number turns into 0, which the check below refuses.
  scenario.rateHz = parser.value(rate).toInt();
  if (scenario.rateHz != 1 && scenario.rateHz != 5 && scenario.rateHz != 10) {
    std::fprintf(stderr, "gpssim: --rate takes 1, 5 or 10\n");
    return 2;
  }
  scenario.laps = std::max(1, parser.value(laps).toInt());
  scenario.noiseMetres = parser.value(noise).toDouble();
  scenario.seed = parser.value(seed).toUInt();
  if (parser.isSet(gap)) {
    const QStringList parts = parser.value(gap).split(':');
    // "3:5" loses five fixes before the end of lap 3; "3" alone, or a count below 1, loses one.
    scenario.gapLap = parts[0].toInt();
    scenario.gapFixes = parts.size() > 1 ? std::max(1, parts[1].toInt()) : 1;
  }
  if (parser.isSet(lineFix)) scenario.lineFixLap = parser.value(lineFix).toInt();
  scenario.nearPass = parser.isSet(nearPass);
  if (parser.isSet(start)) {
    const QTime time = QTime::fromString(parser.value(start), "hh:mm:ss");
    if (!time.isValid()) {
      std::fprintf(stderr, "gpssim: --start takes hh:mm:ss\n");
      return 2;
    }
    // The time is placed on today's date in UTC, so the first fix may lie before or after the
    // present moment. Without --start the scenario keeps its own default.
    const QDateTime today(QDateTime::currentDateTimeUtc().date(), time, Qt::UTC);
    scenario.startUtcMs = today.toMSecsSinceEpoch();
  }

  GpsSimulator gps(scenario);
  const std::string truthPath =
      parser.isSet(truth) ? parser.value(truth).toStdString() : RootFolder::resolve("/sim/gps-truth.txt");
  // The parent folder has to exist before the truth file can be created in it; the same goes for
  // the circuits file below.
  QDir().mkpath(QFileInfo(QString::fromStdString(truthPath)).absolutePath());
  gps.writeTruth(truthPath);
  QDir().mkpath(QFileInfo(PATH_CIRCUITI.qstr()).absolutePath());
  gps.writeCircuitsFile(PATH_CIRCUITI);
  if (!gps.open(PATH_GPS_SERIAL)) return 1;
  // Installed only once the line is open: an interrupt during the setup above still ends the
  // program in the default way, while a later one lets play return, so the count is printed and
  // the line closed.
  std::signal(SIGINT, requestStop);
  std::signal(SIGTERM, requestStop);
  std::printf("gpssim: %s -> GPS line %s, truth %s\n", PATH_GPS_SERIAL.str().c_str(), "linked",
              truthPath.c_str());
  // Output to a pipe is buffered, so without the flush a waiting reader would not see the line
  // while play holds this thread.
  std::fflush(stdout);
  const std::size_t sent = gps.play(parser.value(pace).toDouble(), stopRequested);
  std::printf("gpssim: %zu epochs sent\n", sent);
  gps.close();
  return 0;
}
