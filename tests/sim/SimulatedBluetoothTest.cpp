// The simulated Bluetooth LE seam against boardsim's peers, in process: what
// the clients get from the strap, the camera and the adapter on the socket.
#include "sim/SimulatedBluetooth.h"

#include <gtest/gtest.h>

#include <QBluetoothAddress>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <memory>
#include <string>

#include "peripherals/bluetooth/GoProStatus.h"
#include "peripherals/bluetooth/HeartRateMeasurement.h"
#include "platform/BleAdapter.h"
#include "platform/BleLink.h"
#include "platform/BleScanner.h"
#include "platform/BleService.h"
#include "platform/BleSimProtocol.h"
#include "platform/SimBluetoothLe.h"
#include "sim/Scenario.h"
#include "tests/support/RootTest.h"

namespace {

// The strap's side: the service and the characteristic its rate comes on. The configuration
// descriptor below is shared, as notifications on the camera's answer characteristic are switched
// on through it too.
const QBluetoothUuid kServizioBattito(QBluetoothUuid::HeartRate);
const QBluetoothUuid kMisura(QBluetoothUuid::HeartRateMeasurement);
const QBluetoothUuid kConfigurazione(QBluetoothUuid::ClientCharacteristicConfiguration);
const QBluetoothUuid kServizioComando(quint16(0xFEA6));
const QBluetoothUuid kComando(QStringLiteral("b5f90072-aa8d-11e3-9046-0002a5d5c51b"));
// Queries are written here and their answers come back as notifications, for which the test
// enables kRisposta. Commands go to kComando.
const QBluetoothUuid kRichiesta(QStringLiteral("b5f90076-aa8d-11e3-9046-0002a5d5c51b"));
const QBluetoothUuid kRisposta(QStringLiteral("b5f90077-aa8d-11e3-9046-0002a5d5c51b"));
// The longest a wait may last: qWaitFor returns as soon as its condition holds, so only a failing
// test spends it all.
constexpr int kAttesaMs = 5000;

// Just the address matters to these links, so the name is empty and the device class 0.
QBluetoothDeviceInfo verso(const char* indirizzo) {
  return QBluetoothDeviceInfo(QBluetoothAddress(QString::fromLatin1(indirizzo)), QString(), 0);
}

// Runs the simulator and the seam's clients in one process. A test changes a peer with esegui()
// and then waits with qWaitFor, which keeps the event loop turning so that the signals between the
// two sides get delivered.
class SimulatedBluetoothTest : public RootTest {
 protected:
  void SetUp() override {
    RootTest::SetUp();
    // What the spies below record.
    qRegisterMetaType<QBluetoothUuid>();
    qRegisterMetaType<QBluetoothDeviceInfo>();
    qRegisterMetaType<QBluetoothAddress>();
    qRegisterMetaType<QBluetoothLocalDevice::Pairing>();
    qRegisterMetaType<QBluetoothLocalDevice::Error>();
    qRegisterMetaType<QBluetoothDeviceDiscoveryAgent::Error>();
    qRegisterMetaType<QLowEnergyController::Error>();
    sim = std::make_unique<SimulatedBluetooth>(root(), root() + "/boardsim/bluetooth.log");
    // A fatal failure here keeps the test's body from running, so no test has to check that the
    // simulator is up.
    ASSERT_TRUE(sim->avvia());
  }
  void TearDown() override {
    // The simulator was built over root(), so it goes before the base class tears that down; left
    // to the member's destructor it would outlive it. A test may already have reset it, and a
    // second reset does nothing.
    sim.reset();
    RootTest::TearDown();
  }
  // Parses one scenario line and carries out its event at once; a time written in the line plays
  // no part here. The assertions leave only this helper, not the test that called it.
  void esegui(const std::string& riga) {
    Scenario s;
    std::string errore;
    ASSERT_TRUE(s.leggi(riga, errore)) << errore;
    // The line must give exactly one event, since the first is taken by index.
    ASSERT_EQ(s.eventi.size(), 1u);
    sim->esegui(s.eventi[0].bluetooth);
  }
  // A link up with its services found and one service's details discovered.
  BleService* servizioPronto(BleLink* link, const QBluetoothUuid& uuid) {
    // Both spies exist before the connection is asked for, so neither signal can pass unrecorded.
    QSignalSpy su(link, &BleLink::connected);
    QSignalSpy trovati(link, &BleLink::discoveryFinished);
    link->connectToDevice();
    // Each step that times out gives nullptr, so the caller has to assert on the result before
    // using it.
    if (!QTest::qWaitFor([&] { return su.count() == 1; }, kAttesaMs)) return nullptr;
    link->discoverServices();
    if (!QTest::qWaitFor([&] { return trovati.count() == 1; }, kAttesaMs)) return nullptr;
    BleService* servizio = link->createService(uuid, link);
    // A device without the service gives no object, as the strap does when asked for the camera's
    // service.
    if (servizio == nullptr) return nullptr;
    servizio->discoverDetails();
    if (!QTest::qWaitFor([&] { return servizio->state() == QLowEnergyService::ServiceDiscovered; },
                         kAttesaMs))
      return nullptr;
    return servizio;
  }

  // Held by pointer because it can only be built once SetUp has a root, and because one test
  // destroys it halfway to see the clients without it.
  std::unique_ptr<SimulatedBluetooth> sim;
  SimBluetoothLe seam;
};

TEST_F(SimulatedBluetoothTest, TheStrapSendsItsRateEverySecondOnceNotificationsAreOn) {
  BleLink* link = seam.creaLink(verso(SimulatedBluetooth::kIndirizzoFascia), nullptr);
  // The link is created without a parent, so this pointer is what deletes it.
  std::unique_ptr<BleLink> proprietario(link);
  // Discovery happens inside servizioPronto, so this spy has to be in place before that call.
  QSignalSpy servizi(link, &BleLink::serviceDiscovered);
  BleService* servizio = servizioPronto(link, kServizioBattito);
  ASSERT_NE(servizio, nullptr);
  EXPECT_TRUE(servizi.contains({QVariant::fromValue(kServizioBattito)}));
  EXPECT_EQ(link->createService(kServizioComando, link), nullptr) << "a service the strap has not";
  ASSERT_TRUE(servizio->hasDescriptor(kMisura, kConfigurazione));

  QSignalSpy misure(servizio, &BleService::characteristicChanged);
  // The two bytes are the value 1, low byte first: the notification bit of the configuration
  // descriptor.
  servizio->writeDescriptor(kMisura, kConfigurazione, QByteArray::fromHex("0100"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return misure.count() == 1; }, kAttesaMs));
  EXPECT_EQ(misure[0][0].value<QBluetoothUuid>(), kMisura);
  // 72 is the rate the strap starts with, as no scenario line has set one yet.
  EXPECT_EQ(HeartRateMeasurement::battito(misure[0][1].toByteArray()), 72);
  esegui("strap bpm 300");
  ASSERT_TRUE(QTest::qWaitFor([&] { return misure.count() == 2; }, kAttesaMs));
  // Bit 0 of the flags 0x17 says the rate takes two bytes, low byte first: 0x2c + 256 * 0x01 = 44
  // + 256 = 300.
  EXPECT_EQ(misure[1][1].toByteArray(), QByteArray::fromHex("172c01")) << "two bytes above 255";
  // The strap sends what it is told to, and it is the client's parser that turns 300 down, with no
  // value instead of a wrong one.
  EXPECT_EQ(HeartRateMeasurement::battito(misure[1][1].toByteArray()), std::nullopt) << "no heart's rate";

  QSignalSpy giu(link, &BleLink::disconnected);
  esegui("strap drop");
  ASSERT_TRUE(QTest::qWaitFor([&] { return giu.count() == 1; }, kAttesaMs));
  // Read after the disconnection has arrived, so that the last of the four entries can be there.
  // Each search runs from a space to the line's end, so a beat of 720 would not pass for 72; the
  // order of the entries is not checked.
  const std::string log = readFile("/boardsim/bluetooth.log");
  EXPECT_NE(log.find(" strap connected\n"), std::string::npos);
  EXPECT_NE(log.find(" strap notifications on\n"), std::string::npos);
  EXPECT_NE(log.find(" strap beat 72\n"), std::string::npos);
  EXPECT_NE(log.find(" strap disconnected\n"), std::string::npos);
}

TEST_F(SimulatedBluetoothTest, TheCameraAnswersItsStatusAndKeepsTheRecordingItIsTold) {
  BleLink* link = seam.creaLink(verso(SimulatedBluetooth::kIndirizzoCamera), nullptr);
  std::unique_ptr<BleLink> proprietario(link);
  // Has to come before connecting: a link that asks for the wrong kind of address just waits, as
  // the test with the absent strap shows.
  link->setRandomAddress();
  BleService* servizio = servizioPronto(link, kServizioComando);
  ASSERT_NE(servizio, nullptr);
  for (const QBluetoothUuid& c : {kComando, kRichiesta, kRisposta})
    EXPECT_TRUE(servizio->hasCharacteristic(c));
  QSignalSpy risposte(servizio, &BleService::characteristicChanged);
  // Notifications go on before the first query, because its answer comes only as a changed
  // characteristic and would otherwise not be seen.
  servizio->writeDescriptor(kRisposta, kConfigurazione, GoProStatus::kAbilitaNotifiche);
  servizio->writeCharacteristic(kRichiesta, GoProStatus::kRichiestaStato);
  ASSERT_TRUE(QTest::qWaitFor([&] { return risposte.count() == 1; }, kAttesaMs));
  GoProStatus::Stato stato = GoProStatus::leggi(risposte[0][1].toByteArray());
  EXPECT_EQ(stato.registra, false);
  EXPECT_EQ(stato.batteria, 85u);

  servizio->writeCharacteristic(kComando, GoProStatus::kRegistrazioneOn);
  // Sent straight after the command without a wait between them: the camera has to take writes in
  // order, so this answer already shows the recording on.
  servizio->writeCharacteristic(kRichiesta, GoProStatus::kRichiestaStato);
  ASSERT_TRUE(QTest::qWaitFor([&] { return risposte.count() == 2; }, kAttesaMs));
  EXPECT_TRUE(sim->cameraRegistra());
  EXPECT_EQ(GoProStatus::leggi(risposte[1][1].toByteArray()).registra, true);

  // Silent, not deaf: the query has no answer, the command after it still works.
  esegui("camera silent");
  // Asked while the camera still records. Were it answered on arrival, that answer would be the
  // third and would say true, and the check for false on the third answer below would fail.
  servizio->writeCharacteristic(kRichiesta, GoProStatus::kRichiestaStato);
  servizio->writeCharacteristic(kComando, GoProStatus::kRegistrazioneOff);
  // With the camera silent there is no answer to wait for, so the simulator's own state is watched
  // instead.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !sim->cameraRegistra(); }, kAttesaMs));
  esegui("camera talking");
  servizio->writeCharacteristic(kRichiesta, GoProStatus::kRichiestaStato);
  ASSERT_TRUE(QTest::qWaitFor([&] { return risposte.count() == 3; }, kAttesaMs));
  EXPECT_EQ(GoProStatus::leggi(risposte[2][1].toByteArray()).registra, false);
  const std::string log = readFile("/boardsim/bluetooth.log");
  EXPECT_NE(log.find(" camera recording on\n"), std::string::npos);
  EXPECT_NE(log.find(" camera recording off\n"), std::string::npos);
}

TEST_F(SimulatedBluetoothTest, ALinkToAnAbsentDeviceOrWithTheWrongAddressTypeWaitsUntilItCan) {
  esegui("strap absent");
  BleLink* link = seam.creaLink(verso(SimulatedBluetooth::kIndirizzoFascia), nullptr);
  std::unique_ptr<BleLink> proprietario(link);
  // The strap's address is public until the scenario makes it random, so this link asks for a kind
  // the strap does not have yet.
  link->setRandomAddress();
  QSignalSpy su(link, &BleLink::connected);
  link->connectToDevice();
  // A wait that is meant to run out, so it is kept short: it costs its whole 300 ms whenever the
  // test passes.
  EXPECT_FALSE(QTest::qWaitFor([&] { return su.count() > 0; }, 300));
  esegui("strap present");
  EXPECT_FALSE(QTest::qWaitFor([&] { return su.count() > 0; }, 300)) << "a public address asked as random";
  esegui("strap random on");
  esegui("strap present");
  // The request made at the start is still pending and is the one that succeeds; connectToDevice
  // is not called again.
  EXPECT_TRUE(QTest::qWaitFor([&] { return su.count() == 1; }, kAttesaMs));
}

TEST_F(SimulatedBluetoothTest, AScanReportsEachDeviceOnceAndEndsInItsTime) {
  // A short scan, so that its end falls well inside kAttesaMs.
  esegui("ble scan 1");
  esegui("ble flood 2000");
  // The doubled backslashes leave the escapes for the scenario's parser to turn into a line feed
  // and a bell. Both are gone from the name the scan reports, while the <b> stays as it was.
  esegui("strap name Evil\\x0a<b>Strap\\x07");
  std::unique_ptr<BleScanner> scanner(seam.creaScanner(nullptr));
  QSignalSpy trovati(scanner.get(), &BleScanner::deviceDiscovered);
  QSignalSpy fine(scanner.get(), &BleScanner::finished);
  scanner->start();
  EXPECT_TRUE(scanner->isActive());
  ASSERT_TRUE(QTest::qWaitFor([&] { return fine.count() == 1; }, kAttesaMs));
  EXPECT_FALSE(scanner->isActive());
  QSet<QString> indirizzi;
  QString nomeFascia;
  int classici = 0;
  for (const QList<QVariant>& t : trovati) {
    const auto info = t[0].value<QBluetoothDeviceInfo>();
    indirizzi.insert(info.address().toString());
    if (info.address().toString() == SimulatedBluetooth::kIndirizzoFascia) nomeFascia = info.name();
    // Adds one for each device without the low energy flag, which the scan still reports: leaving
    // those out is up to its user.
    classici += !(info.coreConfigurations() & QBluetoothDeviceInfo::LowEnergyCoreConfiguration);
  }
  // A set keeps an address once, so equal counts mean that no device was reported twice.
  EXPECT_EQ(indirizzi.size(), trovati.count()) << "once a scan";
  // 1000 + 1 + 1 is a ceiling and not an exact count, since how much of the crowd is heard depends
  // on the scan's time.
  EXPECT_LE(trovati.count(), 1002) << "the flood's 1000 devices, the strap and the camera";
  EXPECT_GT(classici, 0) << "some of the crowd are not LE devices";
  EXPECT_TRUE(indirizzi.contains(SimulatedBluetooth::kIndirizzoCamera));
  EXPECT_EQ(nomeFascia, "Evil<b>Strap") << "no control characters or line breaks";
  // A new scan reports them again.
  scanner->start();
  ASSERT_TRUE(QTest::qWaitFor([&] { return fine.count() == 2; }, kAttesaMs));
  // The spy still holds the first scan's devices and the set was not extended, so a single device
  // from the second scan makes the count larger.
  EXPECT_GT(trovati.count(), indirizzi.size());
}

TEST_F(SimulatedBluetoothTest, TheAdapterPairsTheCameraIntoItsStoreAndRefusesWhenTold) {
  std::unique_ptr<BleAdapter> adattatore(seam.creaAdapter(nullptr));
  // The adapter learns its address only after it has been created, so it has to be waited for.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return adattatore->address() == SimulatedBluetooth::kIndirizzoAdattatore; }, kAttesaMs));
  QSignalSpy finiti(adattatore.get(), &BleAdapter::pairingFinished);
  QSignalSpy errori(adattatore.get(), &BleAdapter::error);
  const QBluetoothAddress camera(QString::fromLatin1(SimulatedBluetooth::kIndirizzoCamera));
  adattatore->requestPairing(camera, QBluetoothLocalDevice::Paired);
  ASSERT_TRUE(QTest::qWaitFor([&] { return finiti.count() == 1; }, kAttesaMs));
  EXPECT_EQ(finiti[0][1].value<QBluetoothLocalDevice::Pairing>(), QBluetoothLocalDevice::Paired);
  EXPECT_EQ(adattatore->pairingStatus(camera), QBluetoothLocalDevice::Paired);
  // Pairings are kept as BlueZ keeps them, in a folder named after the device inside one named
  // after the adapter.
  EXPECT_TRUE(QDir(QString::fromStdString(root()) + "/var/lib/bluetooth/00:11:22:33:44:55/C0:DE:00:00:00:02")
                  .exists());
  // Removing a pairing ends with the same signal as making one, so the count goes on to 2.
  adattatore->requestPairing(camera, QBluetoothLocalDevice::Unpaired);
  ASSERT_TRUE(QTest::qWaitFor([&] { return finiti.count() == 2; }, kAttesaMs));
  EXPECT_EQ(adattatore->pairingStatus(camera), QBluetoothLocalDevice::Unpaired);
  esegui("camera pairing refuse");
  adattatore->requestPairing(camera, QBluetoothLocalDevice::Paired);
  // A refusal comes as an error, and the status stays as the unpairing left it.
  ASSERT_TRUE(QTest::qWaitFor([&] { return errori.count() == 1; }, kAttesaMs));
  EXPECT_EQ(adattatore->pairingStatus(camera), QBluetoothLocalDevice::Unpaired);
}

TEST_F(SimulatedBluetoothTest, WithoutTheSimulatorEveryCallFailsAsOnABoardWithoutAnAdapter) {
  // Gone before the clients are created, so none of them ever finds a simulator to talk to.
  sim.reset();
  std::unique_ptr<BleScanner> scanner(seam.creaScanner(nullptr));
  std::unique_ptr<BleLink> link(seam.creaLink(verso(SimulatedBluetooth::kIndirizzoFascia), nullptr));
  std::unique_ptr<BleAdapter> adattatore(seam.creaAdapter(nullptr));
  QSignalSpy erroreScansione(scanner.get(), &BleScanner::error);
  QSignalSpy erroreLink(link.get(), &BleLink::error);
  QSignalSpy errorePairing(adattatore.get(), &BleAdapter::error);
  scanner->start();
  link->connectToDevice();
  adattatore->requestPairing(QBluetoothAddress(QStringLiteral("C0:DE:00:00:00:02")),
                             QBluetoothLocalDevice::Paired);
  // The three requests are under way together and one wait covers them. Each client must report
  // exactly one error: a repeated one would take its count past 1.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return erroreScansione.count() == 1 && erroreLink.count() == 1 && errorePairing.count() == 1; },
      kAttesaMs));
  EXPECT_EQ(erroreScansione[0][0].value<QBluetoothDeviceDiscoveryAgent::Error>(),
            QBluetoothDeviceDiscoveryAgent::InputOutputError);
  EXPECT_EQ(erroreLink[0][0].value<QLowEnergyController::Error>(),
            QLowEnergyController::InvalidBluetoothAdapterError);
  EXPECT_FALSE(scanner->isActive());
}

// A line longer than the protocol's is none of it, on either side: the
// simulator drops a client that sends one, the seam a simulator that does.
TEST_F(SimulatedBluetoothTest, TheSimulatorDropsAClientWhoseLineIsLongerThanTheSeamTakes) {
  // The two lengths on either side of the limit; the line feed is not part of them.
  const struct {
    const char* what;
    int lunghezza;
    bool tenuta;
  } cases[] = {{"a line of the largest length", BleSimProtocol::kRigaMassima, true},
               {"one byte longer", BleSimProtocol::kRigaMassima + 1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QLocalSocket client;
    // A bare socket in place of the seam, so that the test decides each byte of the line.
    client.connectToServer(BleSimProtocol::kNodo.qstr());
    ASSERT_TRUE(client.waitForConnected(kAttesaMs));
    client.write("SCANNER\n" + QByteArray(c.lunghezza, 'x') + "\nSTART\n");
    // For the line that is accepted this wait runs out, which is how the connection is seen to
    // last.
    const bool persa =
        QTest::qWaitFor([&] { return client.state() == QLocalSocket::UnconnectedState; }, 1000);
    EXPECT_EQ(persa, !c.tenuta);
    if (c.tenuta) {
      // The accepted line means nothing to the simulator and is passed over, so START after it
      // still brings devices.
      ASSERT_TRUE(QTest::qWaitFor([&] { return client.canReadLine(); }, kAttesaMs));
      EXPECT_TRUE(client.readLine().startsWith("DEVICE ")) << "the scan after it runs";
    }
  }
}

// Has no simulator, unlike the fixture above, because the test itself listens on the simulator's
// node.
class SimBluetoothLeLineTest : public RootTest {};

TEST_F(SimBluetoothLeLineTest, TheSeamDropsASimulatorWhoseLineIsLongerThanItTakes) {
  qRegisterMetaType<QBluetoothDeviceInfo>();
  qRegisterMetaType<QBluetoothDeviceDiscoveryAgent::Error>();
  QLocalServer simulatore;
  // A socket file left behind would make listen() fail, and so would a missing folder, hence the
  // two steps before it.
  QLocalServer::removeServer(BleSimProtocol::kNodo.qstr());
  QDir().mkpath(QString::fromStdString(root() + "/dev"));
  ASSERT_TRUE(simulatore.listen(BleSimProtocol::kNodo.qstr()));
  SimBluetoothLe seam;
  std::unique_ptr<BleScanner> scanner(seam.creaScanner(nullptr));
  QSignalSpy trovati(scanner.get(), &BleScanner::deviceDiscovered);
  QSignalSpy errori(scanner.get(), &BleScanner::error);
  scanner->start();
  ASSERT_TRUE(simulatore.waitForNewConnection(kAttesaMs));
  // The server owns this socket and deletes it, so it is not freed here.
  QLocalSocket* presa = simulatore.nextPendingConnection();
  // A device whose line is one byte too long, between two good ones.
  const QByteArray lunga = "DEVICE C0:DE:00:00:00:0B 1 - " + QByteArray(16356, 'a');
  // The text before the name takes 29 bytes, and 29 + 16356 = 16385, one more than the limit of
  // 16384. Should the limit change, this assertion fails before the test can prove the wrong
  // thing.
  ASSERT_EQ(lunga.size(), BleSimProtocol::kRigaMassima + 1);
  // All three lines go out in one write, so the last good one has been sent already when the long
  // one is met and must still not be reported.
  presa->write("DEVICE C0:DE:00:00:00:0A 1 - 41\n" + lunga + "\nDEVICE C0:DE:00:00:00:0C 1 - 43\n");
  ASSERT_TRUE(QTest::qWaitFor([&] { return errori.count() == 1; }, kAttesaMs));
  EXPECT_EQ(errori[0][0].value<QBluetoothDeviceDiscoveryAgent::Error>(),
            QBluetoothDeviceDiscoveryAgent::InputOutputError);
  ASSERT_EQ(trovati.count(), 1) << "the device before it only";
  EXPECT_EQ(trovati[0][0].value<QBluetoothDeviceInfo>().address().toString(), "C0:DE:00:00:00:0A");
  EXPECT_FALSE(scanner->isActive());
}

// Checks the parser alone, with no peers and no root. A value is accepted when it fits the word's
// range, not when it is plausible: 300 beats pass, although the client's parser rejects them,
// while 70000 does not fit in two bytes.
TEST(SimulatedBluetoothScenarioTest, TheScenarioWordsOfThePeers) {
  const struct {
    const char* what;
    const char* riga;
    bool valida;
  } cases[] = {
      {"a peer gone from the start", "strap absent", true},
      {"timed", "at 12.5 camera silent", true},
      {"slowness in ms", "at 3 strap slow 250", true},
      {"a name with escapes", "camera name HERO \\x01 9", true},
      {"an address", "strap address AA:BB:CC:DD:EE:FF", true},
      {"a heart rate of two bytes", "strap bpm 300", true},
      {"flood", "at 1 ble flood 1000", true},
      {"scan length", "ble scan 5", true},
      {"pairing refused", "camera pairing refuse", true},
      {"unknown word", "strap dance", false},
      {"a rate out of range", "strap bpm 70000", false},
      {"battery of the strap", "strap battery 50", false},
      {"a bad address", "camera address AA:BB", false},
      {"a switch without its value", "camera recording", false},
      {"flood out of range", "ble flood -1", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Scenario s;
    std::string errore;
    EXPECT_EQ(s.leggi(c.riga, errore), c.valida) << errore;
  }
}

}  // namespace
