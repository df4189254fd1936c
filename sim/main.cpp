// boardsim: plays the acquisition board, the keys, the USB key and the GPS
// receiver under a root folder, so that the dashboard runs on a PC.
//   boardsim [--root DIR] [--scenario FILE] [--commands FILE] [--log FILE] [--gps-OPTION VALUE]...
// The root defaults to KELVRA_ROOT; the write log to DIR/boardsim/i2c.log,
// the sentences of serial line 2 to DIR/boardsim/serial2.log. --commands
// reads live commands, one a line ("up", "dn long", "power off", ...), from
// a FIFO or from standard input ("-").
// The GPS rides laps of its circuit in real time (--gps-pace: faster), its
// exact crossings in DIR/boardsim/gps-truth.txt (--gps-truth); the other
// --gps- options are those of setGpsOption.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <QSocketNotifier>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>

#include "core/Paths.h"
#include "platform/RootFolder.h"
#include "sim/BoardSim.h"
#include "sim/CommandInput.h"
#include "sim/GpsSimulator.h"

namespace {

// The signal handler's end of a pipe that the event loop watches: a stop
// request wakes the loop, which otherwise sleeps while nothing happens.
int fineSegnale[2] = {-1, -1};

void ferma(int) {
  const char byte = 's';
  [[maybe_unused]] const ssize_t n = ::write(fineSegnale[1], &byte, 1);
}

int uso() {
  std::fputs(
      "usage: boardsim [--root DIR] [--scenario FILE] [--commands FILE] [--log FILE] [--gps-OPTION "
      "VALUE]...\n",
      stderr);
  return 2;
}

}  // namespace

int main(int argc, char* argv[]) {
  // Without TZ the C library stats the zone file at every local time, and
  // Qt's virtual CAN bus takes one for every frame it stamps: UTC unless
  // the caller gives a zone.
  ::setenv("TZ", "UTC", 0);
  ::tzset();
  QCoreApplication app(argc, argv);
  const char* env = std::getenv("KELVRA_ROOT");
  std::string root = env != nullptr ? env : "";
  std::string scenarioPath;
  std::string commandsPath;
  std::string logPath;
  GpsScenario gps;
  std::string gpsTruth;
  double gpsPace = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 >= argc) return uso();
    if (arg == "--root")
      root = argv[++i];
    else if (arg == "--scenario")
      scenarioPath = argv[++i];
    else if (arg == "--commands")
      commandsPath = argv[++i];
    else if (arg == "--log")
      logPath = argv[++i];
    else if (arg == "--gps-truth")
      gpsTruth = argv[++i];
    else if (arg == "--gps-pace")
      gpsPace = std::atof(argv[++i]);
    else if (arg.rfind("--gps-", 0) == 0) {
      std::string errore;
      if (!setGpsOption(gps, arg.substr(6), argv[++i], errore)) {
        std::fprintf(stderr, "boardsim: %s\n", errore.c_str());
        return 2;
      }
    } else
      return uso();
  }
  while (!root.empty() && root.back() == '/') root.pop_back();
  if (root.empty()) {
    std::fputs("boardsim: give a root folder other than / (--root or KELVRA_ROOT)\n", stderr);
    return 2;
  }
  if (logPath.empty()) logPath = root + "/boardsim/i2c.log";
  if (gpsTruth.empty()) gpsTruth = root + "/boardsim/gps-truth.txt";

  // The platform layer (the virtual CAN bus) works under the same root.
  ::setenv("KELVRA_ROOT", root.c_str(), 1);
  RootFolder::logAtStart();

  // One boardsim a root: a second one would take the first one's bus node,
  // GPS line and keys over. The lock goes with the process.
  const std::string lockPath = root + "/boardsim/lock";
  QDir().mkpath(QString::fromStdString(root + "/boardsim"));
  const int lock = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (lock < 0 || ::flock(lock, LOCK_EX | LOCK_NB) != 0) {
    std::fprintf(stderr, "boardsim: another boardsim plays under %s: stop it first\n", root.c_str());
    return 1;
  }

  Scenario scenario;
  std::string errore;
  if (!scenarioPath.empty() && !scenario.leggiFile(scenarioPath, errore)) {
    std::fprintf(stderr, "boardsim: %s: %s\n", scenarioPath.c_str(), errore.c_str());
    return 2;
  }

  BoardSim sim(root, logPath, scenario);
  QObject::connect(&sim, &BoardSim::fine, &app, &QCoreApplication::exit);
  if (!sim.avvia()) return 1;
  CommandInput comandi([&sim](const Scenario::Evento& evento) { sim.comando(evento); });
  if (!commandsPath.empty() && !comandi.apri(commandsPath)) return 1;

  // The GPS receiver, in a thread of its own.
  GpsSimulator ricevitore(gps);
  QDir().mkpath(QFileInfo(QString::fromStdString(gpsTruth)).absolutePath());
  ricevitore.writeTruth(gpsTruth);
  QDir().mkpath(QString::fromStdString(root + "/home/root"));
  ricevitore.writeCircuitsFile(root + PATH_CIRCUITI.boardText());
  if (!ricevitore.open(root + PATH_GPS_SERIAL.boardText())) return 1;
  std::atomic<bool> gpsFermo{false};
  std::thread gpsThread([&] { ricevitore.play(gpsPace, gpsFermo); });

  if (::pipe2(fineSegnale, O_CLOEXEC | O_NONBLOCK) != 0) return 1;
  QSocketNotifier segnale(fineSegnale[0], QSocketNotifier::Read);
  QObject::connect(&segnale, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
  for (int numero : {SIGTERM, SIGINT, SIGHUP}) std::signal(numero, ferma);

  std::printf("boardsim: ready on %s\n", (root + "/dev/i2c-2").c_str());
  std::fflush(stdout);
  const int esito = app.exec();
  gpsFermo = true;
  gpsThread.join();
  ricevitore.close();
  return esito;
}
