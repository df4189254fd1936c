// The CPU share of the whole full-dashboard process while the rider rides
// laps on boardsim with recording on and both CAN buses busy: flooded at
// their bitrates, or carrying the ECU's own frames. Each iteration is one
// second of riding after the start-up; the process's user and system time
// over those seconds, as a share of one core and of the machine's cores,
// and per thread. Both programs run with TZ set, as boardsim's do.
// The simulated CAN transport (Qt's virtual bus, which the board does not
// have) is measured apart: this program joins the same bus and only reads
// its frames, and its own CPU share is what the dashboard's receiving of the
// same frames costs; the dashboard less that is the figure for the board.
// At the end, the dashboard's resident memory by what holds it.
//   bench_ride_cpu --benchmark_min_time=60    a minute of riding
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <QCanBusDevice>
#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>
#include <ctime>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/support/Measure.h"
#include "bench/support/ProcessFigures.h"
#include "platform/CanBusAccess.h"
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

void corsa(benchmark::State& state, const char* modoCan, bool conTz) {
  if (std::string(KELVRA_BRASK).empty()) {
    state.SkipWithError("built without the programs");
    return;
  }
  // This program's own receiver of the bus, like the programs it starts.
  if (!qEnvironmentVariableIsSet("TZ")) qputenv("TZ", "UTC");
  ::tzset();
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
  if (!conTz)
    ambiente.remove("TZ");
  else if (!ambiente.contains("TZ"))
    ambiente.insert("TZ", "UTC");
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
  // The transport alone: a bare receiver of both buses in this thread.
  std::vector<QCanBusDevice*> bus;
  long frames = 0;
  for (const char* nome : {"can0", "can1"}) {
    QCanBusDevice* device = CanBusAccess::createDevice(nome);
    if (device == nullptr || !device->connectDevice()) {
      state.SkipWithError("cannot join the virtual CAN bus");
      return;
    }
    QObject::connect(device, &QCanBusDevice::framesReceived,
                     [device, &frames] { frames += device->readAllFrames().size(); });
    bus.push_back(device);
  }
  QTest::qWait(500);
  const qint64 pid = cruscotto.processId();
  const double inizio = cpuSecondi(pid);
  const std::map<std::string, double> threadInizio = ProcessFigures::threadCpuSeconds(pid);
  const double trasportoInizio = Measure::threadCpuSeconds();
  frames = 0;
  double secondi = 0;
  for (auto _ : state) {
    QTest::qWait(1000);
    secondi += 1;
  }
  const double cpu = cpuSecondi(pid) - inizio;
  const double trasporto = Measure::threadCpuSeconds() - trasportoInizio;
  for (auto& [nome, fine] : ProcessFigures::threadCpuSeconds(pid)) {
    const auto trovato = threadInizio.find(nome);
    const double usato = fine - (trovato == threadInizio.end() ? 0.0 : trovato->second);
    state.counters["thread " + nome] = 100.0 * usato / secondi;
  }
  for (auto& [parte, kb] : ProcessFigures::residentKb(pid)) state.counters["rss_kb " + parte] = double(kb);
  for (QCanBusDevice* device : bus) {
    device->disconnectDevice();
    delete device;
  }
  const bool registrato = !dati.entryList({"*.dat"}, QDir::Files).isEmpty();
  cruscotto.terminate();
  cruscotto.waitForFinished(5000);
  sim.ferma();
  if (!registrato) state.SkipWithError("nothing was recorded");
  state.counters["cpu_pct_one_core"] = 100.0 * cpu / secondi;
  state.counters["transport_pct_one_core"] = 100.0 * trasporto / secondi;
  state.counters["cpu_pct_without_transport"] = 100.0 * (cpu - trasporto) / secondi;
  state.counters["can_frames_per_s"] = double(frames) / secondi;
  state.counters["cpu_pct_all_cores"] = 100.0 * cpu / secondi / double(std::thread::hardware_concurrency());
  state.counters["seconds"] = secondi;
}

}  // namespace

BENCHMARK_CAPTURE(corsa, can_flooded, "flood", true)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK_CAPTURE(corsa, can_ecu_frames, "normal", true)->Unit(benchmark::kSecond)->UseRealTime();
// The dashboard without TZ, as it ran before boardsim's programs had it:
// the virtual bus's time stamps then read the zone file for every frame.
BENCHMARK_CAPTURE(corsa, can_ecu_frames_without_tz, "normal", false)->Unit(benchmark::kSecond)->UseRealTime();
