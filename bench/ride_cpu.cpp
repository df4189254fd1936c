// The CPU share of the whole full-dashboard process while the rider rides
// laps on boardsim with recording on and both CAN buses busy: flooded at
// their bitrates, or carrying the ECU's own frames. Each iteration is one
// second of riding after the start-up; the process's user and system time
// over those seconds, as a share of one core and of the machine's cores.
//   bench_ride_cpu --benchmark_min_time=60    a minute of riding
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "tests/support/PortaBusVirtuale.h"
#include "tests/support/ProcessoBoardsim.h"

namespace {

constexpr int kAvvioMs = 30000;  // at most, for the start-up stages, the circuit and the recording

// User and system time of a process, in seconds.
double cpuSecondi(qint64 pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string riga;
  std::getline(stat, riga);
  // The fields after the command name, which ends with the last ')'.
  std::istringstream campi(riga.substr(riga.rfind(')') + 2));
  std::string campo;
  unsigned long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && campi >> campo; ++i) {
    if (i == 14) utime = std::stoul(campo);
    if (i == 15) stime = std::stoul(campo);
  }
  return double(utime + stime) / double(::sysconf(_SC_CLK_TCK));
}

void scrivi(const QString& percorso, const std::string& testo) {
  std::ofstream(percorso.toStdString()) << testo;
}

void corsa(benchmark::State& state, const char* modoCan) {
  if (std::string(KELVRA_BRASK).empty()) {
    state.SkipWithError("built without the programs");
    return;
  }
  QTemporaryDir root;
  QDir().mkpath(root.path() + "/home/root/settings");
  // Recording by GPS speed, and a Motec ECU whose frames can0 carries at 1 Mbit/s.
  scrivi(root.path() + "/home/root/settings/acquisitionSettings.cfg",
         "recordingActive=1\nautoStartCriteria=1\nminSpeed=20\nacquisitionFrequency=100\n");
  scrivi(root.path() + "/home/root/settings/conversionSettings.cfg", "I,TIPO_SENSORE_ACQUA=89\n");
  scrivi(root.path() + "/scenario.txt",
         std::string("at 0 can 1 ") + modoCan + "\nat 0 can 2 " + modoCan + "\n");
  const std::uint16_t porta = usaPortaBusVirtuale();
  ProcessoBoardsim sim;
  std::string errore;
  if (!sim.avvia(KELVRA_BOARDSIM, root.path().toStdString(), (root.path() + "/scenario.txt").toStdString(),
                 porta, errore)) {
    state.SkipWithError(errore.c_str());
    return;
  }
  QProcess cruscotto;
  QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
  ambiente.insert("KELVRA_ROOT", root.path());
  ambiente.insert("QT_QPA_PLATFORM", "offscreen");
  ambiente.insert("KELVRA_VIRTUALCAN_PORT", QString::number(porta));
  cruscotto.setProcessEnvironment(ambiente);
  cruscotto.setStandardOutputFile(QProcess::nullDevice());
  cruscotto.setStandardErrorFile(QProcess::nullDevice());
  cruscotto.start(KELVRA_BRASK, QStringList());
  if (!cruscotto.waitForStarted(5000)) {
    state.SkipWithError("the dashboard did not start");
    return;
  }
  // Measured once the session is recording.
  const QDir dati(root.path() + "/home/root/dati");
  QDeadlineTimer avvio(kAvvioMs);
  while (dati.entryList({"*.dat"}, QDir::Files).isEmpty() && !avvio.hasExpired()) QTest::qWait(100);
  const qint64 pid = cruscotto.processId();
  const double inizio = cpuSecondi(pid);
  double secondi = 0;
  for (auto _ : state) {
    QTest::qWait(1000);
    secondi += 1;
  }
  const double cpu = cpuSecondi(pid) - inizio;
  const bool registrato = !dati.entryList({"*.dat"}, QDir::Files).isEmpty();
  cruscotto.terminate();
  cruscotto.waitForFinished(5000);
  sim.ferma();
  if (!registrato) state.SkipWithError("nothing was recorded");
  state.counters["cpu_pct_one_core"] = 100.0 * cpu / secondi;
  state.counters["cpu_pct_all_cores"] = 100.0 * cpu / secondi / double(std::thread::hardware_concurrency());
  state.counters["seconds"] = secondi;
}

}  // namespace

BENCHMARK_CAPTURE(corsa, can_flooded, "flood")->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK_CAPTURE(corsa, can_ecu_frames, "normal")->Unit(benchmark::kSecond)->UseRealTime();
