/*
 * Exercises the strap client and its measurement parser with neither a radio nor real waiting. A
 * fake seam hands the client its scanners, links and services; the tests play the strap by calling
 * those fakes, then read the outcome from signal spies and from the links the seam has recorded.
 * Time is a counter moved on by the tests, so each timeout can be checked to the second. Deleted
 * objects are counted as gone only after the pending deletions have been run. Tests that go
 * through a table of cases on the client build a fresh client and seam for each case.
 */
#include "peripherals/bluetooth/HeartRate.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QSignalSpy>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>

#include "core/AcquisitionSettings.h"
#include "peripherals/bluetooth/HeartRateMeasurement.h"
#include "tests/peripherals/bluetooth/FakeBle.h"
#include "tests/peripherals/bluetooth/OneLinePerKind.h"
#include "tests/support/GlobalVehicleTest.h"

namespace {

const QBluetoothUuid kServizio(QBluetoothUuid::HeartRate);
const QBluetoothUuid kMisura(QBluetoothUuid::HeartRateMeasurement);
const QBluetoothUuid kConfigurazione(QBluetoothUuid::ClientCharacteristicConfiguration);
// The stored form of a strap: a blank, the 17-character address, then a name and more text. Only
// the address part is expected to reach the link.
const char* const kFascia = " C0:DE:00:00:00:01 Polar H10 SIM  HEART RATE";

// Takes ints so that values above 127, such as 0xC8, can be written in braces without a narrowing
// error. The bytes are appended one at a time, so a zero byte is kept and does not end the array.
QByteArray byte(std::initializer_list<int> valori) {
  QByteArray b;
  for (int v : valori) b += static_cast<char>(v);
  return b;
}

TEST(HeartRateMeasurementTest,
     TheRateInOneOrTwoBytesByTheFlagsAndNothingFromAShortNotificationOrAnImpossibleRate) {
  // Bit 0 of the first byte chooses the format. 0x16 has it clear, so one byte follows: 0x48 is
  // 72. 0x17 has it set, so two bytes follow, low byte first: 48 00 is 72, 00 01 is 256 and 2C 01
  // is 300. Above 255 no rate is given, even though the notification is complete.
  const struct {
    const char* what;
    QByteArray valore;
    std::optional<int> battito;
  } cases[] = {
      {"8-bit value, sensor contact flags", byte({0x16, 0x48}), 72},
      {"8-bit value above 127 is never negative", byte({0x00, 0xC8}), 200},
      {"8-bit limits: 0", byte({0x00, 0x00}), 0},
      {"8-bit limits: 255", byte({0x00, 0xFF}), 255},
      {"16-bit value", byte({0x17, 0x48, 0x00}), 72},
      {"16-bit value at the highest rate a strap reports", byte({0x01, 0xFF, 0x00}), 255},
      {"16-bit value just past it", byte({0x01, 0x00, 0x01}), std::nullopt},
      {"16-bit value of 300", byte({0x01, 0x2C, 0x01}), std::nullopt},
      {"16-bit limit", byte({0x01, 0xFF, 0xFF}), std::nullopt},
      {"energy and RR fields after the rate are not read", byte({0x18, 0x48, 0x10, 0x00, 0x20, 0x03}), 72},
      {"empty", QByteArray(), std::nullopt},
      {"flags alone", byte({0x16}), std::nullopt},
      {"16-bit flag with one byte of rate", byte({0x17, 0x48}), std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Both sides are optionals, so a rate of 0 and no rate at all are different results.
    EXPECT_EQ(HeartRateMeasurement::battito(c.valore), c.battito);
  }
  // Every length up to 20 bytes, either format: a rate exactly when it fits.
  for (int flags : {0x00, 0x01}) {
    for (int lunghezza = 0; lunghezza <= 20; ++lunghezza) {
      SCOPED_TRACE(lunghezza);
      QByteArray valore(lunghezza, char(0));
      // The guards keep the writes inside the array at lengths 0 and 1. From the third byte on all
      // stays zero, so the 16-bit form reads 48 00, which is 72; a larger high byte would be
      // refused for its value and hide what the length does.
      if (lunghezza > 0) valore[0] = char(flags);
      if (lunghezza > 1) valore[1] = char(0x48);
      // The flags byte plus one byte of rate makes 2, plus two bytes makes 3. Two bytes are
      // therefore enough with flags 0 and too few with flags 1.
      const bool entra = lunghezza >= (flags == 0 ? 2 : 3);
      EXPECT_EQ(HeartRateMeasurement::battito(valore).has_value(), entra);
    }
  }
}

// The strap client on the test's seam and clock, in the test's thread.
class HeartRateTest : public GlobalVehicleTest {
 protected:
  void SetUp() override {
    GlobalVehicleTest::SetUp();
    // The identifier is stored before the client is initialised, so a test has only to switch the
    // connection on to get a link to this strap.
    acquisitionSettings.setNomeBt(kFascia);
    client.inizializzaClasse();
  }
  static void consegna() {
    // Qt's processEvents does not carry out deleteLater requests when no event loop is running, so
    // they are sent by hand. Without this, replaced links and services would still count as alive.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
  }
  // Seconds pass, the supervision ticking every second.
  void passano(int secondi) {
    // Time moves in steps of one second because the supervision acts only when called: one jump of
    // 60 s would be a single tick, where the rebuild rule needs many. The clock goes first, so
    // both checks see the new second.
    for (int i = 0; i < secondi; ++i) {
      adesso += 1000;
      client.controllaConnessione();
      client.controllaRicezioneBattiti();
      consegna();
    }
  }
  // The strap answers the last link: up, its services, notifications on.
  void collegata() {
    FakeLink* link = ble.ultimo();
    // ASSERT_NE returns from the function it stands in, which must therefore return void. It ends
    // this helper only; the calling test goes on.
    ASSERT_NE(link, nullptr);
    link->collega();
    link->trovaServizi({kServizio});
    FakeService* servizio = link->servizio(kServizio);
    ASSERT_NE(servizio, nullptr);
    servizio->scopre({{kMisura, {}, {kConfigurazione}}});
  }
  // Looked up afresh at each call, because a rebuild replaces the last link and its services. It
  // is null until a link exists, so tests use it after collegata.
  FakeService* servizio() const { return ble.ultimo() ? ble.ultimo()->servizio(kServizio) : nullptr; }

  // The flusher of the clients' logs reads it from its own thread.
  std::atomic<std::int64_t> adesso{1000000};
  // The order of these members matters. The clock and the seam are declared before the client that
  // is built on them, and the spies after it; destruction runs in reverse, so the client goes
  // while both still exist.
  FakeBle ble;
  HeartRate client{ble, [this] { return adesso.load(); }};
  QSignalSpy battiti{&client, &HeartRate::beat};
  QSignalSpy riavvii{&client, &HeartRate::riavviaBt};
  QSignalSpy connessa{&client, &HeartRate::fasciaConnessa};
  QSignalSpy disconnessa{&client, &HeartRate::fasciaDisconnessa};
};

TEST_F(HeartRateTest, FromLinkToBeatsNotificationsEnabledAndOnlyMeasurementsCount) {
  client.attivaConnessione(true);
  // The link is made by the switching on itself: no supervision tick has run yet.
  ASSERT_EQ(ble.link.size(), 1);
  EXPECT_EQ(ble.ultimo()->indirizzo, "C0:DE:00:00:00:01");
  EXPECT_FALSE(ble.ultimo()->casuale) << "Polar H7: a public address";
  EXPECT_EQ(ble.ultimo()->connessioni, 1);
  collegata();
  EXPECT_EQ(connessa.count(), 1);
  ASSERT_EQ(servizio()->descrittoriScritti.size(), 1u);
  // The value is sent low byte first, so 01 00 is 0x0001, the bit that turns notifications on in
  // the client configuration descriptor.
  EXPECT_EQ(servizio()->descrittoriScritti[0].second, QByteArray::fromHex("0100"));
  EXPECT_FALSE(ble.scanner[0]->attiva) << "the scan stops once the strap is linked";

  // Of these four only the first and the last are beats. The second would read as 80 but comes
  // from another characteristic, the third has flags and no rate, and the last is 0x005A, that is
  // 90.
  servizio()->notifica(kMisura, byte({0x16, 0x48}));
  servizio()->notifica(QBluetoothUuid(QBluetoothUuid::BodySensorLocation), byte({0x16, 0x50}));
  servizio()->notifica(kMisura, byte({0x17}));
  servizio()->notifica(kMisura, byte({0x17, 0x5A, 0x00}));
  ASSERT_EQ(battiti.count(), 2);
  EXPECT_EQ(battiti[0][0].toInt(), 72);
  EXPECT_EQ(battiti[1][0].toInt(), 90);
}

TEST_F(HeartRateTest, TheStrapAddressComesFromTheStoredIdentifier) {
  const struct {
    const char* what;
    const char* nomeBt;
    const char* indirizzo;  // null: no link at all
  } cases[] = {
      {"the default: no strap", " 00:00:00:00:00:00  NoDevice", nullptr},
      {"an identifier with name and more text", " AA:BB:CC:DD:EE:FF Strap 12  HEART RATE",
       "AA:BB:CC:DD:EE:FF"},
      {"16 characters or fewer: no strap", " AA:BB:CC:DD:EE", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FakeBle seam;
    // The fixture's client was initialised with another identifier, so each case gets its own
    // client, initialised after its identifier is stored. The clock is still the shared one.
    HeartRate fascia(seam, [this] { return adesso.load(); });
    QSignalSpy richieste(&fascia, &HeartRate::riavviaBt);
    acquisitionSettings.setNomeBt(c.nomeBt);
    fascia.inizializzaClasse();
    fascia.attivaConnessione(true);
    // passano would tick the fixture's client, not this one, so the seconds are counted here. Six
    // hundred of them are far past both the rebuild and the one-minute limits.
    for (int i = 0; i < 600; ++i) {
      adesso += 1000;
      fascia.controllaConnessione();
    }
    consegna();
    if (c.indirizzo == nullptr) {
      EXPECT_TRUE(seam.link.isEmpty());
      EXPECT_EQ(richieste.count(), 0) << "ten minutes without a strap chosen ask for nothing";
    } else {
      ASSERT_FALSE(seam.link.isEmpty());
      EXPECT_EQ(seam.ultimo()->indirizzo, c.indirizzo);
    }
  }
}

TEST_F(HeartRateTest, AnotherStrapOrTypeRebuildsTheLinkTheSameOneChangesNothing) {
  client.attivaConnessione(true);
  ASSERT_EQ(ble.link.size(), 1);
  client.connectToFascia("C0:DE:00:00:00:01");
  client.connectToFascia("C0:DE:00:00:00:01");
  EXPECT_EQ(ble.link.size(), 1);
  // The address stays the same and only the type changes, which is enough for a new link: the kind
  // of address, public or random, follows from the type.
  acquisitionSettings.setTipoFasciaBT(1);
  client.connectToFascia("C0:DE:00:00:00:01");
  consegna();
  ASSERT_EQ(ble.link.size(), 2);
  EXPECT_TRUE(ble.ultimo()->casuale) << "Polar H10: a random address";
  EXPECT_EQ(ble.vivi(), 1) << "the old link is gone";
  client.connectToFascia("AA:BB:CC:DD:EE:FF");
  ASSERT_EQ(ble.link.size(), 3);
  EXPECT_EQ(ble.ultimo()->indirizzo, "AA:BB:CC:DD:EE:FF");
  // One report for each of the two replacements, though neither link had come up. Asking for the
  // same strap twice added none.
  EXPECT_EQ(disconnessa.count(), 2);
}

TEST_F(HeartRateTest, AnAbsentStrapIsRebuiltEveryFiveSecondsAndRestartedOnceAMinute) {
  client.attivaConnessione(true);
  // A mark is old once more than its time has passed: on whole seconds, the
  // tick after.
  passano(60);
  // The first link dates from second 0 and is more than 5 s old at second 6, so rebuilds fall at
  // 6, 12 and so on up to 60, which makes ten.
  EXPECT_EQ(ble.link.size(), 1 + 10) << "a new link once more than 5 s have passed";
  EXPECT_EQ(riavvii.count(), 0);
  passano(1);
  EXPECT_EQ(riavvii.count(), 1) << "more than 60 s without a link";
  passano(60);
  EXPECT_EQ(riavvii.count(), 1) << "at most once a minute";
  passano(1);
  EXPECT_EQ(riavvii.count(), 2);
  EXPECT_EQ(ble.vivi(), 1);
}

TEST_F(HeartRateTest, NoOneMinuteRuleWhileTheCameraIsLinkedOrTheSupervisionSuspended) {
  client.attivaConnessione(true);
  client.setGoproConnessa(true);
  // The camera holds back the restart requests and not the rebuilds: one every 6 s gives 100 in
  // 600 s.
  passano(600);
  EXPECT_EQ(riavvii.count(), 0) << "ten minutes with the camera linked";
  EXPECT_EQ(ble.link.size(), 1 + 100) << "but the rebuilds go on";
  client.setGoproConnessa(false);
  passano(60);
  EXPECT_EQ(riavvii.count(), 0) << "the minute counts from the camera's disconnection";
  passano(1);
  EXPECT_EQ(riavvii.count(), 1);
  client.setSospensione(true);
  // At one request every 61 s, these 300 s would have brought four more without the suspension.
  passano(300);
  EXPECT_EQ(riavvii.count(), 1) << "suspended";
}

TEST_F(HeartRateTest, ASilentStrapAsksForARestartEveryFifteenSeconds) {
  client.attivaConnessione(true);
  collegata();
  servizio()->notifica(kMisura, byte({0x16, 0x48}));
  // The silence is measured from the beat just sent. At 15 s it is not yet more than 15, at 16 the
  // request goes out, and the count starts again from there, so the next comes at 32.
  passano(15);
  EXPECT_EQ(riavvii.count(), 0);
  passano(1);
  EXPECT_EQ(riavvii.count(), 1);
  passano(16);
  EXPECT_EQ(riavvii.count(), 2);
  EXPECT_EQ(ble.link.size(), 1) << "the link stays until the restart is prepared";
}

TEST_F(HeartRateTest, AfterARestartPreparationNoLinkForTenSecondsThenOneAtOnce) {
  client.attivaConnessione(true);
  collegata();
  QSignalSpy errore(&client, &HeartRate::erroreRicerca);
  client.preparaRiavvio();
  // The pending deletion has to run before the live links are counted.
  consegna();
  EXPECT_EQ(errore.count(), 1);
  EXPECT_EQ(ble.vivi(), 0) << "the link is dropped";
  passano(10);
  EXPECT_EQ(ble.link.size(), 1) << "nothing during the wait";
  passano(1);
  EXPECT_EQ(ble.link.size(), 2) << "the first rebuild comes in the second after the wait";
}

TEST_F(HeartRateTest, SwitchingOnTwiceDoesTheWorkOnceAndOffDropsTheLinkWithoutAReport) {
  client.attivaConnessione(true);
  client.attivaConnessione(true);
  EXPECT_EQ(ble.link.size(), 1);
  client.attivaConnessione(false);
  consegna();
  EXPECT_EQ(ble.vivi(), 0);
  EXPECT_EQ(disconnessa.count(), 0);
  // Switched on, the same 120 s without a strap would bring 20 rebuilds and one restart request.
  passano(120);
  EXPECT_EQ(ble.link.size(), 1) << "off: no rebuilds";
  EXPECT_EQ(riavvii.count(), 0);
}

TEST_F(HeartRateTest, ErrorsThatAskForARestart) {
  client.attivaConnessione(true);
  // The clock stands still through this whole test, yet three requests come out: those raised by
  // errors are not held to the once-a-minute limit of the supervision.
  ble.scanner[0]->sbaglia(QBluetoothDeviceDiscoveryAgent::PoweredOffError);
  EXPECT_EQ(riavvii.count(), 0) << "other scan errors are logged only";
  ble.scanner[0]->sbaglia(QBluetoothDeviceDiscoveryAgent::InputOutputError);
  EXPECT_EQ(riavvii.count(), 1);
  ble.ultimo()->sbaglia(QLowEnergyController::ConnectionError);
  EXPECT_EQ(riavvii.count(), 1);
  ble.ultimo()->sbaglia(QLowEnergyController::InvalidBluetoothAdapterError);
  EXPECT_EQ(riavvii.count(), 2);
  // Error 4 on a live link: the link is lost too.
  collegata();
  ble.ultimo()->sbaglia(QLowEnergyController::InvalidBluetoothAdapterError);
  EXPECT_EQ(riavvii.count(), 3);
  // The earlier errors struck a link that was not up, and none of them was reported as a
  // disconnection. Only the loss of the live link is.
  EXPECT_EQ(disconnessa.count(), 1);
}

TEST_F(HeartRateTest, AStrapThatConnectsAndDropsForAMinuteLeavesOneLinkAndOneServiceObject) {
  client.attivaConnessione(true);
  for (int i = 0; i < 60; ++i) {
    collegata();
    // The rates run from 60 to 119, so they fit the one-byte format that 0x16 announces.
    servizio()->notifica(kMisura, byte({0x16, 60 + i}));
    ble.ultimo()->scollega();
    adesso += 1000;
    client.controllaConnessione();
    client.controllaRicezioneBattiti();
    consegna();
    int serviziVivi = 0;
    // A QPointer turns null when its object is deleted, so this counts the service objects still
    // alive and not the ones ever created.
    for (const QPointer<FakeService>& s : ble.ultimo()->servizi) serviziVivi += s ? 1 : 0;
    ASSERT_LE(serviziVivi, 1) << "round " << i;
  }
  EXPECT_EQ(ble.link.size(), 1) << "the same link reconnects";
  // One connection from the switching on and one after each of the 60 drops.
  EXPECT_EQ(ble.ultimo()->connessioni, 61);
  EXPECT_EQ(connessa.count(), 60);
  EXPECT_EQ(disconnessa.count(), 60);
  EXPECT_EQ(battiti.count(), 60);
  EXPECT_EQ(riavvii.count(), 0);
  // And it comes back to a plain link afterwards.
  collegata();
  servizio()->notifica(kMisura, byte({0x16, 0x48}));
  EXPECT_EQ(battiti.count(), 61);
}

TEST_F(HeartRateTest, TheScanListsLowEnergyDevicesAndRunsOnWhileTheStrapIsAway) {
  QSignalSpy trovati(&client, &HeartRate::deviceDiscovered);
  QSignalSpy fine(&client, &HeartRate::finished);
  client.deviceSearch();
  FakeScanner* scanner = ble.scanner[0];
  scanner->vede(dispositivo("AA:BB:CC:DD:EE:01", "LE", {kServizio}));
  scanner->vede(dispositivo("AA:BB:CC:DD:EE:02", "Classic", {}, false));
  scanner->finisce();
  EXPECT_EQ(trovati.count(), 1);
  EXPECT_EQ(fine.count(), 1);
  EXPECT_FALSE(scanner->attiva) << "off: one scan";
  client.attivaConnessione(true);
  // The search and the switching on have both used this scanner already, so the restart is checked
  // as a difference from here.
  const int avvii = scanner->avvii;
  scanner->finisce();
  EXPECT_TRUE(scanner->attiva) << "on and away: the scan starts again";
  EXPECT_EQ(scanner->avvii, avvii + 1);
}

// The device list waits for the end of the scan it asked for, whatever
// ends that scan; the strap's own scan, stopped as the list asks for its
// own, is not the list's.
TEST_F(HeartRateTest, AScanAskedForEndsOnceWhateverEndsIt) {
  using Passo = std::function<void(HeartRate&, FakeBle&)>;
  const Passo nulla = [](HeartRate&, FakeBle&) {};
  const Passo accesa = [](HeartRate& c, FakeBle&) { c.attivaConnessione(true); };
  const struct {
    const char* what;
    Passo prima;
    Passo fine;
  } cases[] = {
      {"it runs its course", nulla, [](HeartRate&, FakeBle& b) { b.scanner[0]->finisce(); }},
      {"after the strap's own scan", accesa, [](HeartRate&, FakeBle& b) { b.scanner[0]->finisce(); }},
      {"an error ends it", nulla,
       [](HeartRate&, FakeBle& b) { b.scanner[0]->sbaglia(QBluetoothDeviceDiscoveryAgent::UnknownError); }},
      {"the strap switched on meanwhile links, which stops the scan", nulla,
       [](HeartRate& c, FakeBle& b) {
         c.attivaConnessione(true);
         b.ultimo()->collega();
       }},
      {"the connection switched off", accesa, [](HeartRate& c, FakeBle&) { c.attivaConnessione(false); }},
      {"a Bluetooth restart is prepared", nulla,
       [](HeartRate& c, FakeBle&) {
         c.attivaConnessione(true);
         c.preparaRiavvio();
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FakeBle seam;
    HeartRate fascia(seam, [this] { return adesso.load(); });
    fascia.inizializzaClasse();
    c.prima(fascia, seam);
    // The spy is in place before the connection is switched off, so a report wrongly given for the
    // strap's own scan, stopped in the next step, would show up in the count of 0 below.
    QSignalSpy fine(&fascia, &HeartRate::finished);
    // As the list does at each show: the connection off, then its scan.
    fascia.attivaConnessione(false);
    fascia.deviceSearch();
    EXPECT_EQ(fine.count(), 0);
    EXPECT_TRUE(seam.scanner[0]->attiva);
    c.fine(fascia, seam);
    EXPECT_EQ(fine.count(), 1);
    fascia.attivaConnessione(false);
    EXPECT_EQ(fine.count(), 1) << "told once";
    // Pending deletions run while this case's seam and client still exist.
    consegna();
  }
}

// Whatever the strap, or a device in reach, does over and over, each kind
// of line it makes the client log is written once a second, and the count
// of the rest later.
TEST_F(HeartRateTest, AStrapCannotFillTheStoreThroughTheLog) {
  using Atto = std::function<void(HeartRate&, FakeBle&)>;
  const Atto nulla = [](HeartRate&, FakeBle&) {};
  // Hides the fixture's helper of the same name, which works on the fixture's seam; this one works
  // on the seam of the case.
  const Atto collegata = [](HeartRate&, FakeBle& b) {
    b.ultimo()->collega();
    b.ultimo()->trovaServizi({kServizio});
    b.ultimo()->servizio(kServizio)->scopre({{kMisura, {}, {kConfigurazione}}});
  };
  // Here prima brings the client to the state the case needs, atto is what gets repeated, and tipi
  // holds the start of each line one atto logs, in the order logged.
  const struct {
    const char* what;
    Atto prima;
    Atto atto;
    std::vector<std::string> tipi;
  } cases[] = {
      {"notifications too short for a rate",
       collegata,
       [](HeartRate&, FakeBle& b) { b.ultimo()->servizio(kServizio)->notifica(kMisura, byte({0x17})); },
       {"Heartrate: misura di "}},
      {"a strap that links and drops",
       nulla,
       [](HeartRate&, FakeBle& b) {
         b.ultimo()->collega();
         b.ultimo()->trovaServizi({kServizio});
         b.ultimo()->scollega();
       },
       {"Heartrate:Dispositivo connesso, stoppo la scansione",
        "Heartrate: serviceDiscovered: ", "Heartrate: Service scan done ",
        "Heartrate:Remote device disconnected ", "Heartrate:Provo a riconnettermi e riavvio la scansione",
        "Heartrate:creo controllore ma controllore già esistente"}},
      {"the strap seen again and again by a scan",
       nulla,
       [](HeartRate&, FakeBle& b) {
         b.scanner[0]->vede(dispositivo("C0:DE:00:00:00:01", "Polar", {kServizio}));
       },
       {"HeartRate: trovata fascia durante la scansione"}},
      {"scans that end at once",
       nulla,
       [](HeartRate&, FakeBle& b) { b.scanner[0]->finisce(); },
       {"Heartrate:fine scansione,"}},
      {"scans that fail",
       nulla,
       [](HeartRate&, FakeBle& b) { b.scanner[0]->sbaglia(QBluetoothDeviceDiscoveryAgent::UnknownError); },
       {"Heartrate: errore durante la scansione errore:"}},
      {"link errors that ask for a restart",
       nulla,
       [](HeartRate&, FakeBle& b) {
         b.ultimo()->sbaglia(QLowEnergyController::InvalidBluetoothAdapterError);
       },
       {"Heartrate:Controller Error erorre: ", "Heartrate:controller error 4, riavvio il bluetooth"}},
      {"service errors",
       collegata,
       [](HeartRate&, FakeBle& b) {
         emit b.ultimo()->servizio(kServizio)->error(QLowEnergyService::UnknownError);
       },
       {"Heartrate:HR service error:"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FakeBle seam;
    HeartRate fascia(seam, [this] { return adesso.load(); });
    fascia.inizializzaClasse();
    fascia.attivaConnessione(true);
    c.prima(fascia, seam);
    // The act runs 100 times with the clock still. For the strap that links and drops, that leaves
    // six lines, one per kind, and later six counts of 99 for the rest. A new log line on one of
    // these paths must be added to its list, or the number of lines no longer matches.
    oneLinePerKind(
        adesso, [&] { c.atto(fascia, seam); }, c.tipi);
    consegna();
  }
}

}  // namespace
