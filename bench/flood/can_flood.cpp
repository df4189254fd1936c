// Both CAN buses flooded at the physical frame rate of 1 Mbit/s (some 9,000
// frames a second each) with the identifiers of a full channel list:
// channels 8-135 all logged, 64 on each bus, four to an identifier, so that
// every frame is decoded. The sender (the simulator) runs in a thread of its
// own, the receiver (the CAN manager with its 200 ms poll, and the
// controller taking the groups every 100 ms) in the main thread, and Qt's
// virtual bus, which stands for SocketCAN and relays every frame, in a third:
// its cost is the simulated transport, reported apart, as is the part of the
// receiver thread that is the project's own: the manager's poll (frames
// taken from the devices and decoded) and the controller's take; the rest of
// that thread is the virtual bus's client reading its socket. Frames the
// sender dropped (a flood more than 50 ms behind, or refused by its device)
// are counted; the rest should all arrive. It runs with TZ set (UTC unless
// the environment gives a zone), as boardsim and the dashboard do: without
// it the C library reads the zone file for each frame's time stamp.
//   can_flood [--seconds N]   (default 60)
#include <QCanBusDevice>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

#include "bench/support/Measure.h"
#include "can/CanSettings.h"
#include "can/gestorecanbus.h"
#include "platform/CanBusAccess.h"
#include "platform/RootFolder.h"
#include "sim/CanSimulator.h"
#include "tests/support/PortaBusVirtuale.h"

namespace {

constexpr int kBitrate = 1000000;
constexpr int kFirstChannel = 8;
constexpr int kLastChannel = 135;
constexpr int kFirstIdentifier = 256;

// Channel c sits in bytes 2k, 2k+1 of identifier 256 + (c - 8) / 4, on bus 1
// for the first half of the list and bus 2 for the second.
int busOf(int c) { return c - kFirstChannel < 64 ? 1 : 2; }
std::uint32_t identifierOf(int c) { return kFirstIdentifier + (c - kFirstChannel) / 4; }

void configureChannels() {
  for (int c = kFirstChannel; c <= kLastChannel; ++c) {
    const int byte = 2 * ((c - kFirstChannel) % 4);
    canSettings.setTipoCanale(c, 9);
    canSettings.setFrequenza(c, 1 + c % 4);
    canSettings.setLineaCan(c, busOf(c));
    canSettings.setIndirizzo(c, std::to_string(identifierOf(c)));
    canSettings.setByteLsb(c, byte);
    canSettings.setByteMsb(c, byte + 1);
  }
}

std::vector<std::uint32_t> identifiersOfBus(int bus) {
  std::vector<std::uint32_t> ids;
  for (int c = kFirstChannel; c <= kLastChannel; c += 4)
    if (busOf(c) == bus) ids.push_back(identifierOf(c));
  return ids;
}

// A thread with an event loop, and a way to run code in it.
class Worker {
 public:
  Worker() {
    thread_.start();
    context_.moveToThread(&thread_);
    run([this] { handle_ = pthread_self(); });
  }
  ~Worker() {
    thread_.quit();
    thread_.wait();
  }
  void run(const std::function<void()>& code) {
    QMetaObject::invokeMethod(&context_, code, Qt::BlockingQueuedConnection);
  }
  double cpuSeconds() const { return Measure::threadCpuSeconds(handle_); }

 private:
  QThread thread_;
  QObject context_;
  pthread_t handle_{};
};

// The CPU time of the events of the objects it watches (the manager's poll
// timer), measured around each one, in the thread that handles them.
class EventCpu : public QObject {
 public:
  double seconds = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Timer || inside_) return false;
    inside_ = true;
    const double cpu = Measure::threadCpuSeconds();
    watched->event(event);
    seconds += Measure::threadCpuSeconds() - cpu;
    inside_ = false;
    return true;
  }

 private:
  bool inside_ = false;
};

// Runs the event loop for ms, sleeping while it has nothing to do.
void wait(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
  loop.exec();
}

}  // namespace

int main(int argc, char* argv[]) {
  if (!qEnvironmentVariableIsSet("TZ")) qputenv("TZ", "UTC");
  ::tzset();
  QCoreApplication app(argc, argv);
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  int seconds = 60;
  if (!Measure::readOptions(argc, argv, {{"--seconds", &seconds}}, "can_flood [--seconds N]")) return 2;
  QDir().mkpath(QString::fromStdString(RootFolder::resolve("/home/root/settings")));
  usaPortaBusVirtuale();
  configureChannels();

  // The first device of the process serves the virtual bus in its thread.
  Worker bus;
  bus.run([] {
    QCanBusDevice* first = CanBusAccess::createDevice(QStringLiteral("can0"));
    if (first != nullptr && first->connectDevice()) first->disconnectDevice();
    delete first;
  });
  Worker sender;
  std::unique_ptr<CanSimulator> simulator;
  bool started = false;
  sender.run([&] {
    simulator = std::make_unique<CanSimulator>();
    for (int b = 1; b <= 2; ++b) {
      simulator->setBitrate(b, kBitrate);
      simulator->setIdentificatoriInondazione(b, identifiersOfBus(b));
      simulator->setModo(b, CanSimulator::Modo::Silenzio);
    }
    started = simulator->avvia();
  });
  if (!started) {
    std::fputs("no virtual bus\n", stderr);
    return 1;
  }
  const auto counts = [&](qint64 (CanSimulator::*count)(int) const) {
    qint64 n = 0;
    sender.run([&] { n = (simulator.get()->*count)(1) + (simulator.get()->*count)(2); });
    return n;
  };
  const auto setMode = [&](CanSimulator::Modo mode) {
    sender.run([&] {
      simulator->setModo(1, mode);
      simulator->setModo(2, mode);
    });
  };

  gestorecanbus manager;
  manager.connettiDevice();
  // Frames sent before the manager's devices joined the bus never reach it:
  // count from a quiet bus.
  wait(500);
  manager.leggiCan();
  EventCpu poll;
  for (QTimer* t : manager.findChildren<QTimer*>()) t->installEventFilter(&poll);
  qint64 records = 0, values = 0;
  double takeCpu = 0;
  QTimer take;
  QObject::connect(&take, &QTimer::timeout, [&] {
    const double cpu = Measure::threadCpuSeconds();
    std::unique_ptr<std::vector<DatiTempoT*>> list(manager.getElencoPacchetti());
    manager.chiudiElencoPacchetto();
    for (DatiTempoT* r : *list) {
      ++records;
      values += r->numeroValori();
      delete r;
    }
    takeCpu += Measure::threadCpuSeconds() - cpu;
  });
  take.start(100);

  const qint64 sentBefore = counts(&CanSimulator::frameInviati);
  const qint64 droppedBefore = counts(&CanSimulator::frameScartati);
  const qint64 receivedBefore = manager.getFrameRicevuti(1) + manager.getFrameRicevuti(2);
  const double pollBefore = poll.seconds;
  const double receiverCpu = Measure::threadCpuSeconds(), senderCpu = sender.cpuSeconds(),
               busCpu = bus.cpuSeconds(), wallStart = Measure::wallSeconds();
  setMode(CanSimulator::Modo::Inondazione);
  wait(seconds * 1000);
  setMode(CanSimulator::Modo::Silenzio);
  const double wall = Measure::wallSeconds() - wallStart;
  const double senderShare = (sender.cpuSeconds() - senderCpu) / wall;
  const qint64 sent = counts(&CanSimulator::frameInviati) - sentBefore;
  const qint64 dropped = counts(&CanSimulator::frameScartati) - droppedBefore;
  // What is still on its way arrives, or is lost.
  QElapsedTimer drain;
  drain.start();
  while (drain.elapsed() < 3000 &&
         manager.getFrameRicevuti(1) + manager.getFrameRicevuti(2) - receivedBefore < sent)
    wait(50);
  const double wallAll = Measure::wallSeconds() - wallStart;
  const double receiverShare = (Measure::threadCpuSeconds() - receiverCpu) / wallAll;
  const double busShare = (bus.cpuSeconds() - busCpu) / wallAll;
  const double decodingShare = (poll.seconds - pollBefore + takeCpu) / wallAll;
  take.stop();
  const qint64 received = manager.getFrameRicevuti(1) + manager.getFrameRicevuti(2) - receivedBefore;
  sender.run([&] { simulator.reset(); });

  const double due = static_cast<double>(2 * CanSimulator::frameAlSecondo(kBitrate)) * wall;
  std::printf(
      "CAN flood on both buses at 1 Mbit/s for %.1f s, full channel list (8-135, every frame "
      "decoded); sender, receiver and virtual bus each in a thread of its own\n",
      wall);
  std::printf(
      "  frames: %.0f due, %lld sent (%.0f a second), %lld dropped by the sender, %lld received, %lld "
      "lost on the way\n",
      due, static_cast<long long>(sent), sent / wall, static_cast<long long>(dropped),
      static_cast<long long>(received), static_cast<long long>(sent - received));
  std::printf("  decoded: %lld time-stamped records with %lld channel values taken by the controller\n",
              static_cast<long long>(records), static_cast<long long>(values));
  std::printf(
      "  CPU, share of one core: receiver thread %.2f %%, of which the project's decoding %.2f %% (the "
      "manager's 200 ms poll %.2f %%, the controller's 100 ms take %.2f %%) and the virtual bus's client "
      "(simulated transport) %.2f %%; sender %.2f %%, virtual bus server (simulated transport) %.2f %%\n",
      100 * receiverShare, 100 * decodingShare, 100 * (poll.seconds - pollBefore) / wallAll,
      100 * takeCpu / wallAll, 100 * (receiverShare - decodingShare), 100 * senderShare, 100 * busShare);
  return 0;
}
