// The Bluetooth thread as the dashboard runs it: the strap and camera
// clients in a thread of their own, linked over the simulated seam to
// boardsim's peers (played in process, in a thread of their own), in real
// time. With both linked: the delay from each strap notification leaving
// the peer to its beat in the GUI thread (where the controller hands it to
// the race screen), and the CPU time of the Bluetooth thread over the real
// time. Then with the strap away, its scan running through 1000
// advertisements a second: the CPU share again.
//   ble_thread [--seconds N]   (default 60 for each)
#include <pthread.h>
#include <QCoreApplication>
#include <QDir>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "bench/support/Measure.h"
#include "core/AcquisitionSettings.h"
#include "core/Paths.h"
#include "peripherals/bluetooth/GoPro.h"
#include "peripherals/bluetooth/HeartRate.h"
#include "platform/RootFolder.h"
#include "sim/Scenario.h"
#include "sim/SimulatedBluetooth.h"

namespace {

// Runs a piece of work in a thread and waits for it.
template <typename F>
void inThread(QObject* contesto, F lavoro) {
  QMetaObject::invokeMethod(contesto, lavoro, Qt::BlockingQueuedConnection);
}

void esegui(SimulatedBluetooth* sim, QObject* contesto, const std::string& riga) {
  Scenario s;
  std::string errore;
  if (!s.leggi(riga, errore) || s.eventi.size() != 1) return;
  const SimulatedBluetooth::Comando comando = s.eventi[0].bluetooth;
  inThread(contesto, [sim, comando] { sim->esegui(comando); });
}

void attendi(QCoreApplication& app, int ms) {
  QTimer::singleShot(ms, Qt::PreciseTimer, &app, &QCoreApplication::quit);
  app.exec();
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  int seconds = 60;
  if (!Measure::readOptions(argc, argv, {{"--seconds", &seconds}}, "ble_thread [--seconds N]")) return 2;
  QDir().mkpath(QString::fromStdString(PATH_SETTINGS_DIR.str()));
  acquisitionSettings.setNomeBt(std::string(" ") + SimulatedBluetooth::kIndirizzoFascia + " Polar H10 SIM");
  acquisitionSettings.setAddressGopro(SimulatedBluetooth::kIndirizzoCamera);

  // The peers, in their thread.
  QThread threadSim;
  threadSim.start();
  QObject contestoSim;
  contestoSim.moveToThread(&threadSim);
  SimulatedBluetooth* sim = nullptr;
  std::mutex mutex;
  std::vector<double> inviati, ricevuti;
  inThread(&contestoSim, [&] {
    sim = new SimulatedBluetooth(RootFolder::prefix(), "");
    sim->battitoInviato = [&] {
      const std::lock_guard<std::mutex> lock(mutex);
      inviati.push_back(Measure::wallSeconds());
    };
    if (!sim->avvia()) std::fputs("ble_thread: the peers cannot listen\n", stderr);
  });

  // The clients, in the Bluetooth thread; the beats to this thread.
  QThread threadBt;
  threadBt.start();
  auto* fascia = new HeartRate();
  auto* camera = new GoPro();
  fascia->moveToThread(&threadBt);
  camera->moveToThread(&threadBt);
  QObject::connect(fascia, &HeartRate::beat, &app, [&](int) {
    const std::lock_guard<std::mutex> lock(mutex);
    ricevuti.push_back(Measure::wallSeconds());
  });
  pthread_t idBt{};
  inThread(fascia, [&] {
    idBt = pthread_self();
    fascia->inizializzaClasse();
    camera->inizializzaClasse();
    fascia->attivaConnessione(true);
    camera->attivaConnessione(true);
  });
  // Linked, notifications on, the camera answering.
  attendi(app, 5000);

  std::printf(
      "strap and camera clients in the Bluetooth thread, boardsim's peers over the simulated seam, "
      "%d s each, in real time\n",
      seconds);
  {
    std::size_t primo = 0;
    {
      const std::lock_guard<std::mutex> lock(mutex);
      inviati.erase(inviati.begin(), inviati.begin() + static_cast<long>(ricevuti.size()));
      ricevuti.clear();
      primo = inviati.size();
    }
    const double cpu = Measure::threadCpuSeconds(idBt);
    const double inizio = Measure::wallSeconds();
    attendi(app, seconds * 1000);
    const double cpuUsata = Measure::threadCpuSeconds(idBt) - cpu;
    const double durata = Measure::wallSeconds() - inizio;
    std::vector<double> ritardi;
    {
      const std::lock_guard<std::mutex> lock(mutex);
      for (std::size_t i = primo; i < ricevuti.size() && i < inviati.size(); ++i)
        ritardi.push_back(1000 * (ricevuti[i] - inviati[i]));
    }
    std::printf(
        "  both linked: notification to the GUI thread over %zu beats: median %.2f ms, 99th %.2f ms, "
        "max %.2f ms; the Bluetooth thread %.3f %% of a core (%.0f ms of CPU in %.1f s)\n",
        ritardi.size(), Measure::quantile(ritardi, 0.5), Measure::quantile(ritardi, 0.99),
        Measure::quantile(ritardi, 1.0), 100 * cpuUsata / durata, 1000 * cpuUsata, durata);
  }
  {
    esegui(sim, &contestoSim, "strap absent");
    esegui(sim, &contestoSim, "ble flood 1000");
    attendi(app, 2000);
    const double cpu = Measure::threadCpuSeconds(idBt);
    const double inizio = Measure::wallSeconds();
    attendi(app, seconds * 1000);
    const double cpuUsata = Measure::threadCpuSeconds(idBt) - cpu;
    const double durata = Measure::wallSeconds() - inizio;
    std::printf(
        "  strap away, scanning through 1000 advertisements a second, camera linked: the Bluetooth "
        "thread %.3f %% of a core (%.0f ms of CPU in %.1f s)\n",
        100 * cpuUsata / durata, 1000 * cpuUsata, durata);
  }
  // Each goes with its thread.
  fascia->deleteLater();
  camera->deleteLater();
  sim->deleteLater();
  threadBt.quit();
  threadBt.wait();
  threadSim.quit();
  threadSim.wait();
  return 0;
}
