// boardsim on a temporary root folder and the real acquisition thread: the
// packets that arrive, their values and their times.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDateTime>
#include <QProcess>
#include <QTest>
#include <cstring>
#include <vector>

#include "acquisition/DataAcquisitionThread.h"
#include "acquisition/I2C.h"
#include "acquisition/InputKeyReadingThread.h"
#include "acquisition/PinStateReader.h"
#include "acquisition/UsbKeyThread.h"
#include "core/OpzioniSettings.h"
#include "platform/I2cSimProtocol.h"
#include "tests/support/PortaBusVirtuale.h"
#include "tests/support/ProcessoBoardsim.h"
#include "tests/support/QueuedSignals.h"
#include "tests/support/RootTest.h"

namespace {

class Ricevitore : public QObject {
  Q_OBJECT
 public:
  struct Arrivo {
    SensorDataPacket pacchetto;
    std::uint32_t ms;
  };
  std::vector<Arrivo> arrivi;
 public slots:
  void ricevi(SensorDataPacket p) {
    arrivi.push_back({p, static_cast<std::uint32_t>(QDateTime::currentMSecsSinceEpoch())});
  }
};

class Stato : public QObject {
  Q_OBJECT
 public:
  std::vector<bool> sospendi;
  int spegni = 0;
 public slots:
  void suSospendi(bool s) { sospendi.push_back(s); }
  void suSpegni() { ++spegni; }
};

// Runs the event loop until the condition holds or the time is up.
template <typename F>
bool attendi(F condizione, int ms) {
  QDeadlineTimer limite(ms);
  while (!condizione() && !limite.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return condizione();
}

// A program on the board's bus, in the simulator's own messages: its
// connection stays open until it is closed, as a program's until it ends.
class ClienteBus {
 public:
  explicit ClienteBus(const std::string& nodo) {
    sockaddr_un indirizzo{};
    indirizzo.sun_family = AF_UNIX;
    std::strncpy(indirizzo.sun_path, nodo.c_str(), sizeof indirizzo.sun_path - 1);
    fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const timeval attesa{2, 0};
    if (fd_ >= 0 && (::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &attesa, sizeof attesa) != 0 ||
                     ::connect(fd_, reinterpret_cast<const sockaddr*>(&indirizzo), sizeof indirizzo) != 0))
      chiudi();
  }
  ~ClienteBus() { chiudi(); }
  void chiudi() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  // The power state byte (264) of a read of the buffer, or -1 when the read failed.
  int alimentazione() {
    std::uint8_t dati[I2cSimProtocol::DATI];
    if (!leggi(0, dati) || !leggi(264 / 32, dati)) return -1;
    return dati[264 % 32];
  }

 private:
  bool leggi(std::uint8_t blocco, std::uint8_t (&dati)[I2cSimProtocol::DATI]) {
    std::uint8_t richiesta[I2cSimProtocol::RICHIESTA] = {I2cSimProtocol::LEGGI, 0x55, blocco};
    std::uint8_t risposta[I2cSimProtocol::RISPOSTA];
    if (fd_ < 0 ||
        ::send(fd_, richiesta, sizeof richiesta, MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof richiesta))
      return false;
    for (std::size_t ricevuti = 0; ricevuti < sizeof risposta;) {
      const ssize_t n = ::recv(fd_, risposta + ricevuti, sizeof risposta - ricevuti, 0);
      if (n <= 0) return false;
      ricevuti += static_cast<std::size_t>(n);
    }
    std::memcpy(dati, risposta + 1, sizeof dati);
    return risposta[0] == 0;
  }

  int fd_ = -1;
};

class EndToEnd : public RootTest {
 protected:
  // Starts boardsim on this test's root with a scenario and waits until it listens.
  void avvia(const std::string& scenario) {
    writeFile("/scenario.txt", scenario);
    std::string errore;
    ASSERT_TRUE(sim.avvia(KELVRA_BOARDSIM, root(), root() + "/scenario.txt", usaPortaBusVirtuale(), errore))
        << errore;
  }
  ProcessoBoardsim sim;
};

TEST_F(EndToEnd, TenPacketsFromTheSimulatorOnTheSchedule) {
  avvia(
      "ride constant 100 4\n"
      "analog 1 101\nanalog 2 202\nanalog 3 303\nanalog 4 404\nanalog 5 505\nanalog 6 606\n"
      "analog 7 707\nanalog 8 808\nanalog 9 9009\nanalog 10 10010\nanalog 11 11011\nanalog 12 12012\n");
  qRegisterMetaType<SensorDataPacket>("SensorDataPacket");
  I2C link;
  Ricevitore ricevitore;
  {
    DataAcquisitionThread thread(&link);
    QObject::connect(&thread, &DataAcquisitionThread::dataReady, &ricevitore, &Ricevitore::ricevi,
                     Qt::QueuedConnection);
    attendi([&] { return ricevitore.arrivi.size() >= 10; }, 10000);
  }
  ASSERT_GE(ricevitore.arrivi.size(), 10u);

  // A push reaches the simulator's write log.
  opzioniSettings.setStandByTime(5);
  link.inviaOpzione();
  EXPECT_TRUE(
      attendi([&] { return readFile("/boardsim/i2c.log").find(" 0x80 05 ") != std::string::npos; }, 3000))
      << readFile("/boardsim/i2c.log");

  // 100 km/h in 4th on a 1950 mm wheel: 5812 rpm, a period of 6452 x 1.6 us;
  // the wheels turn once every 2742 and 2784 x 25.6 us.
  const std::uint32_t multiplex[10] = {230, 75, 0, 210, 80, 0, 0, 0, 0, 681};
  for (std::size_t k = 0; k < 10; ++k) {
    const Ricevitore::Arrivo& arrivo = ricevitore.arrivi[k];
    const SensorDataPacket& p = arrivo.pacchetto;
    for (int i = 0; i < 10; ++i) {
      const std::uint32_t* w = p.campioni[i].parole;
      EXPECT_EQ(w[SensorSample::MOTORE], 6452u) << k << "/" << i;
      EXPECT_EQ(w[SensorSample::VELOCITA_1], 2742u);
      EXPECT_EQ(w[SensorSample::VELOCITA_2], 2784u);
      for (int n = 0; n < 8; ++n) EXPECT_EQ(w[n], 101u * (n + 1)) << "input " << n + 1;
      for (int n = 8; n < 12; ++n) EXPECT_EQ(w[n], 1001u * (n + 1)) << "input " << n + 1;
      EXPECT_EQ(w[SensorSample::DATO_SCHEDA], 0u);
      EXPECT_EQ(w[SensorSample::MULTIPLEX], multiplex[i]) << "sample " << i;
      EXPECT_EQ(w[SensorSample::BATTERIA], 820u);
      EXPECT_EQ(w[SensorSample::OLIO], 580u);
    }
    // Stamped by the schedule: on its 100 ms grid, 100 ms before the tick
    // that read them. A loaded machine (the sanitizer build runs beside every
    // other test) may make the thread skip ticks, as the catch-up rule wants;
    // the exact schedule is tested on an injected clock.
    if (k > 0) {
      const std::uint32_t passo =
          static_cast<std::uint32_t>(p.tempo) - ricevitore.arrivi[k - 1].pacchetto.tempo;
      EXPECT_GT(passo, 0u) << k;
      EXPECT_EQ(passo % 100u, 0u) << k;
    }
    const std::int32_t eta = static_cast<std::int32_t>(arrivo.ms - static_cast<std::uint32_t>(p.tempo));
    EXPECT_GE(eta, 100) << k;
    EXPECT_LT(eta, 100 + 2000) << k;
  }
}

TEST_F(EndToEnd, KeyOffAndPowerOffFromTheSimulator) {
  // The key stays off for 27 reads, well over the 7 that report it, and on
  // for 20 before the power goes: a loaded machine may read late.
  avvia("at 0.3 key off\nat 3.0 key on\nat 5.0 power off\n");
  qRegisterMetaType<SensorDataPacket>("SensorDataPacket");
  I2C link;
  Stato stato;
  DataAcquisitionThread thread(&link);
  QObject::connect(&thread, &DataAcquisitionThread::sospendi, &stato, &Stato::suSospendi,
                   Qt::QueuedConnection);
  QObject::connect(&thread, &DataAcquisitionThread::spegni, &stato, &Stato::suSpegni, Qt::QueuedConnection);
  ASSERT_TRUE(attendi([&] { return !stato.sospendi.empty(); }, 5000));
  EXPECT_TRUE(stato.sospendi[0]);
  link.setSospeso(true);  // the controller's stand-by
  ASSERT_TRUE(attendi([&] { return stato.sospendi.size() >= 2; }, 5000));
  EXPECT_FALSE(stato.sospendi[1]);
  link.setSospeso(false);
  ASSERT_TRUE(attendi([&] { return stato.spegni > 0; }, 5000));
  link.setDisabilitato(true);  // the controller's shutdown
  attendi([] { return false; }, 500);
  EXPECT_EQ(stato.spegni, 1);
  EXPECT_EQ(stato.sospendi.size(), 2u);
}

TEST_F(EndToEnd, TheSimulatorNamesEveryEventItPlaysAndStopsAtTheEnd) {
  avvia("at 0.1 can 1 silent\nat 0.2 end\n");
  ASSERT_TRUE(sim.processo().waitForFinished(5000));
  EXPECT_EQ(sim.processo().exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(sim.processo().exitCode(), 0);
  const QByteArray uscita = sim.uscita();
  EXPECT_TRUE(uscita.contains("boardsim: 100 ms can\n")) << uscita.constData();
  EXPECT_TRUE(uscita.contains("boardsim: 200 ms end\n")) << uscita.constData();
}

TEST_F(EndToEnd, AtTheEndAProgramOnTheBusSeesThePowerGoOffAndTheSimulatorWaitsForItToLetGo) {
  // Late enough for the program to be on the bus on a loaded machine.
  avvia("at 3 end\n");
  ClienteBus bus(root() + "/dev/i2c-2");
  ASSERT_EQ(bus.alimentazione(), 0) << "on the bus and powered on before the end";
  EXPECT_TRUE(attendi([&] { return bus.alimentazione() == 2; }, 5000)) << "the power goes off at the end";
  EXPECT_FALSE(sim.processo().waitForFinished(500)) << "the end waits while the program holds the bus";
  bus.chiudi();
  ASSERT_TRUE(sim.processo().waitForFinished(5000));
  EXPECT_EQ(sim.processo().exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(sim.processo().exitCode(), 0);
  const QByteArray uscita = sim.uscita();
  EXPECT_TRUE(uscita.contains("boardsim: 3000 ms end\n")) << uscita.constData();
  EXPECT_TRUE(uscita.contains("boardsim: the board's bus is free after ")) << uscita.constData();
}

TEST_F(EndToEnd, ASecondSimulatorOnTheSameRootIsRefused) {
  avvia("");
  QProcess secondo;
  secondo.setProcessChannelMode(QProcess::MergedChannels);
  secondo.start(KELVRA_BOARDSIM, {"--root", QString::fromStdString(root())});
  ASSERT_TRUE(secondo.waitForFinished(10000));
  EXPECT_EQ(secondo.exitCode(), 1);
  EXPECT_TRUE(
      secondo.readAll().contains("boardsim: another boardsim plays under " + QByteArray(root().c_str())));
  EXPECT_EQ(sim.processo().state(), QProcess::Running) << "the first one plays on";
}

TEST_F(EndToEnd, TheSimulatorPressesKeysAndPlugsTheUsbKey) {
  // The long press is held 2 s, well over the 12 readings of 50 ms that make it.
  avvia("at 0.5 up hold 0.3\nat 0.6 dn hold 2\nat 0.7 usb in\nat 2.2 usb out\n");
  testing::internal::CaptureStdout();
  PinStateReader up("/sys/class/gpio/gpio8/value");
  PinStateReader dn("/sys/class/gpio/gpio6/value");
  InputKeyReadingThread upThread(&up);
  InputKeyReadingThread dnThread(&dn);
  const QueuedSignals<> upCorto(&upThread, &InputKeyReadingThread::keyShort);
  const QueuedSignals<> dnLungo(&dnThread, &InputKeyReadingThread::keyLong);
  upThread.start();
  dnThread.start();
  UsbKeyThread usb(nullptr, 10, 20);
  const QueuedSignals<> collegata(&usb, &UsbKeyThread::chiavettaCollegata);
  const QueuedSignals<> scollegata(&usb, &UsbKeyThread::chiavettaScollegata);
  // Each count is awaited: a loaded machine may read the keys late.
  const bool tutti = QTest::qWaitFor(
      [&] { return scollegata.count() >= 1 && upCorto.count() >= 1 && dnLungo.count() >= 1; }, 10000);
  // The readers' lines are not wanted; the failures below are.
  testing::internal::GetCapturedStdout();
  EXPECT_TRUE(tutti);
  EXPECT_EQ(scollegata.count(), 1);
  EXPECT_EQ(collegata.count(), 1);
  EXPECT_EQ(upCorto.count(), 1);
  EXPECT_EQ(dnLungo.count(), 1);
}

}  // namespace

#include "EndToEndTest.moc"
