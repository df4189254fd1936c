/*
 * Exercises the camera client with a fake Bluetooth side and a clock moved by hand. The fixture
 * stores a camera address and initialises the client; a test then switches the connection on, has
 * the fake link connect and report its services, and feeds it status answers. passano() moves the
 * clock a second at a time and runs the client's periodic checks, while adding to adesso directly
 * moves time without them. Results are read from signal spies, the writes kept by the fake
 * services, the settings and the recorded shell commands. Objects removed with deleteLater() go
 * when consegna() runs, so counts of live objects are taken after it.
 */
#include "peripherals/bluetooth/GoPro.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QSignalSpy>
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/AcquisitionSettings.h"
#include "peripherals/bluetooth/GoProStatus.h"
#include "platform/ShellCommand.h"
#include "tests/peripherals/bluetooth/FakeBle.h"
#include "tests/peripherals/bluetooth/OneLinePerKind.h"
#include "tests/support/GlobalVehicleTest.h"

namespace {

// The descriptor a client writes to switch notifications on; it has to be listed under kRisposta
// for the client to find it there.
const QBluetoothUuid kConfigurazione(QBluetoothUuid::ClientCharacteristicConfiguration);
const QString kCamera = QStringLiteral("C0:DE:00:00:00:02");
// The two commands differ in the last byte alone.
const QByteArray kOn = QByteArray::fromHex("03010101");
const QByteArray kOff = QByteArray::fromHex("03010100");

// Builds a full answer of 9 bytes: five fixed ones, byte5 at index 5, two more fixed ones and the
// battery at index 8. The default 0x55 is the 85 that the tests expect.
QByteArray risposta(int byte5, int batteria = 0x55) {
  QByteArray r = QByteArray::fromHex("0813000a01");
  r += static_cast<char>(byte5);
  r += QByteArray::fromHex("4601");
  r += static_cast<char>(batteria);
  return r;
}

TEST(GoProStatusTest, RecordingFromByteFiveBatteryFromByteEightShortAnswersCarryLess) {
  const struct {
    const char* what;
    QByteArray valore;
    std::optional<bool> registra;
    std::optional<unsigned> batteria;
  } cases[] = {
      {"recording, battery 85", risposta(0x01), true, 85u},
      {"idle", risposta(0x00), false, 85u},
      {"low four bits 1: recording", risposta(0x11), true, 85u},
      {"low four bits 0: idle", risposta(0x10), false, 85u},
      {"battery at its limit", risposta(0x01, 0xFF), true, 255u},
      {"8 bytes: no battery", risposta(0x01).left(8), true, std::nullopt},
      {"5 bytes: nothing", risposta(0x01).left(5), std::nullopt, std::nullopt},
      {"empty", QByteArray(), std::nullopt, std::nullopt},
  };
  // The cut answers follow from the layout: left(8) loses index 8, the battery, but keeps index 5,
  // while left(5) loses both. With 0xFF the battery must come out as 255, which fails if the byte
  // is read as a signed char.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const GoProStatus::Stato s = GoProStatus::leggi(c.valore);
    EXPECT_EQ(s.registra, c.registra);
    EXPECT_EQ(s.batteria, c.batteria);
  }
  // Sweeps the lengths across both limits: index 5 needs at least 6 bytes and index 8 at least 9,
  // and longer answers still carry both values.
  for (int lunghezza = 0; lunghezza <= 20; ++lunghezza) {
    SCOPED_TRACE(lunghezza);
    const GoProStatus::Stato s = GoProStatus::leggi(QByteArray(lunghezza, char(0x01)));
    EXPECT_EQ(s.registra.has_value(), lunghezza >= 6);
    EXPECT_EQ(s.batteria.has_value(), lunghezza >= 9);
  }
}

// The camera client on the test's seam and clock, in the test's thread.
class GoProTest : public GlobalVehicleTest {
 protected:
  void SetUp() override {
    GlobalVehicleTest::SetUp();
    // The recorded commands are static and outlive a test, so they are emptied before registrato()
    // can search them.
    ShellCommand::clearRecorded();
    // The client is already constructed when SetUp runs; the address is stored before
    // inizializzaClasse() so that it starts out with a camera to connect to.
    acquisitionSettings.setAddressGopro(kCamera.toStdString());
    client.inizializzaClasse();
  }
  static void consegna() {
    // Deferred deletions are sent explicitly because processEvents() does not carry them out when
    // no event loop is running.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
  }
  // The checks run at each second, as a timer would call them, rather than once after a leap:
  // passano(6) makes six checks, with the clock 1000 ms further at each.
  void passano(int secondi) {
    for (int i = 0; i < secondi; ++i) {
      adesso += 1000;
      client.controllaConnessione();
      client.controllaRicezioneRisposte();
      consegna();
    }
  }
  // The camera answers the last link: up, its services, the control
  // service's characteristics discovered.
  void pronta() {
    FakeLink* link = ble.ultimo();
    ASSERT_NE(link, nullptr);
    link->collega();
    link->trovaServizi({GoPro::kServizioComando, GoPro::kServizioNome});
    // The test takes this step itself, without waiting for the client to come to it; the control
    // service must exist by the next line.
    client.estraiDettagli();
    ASSERT_NE(controllo(), nullptr);
    // The three characteristics the client works with: commands, status queries and answers. The
    // name service is left undiscovered for the tests that need it.
    controllo()->scopre(
        {{GoPro::kComando, {}, {}}, {GoPro::kRichiesta, {}, {}}, {GoPro::kRisposta, {}, {kConfigurazione}}});
  }
  // Null until the client has created the control service, and again once the link or the service
  // is deleted. risponde() does not check for it, so pronta() has to come first.
  FakeService* controllo() const {
    return ble.ultimo() ? ble.ultimo()->servizio(GoPro::kServizioComando) : nullptr;
  }
  FakeService* nome() const { return ble.ultimo() ? ble.ultimo()->servizio(GoPro::kServizioNome) : nullptr; }
  void risponde(int byte5) { controllo()->notifica(GoPro::kRisposta, risposta(byte5)); }
  // Gathers the commands over all links, oldest link first, so a command sent on a replaced link
  // counts as well. It reads live objects, and the writes of a deleted service go with it.
  std::vector<QByteArray> comandi() const {
    std::vector<QByteArray> tutti;
    for (const QPointer<FakeLink>& l : ble.link)
      if (l)
        for (const QPointer<FakeService>& s : l->servizi)
          if (s && s->uuid == GoPro::kServizioComando)
            for (const QByteArray& c : s->scrittureDi(GoPro::kComando)) tutti.push_back(c);
    return tutti;
  }
  // Enabled, linked and ready, past the 5 s pacing of the first commands.
  void accesaEPronta() {
    client.attivaConnessione(true);
    pronta();
    // More than the 5000 ms that must lie between two equal commands, so the first one a test asks
    // for is not held back.
    adesso += 6000;
  }
  // The whole command line must match; the place among the other commands is not checked.
  bool registrato(const std::string& riga) const {
    const std::vector<std::string> righe = ShellCommand::recorded();
    return std::find(righe.begin(), righe.end(), riga) != righe.end();
  }

  // The flusher of the clients' logs reads it from its own thread.
  std::atomic<std::int64_t> adesso{1000000};
  // The order of the members matters: the client holds the fake and reads adesso through its
  // lambda, so both are declared before it, and the spies, which connect to the client, come after
  // it.
  FakeBle ble;
  GoPro client{ble, [this] { return adesso.load(); }};
  QSignalSpy registrazione{&client, &GoPro::registrazioneAttivata};
  QSignalSpy batteria{&client, &GoPro::livelloBatteria};
  QSignalSpy riavvii{&client, &GoPro::riavviaBt};
  QSignalSpy connessa{&client, &GoPro::goproConnessa};
  QSignalSpy disconnessa{&client, &GoPro::goproDisconnessa};
};

TEST_F(GoProTest, EverySecondAStatusQueryAndEachAnswerGivesRecordingAndBattery) {
  client.attivaConnessione(true);
  ASSERT_EQ(ble.link.size(), 1);
  EXPECT_EQ(ble.ultimo()->indirizzo, kCamera);
  EXPECT_TRUE(ble.ultimo()->casuale) << "every camera has a random address";
  pronta();
  EXPECT_EQ(connessa.count(), 1);
  // The query is asked for directly, since passano() does not call it.
  client.richiediStatusGopro();
  ASSERT_EQ(controllo()->descrittoriScritti.size(), 1u);
  // The value 1 in little-endian order, which enables notifications.
  EXPECT_EQ(controllo()->descrittoriScritti[0].second, QByteArray::fromHex("0100"));
  ASSERT_EQ(controllo()->scrittureDi(GoPro::kRichiesta).size(), 1u);
  EXPECT_EQ(controllo()->scrittureDi(GoPro::kRichiesta)[0], QByteArray::fromHex("03130A46"));

  // Recording goes on with 0x01, stays on with 0x11, whose low four bits are also 1, and goes off
  // with 0x00: two changes in three answers. The battery is reported for each answer that carries
  // it, even unchanged, so the two full answers give two signals.
  risponde(0x01);
  risponde(0x11);
  controllo()->notifica(GoPro::kRisposta, risposta(0x00).left(8));
  ASSERT_EQ(registrazione.count(), 2) << "reported on a change only";
  EXPECT_TRUE(registrazione[0][0].toBool());
  EXPECT_FALSE(registrazione[1][0].toBool());
  ASSERT_EQ(batteria.count(), 2) << "no battery in an answer of 8 bytes";
  EXPECT_EQ(batteria[0][0].toUInt(), 85u);
  // Answers of 5 bytes only keep the link: no restart in 20 s.
  for (int i = 0; i < 20; ++i) {
    // Each answer comes before the clock moves, so the silence is at most 1 s; an answer too short
    // to hold a status still counts as a sign of life.
    controllo()->notifica(GoPro::kRisposta, risposta(0x01).left(5));
    passano(1);
  }
  EXPECT_EQ(riavvii.count(), 0);
  EXPECT_EQ(registrazione.count(), 2);
}

TEST_F(GoProTest, RecordingOnIsPacedAndRepeatedUntilTheCameraRecords) {
  accesaEPronta();
  client.attivaRegistrazione(true);
  client.attivaRegistrazione(true);
  EXPECT_EQ(comandi(), std::vector<QByteArray>{kOn}) << "two requests within 5 s, one command";
  // The idle answer shows that the camera has not obeyed, which is what triggers a repeat, but the
  // clock has not moved since the first command.
  risponde(0x00);
  EXPECT_EQ(comandi().size(), 1u) << "the camera idle, but within 5 s";
  adesso += 5001;
  risponde(0x00);
  EXPECT_EQ(comandi(), (std::vector<QByteArray>{kOn, kOn}));
  // Once the camera reports that it records, the request is met: 6 s later the pace would allow
  // another command and none goes.
  risponde(0x01);
  adesso += 6000;
  risponde(0x01);
  EXPECT_EQ(comandi().size(), 2u);
  // Off right after on goes at once.
  client.attivaRegistrazione(false);
  EXPECT_EQ(comandi().back(), kOff);
  // The camera has sent no idle answer yet, so this signal comes from the request itself.
  // takeLast() also removes it from the spy.
  EXPECT_FALSE(registrazione.takeLast()[0].toBool()) << "reported off as the command goes";
}

TEST_F(GoProTest, RecordingOnAskedWhileAwayGoesWithTheFirstIdleAnswerAfterTheLink) {
  client.attivaConnessione(true);
  client.attivaRegistrazione(true);
  // There is no service to write to yet, so the client has to remember the request.
  EXPECT_TRUE(comandi().empty());
  adesso += 6000;
  pronta();
  // Being linked is not enough: the command goes when an answer shows the camera idle.
  risponde(0x00);
  EXPECT_EQ(comandi(), std::vector<QByteArray>{kOn});
}

TEST_F(GoProTest, RecordingOffThatCannotGoIsKeptUntilItCan) {
  // Asked while the camera is away: it goes once the camera shows it records.
  client.attivaConnessione(true);
  client.attivaRegistrazione(false);
  adesso += 6000;
  pronta();
  // The kept request does not go blindly on connection; it waits for an answer that shows a
  // recording to stop.
  EXPECT_TRUE(comandi().empty());
  risponde(0x01);
  EXPECT_EQ(comandi(), std::vector<QByteArray>{kOff});
  risponde(0x01);
  EXPECT_EQ(comandi().size(), 1u) << "sent: not again";

  // Asked within 5 s of the last off: it goes when the pace allows.
  client.attivaRegistrazione(true);
  client.attivaRegistrazione(false);
  risponde(0x01);
  // On and off are paced separately: the on goes although an off has just been sent, while the
  // second off is too close to the first one. 5001 ms later the next recording answer lets it go.
  EXPECT_EQ(comandi(), (std::vector<QByteArray>{kOff, kOn})) << "the off waits for its pace";
  adesso += 5001;
  risponde(0x01);
  EXPECT_EQ(comandi(), (std::vector<QByteArray>{kOff, kOn, kOff}));

  // A camera the rider started by hand, with nothing asked, is left alone.
  adesso += 10000;
  // The idle answer also shows that the later off has cancelled the earlier on; otherwise a fourth
  // command would go here.
  risponde(0x00);
  risponde(0x01);
  EXPECT_EQ(comandi().size(), 3u);
}

TEST_F(GoProTest, FiveSecondsWithoutAnAnswerDropTheLinkAndAskForARestart) {
  accesaEPronta();
  risponde(0x01);
  // The limit is exceeded, not reached: after five steps the last answer is 5000 ms old and
  // nothing happens, and the sixth step makes it 6000 ms.
  passano(5);
  EXPECT_EQ(riavvii.count(), 0);
  passano(1);
  EXPECT_EQ(riavvii.count(), 1);
  EXPECT_FALSE(registrazione.takeLast()[0].toBool());
  EXPECT_EQ(ble.ultimo()->disconnessioni, 1);
}

TEST_F(GoProTest, WithTheStrapLinkedAnAbsentCameraIsOnlyRebuilt) {
  client.setFasciaConnessa(true);
  client.attivaConnessione(true);
  passano(600);
  EXPECT_EQ(riavvii.count(), 0);
  // With one check a second, "more than 5 s" is first true at 6 s, so 600 s give 600 / 6 = 100 new
  // links besides the first.
  EXPECT_EQ(ble.link.size(), 1 + 100) << "a new link once more than 5 s have passed";
  client.setFasciaConnessa(false);
  passano(61);
  // Once the strap is no longer linked, the absent camera does lead to a restart, and to a single
  // one within these 61 s.
  EXPECT_EQ(riavvii.count(), 1);
  // Just the newest link is alive: each replaced one has been deleted.
  EXPECT_EQ(ble.vivi(), 1);
}

TEST_F(GoProTest, SwitchingOffWhileRecordingReportsOffAndSendsNoCommand) {
  accesaEPronta();
  risponde(0x01);
  client.attivaConnessione(false);
  consegna();
  // No answer says so: the report comes from the switching off, so listeners are not left
  // believing that a recording runs.
  EXPECT_FALSE(registrazione.takeLast()[0].toBool());
  EXPECT_EQ(disconnessa.count(), 1);
  EXPECT_EQ(ble.vivi(), 0);
  EXPECT_TRUE(comandi().empty());
}

TEST_F(GoProTest, EachLinkReplacesTheServiceObjectsOfTheLastOne) {
  accesaEPronta();
  for (int i = 0; i < 10; ++i) {
    // The same link object goes down and comes up again, so services pile up on it unless the
    // client deletes those of the previous connection.
    ble.ultimo()->scollega();
    pronta();
    consegna();
  }
  int vivi = 0;
  // The list keeps an entry for each service ever created on this link; the deleted ones read as
  // null and are not counted.
  for (const QPointer<FakeService>& s : ble.ultimo()->servizi) vivi += s ? 1 : 0;
  EXPECT_EQ(vivi, 2) << "the control and name services of the last link only";
  EXPECT_EQ(ble.link.size(), 1);
  EXPECT_EQ(disconnessa.count(), 10);
}

TEST_F(GoProTest, ASearchWithoutACameraEndsAfterSixScans) {
  QSignalSpy terminata(&client, &GoPro::ricercaTerminata);
  client.ricercaGopro();
  FakeScanner* scanner = ble.scanner[0];
  for (int i = 0; i < 6; ++i) {
    // The phone advertises no services, so it is not taken for a camera and no pairing is
    // requested.
    scanner->vede(dispositivo("AA:BB:CC:DD:EE:01", "Phone"));
    scanner->finisce();
  }
  EXPECT_EQ(terminata.count(), 1);
  // The first five ends each start the same scanner again; the sixth ends the search.
  EXPECT_EQ(scanner->avvii, 6);
  EXPECT_TRUE(ble.adattatore->richieste.empty());
  // SetUp had stored a camera address, so the zeros show that it was cleared.
  EXPECT_EQ(acquisitionSettings.getAddressGopro(), "00:00:00:00:00:00") << "the search starts with a reset";
}

TEST_F(GoProTest, TheFirstCameraIsPairedOnceStoredArchivedAndNamed) {
  QSignalSpy inCorso(&client, &GoPro::pairingInAvanzamento);
  QSignalSpy completato(&client, &GoPro::pairingCompletato);
  QSignalSpy terminata(&client, &GoPro::ricercaTerminata);
  QSignalSpy nomi(&client, &GoPro::nomeRicevuto);
  client.ricercaGopro();
  FakeScanner* scanner = ble.scanner[0];
  // The control service is listed twice on purpose, because a pairing request for each match would
  // ask twice.
  scanner->vede(dispositivo(kCamera, "HERO <b>9</b>", {GoPro::kServizioComando, GoPro::kServizioComando}));
  scanner->vede(dispositivo("C0:DE:00:00:00:03", "Other", {GoPro::kServizioComando}));
  ASSERT_EQ(ble.adattatore->richieste.size(), 1u) << "advertised twice, and a second camera: one request";
  EXPECT_EQ(ble.adattatore->richieste[0].first, kCamera);
  EXPECT_EQ(ble.adattatore->richieste[0].second, QBluetoothLocalDevice::Paired);
  EXPECT_EQ(inCorso.count(), 1);

  // The outcome of a pairing comes from the adapter, while the scan is still marked as active.
  ble.adattatore->finisce(kCamera, QBluetoothLocalDevice::Paired);
  consegna();
  EXPECT_EQ(completato.count(), 1);
  EXPECT_EQ(acquisitionSettings.getAddressGopro(), kCamera.toStdString());
  // The rider sees at once which camera was paired: the name it advertised.
  EXPECT_EQ(acquisitionSettings.getNomeGopro(), "HERO <b>9</b>");
  EXPECT_EQ(nomi.count(), 1);
  EXPECT_NE(
      readFile("/home/root/settings/acquisitionSettings.cfg").find("AddressGopro=" + kCamera.toStdString()),
      std::string::npos);
  EXPECT_TRUE(registrato("rm -f /home/root/bluetoothPaired.tar"));
  // The path is made of the adapter's address and then the camera's, so the archive holds this one
  // pairing.
  EXPECT_TRUE(
      registrato("tar -cvf /home/root/bluetoothPaired.tar -C / "
                 "'var/lib/bluetooth/00:11:22:33:44:55/C0:DE:00:00:00:02/'"));
  EXPECT_TRUE(ble.link.isEmpty()) << "the camera connection is off: no link";
  // The scan that was running ends: no search of its own any more.
  scanner->finisce();
  // With the camera found, the end of the scan neither reports a search without result nor starts
  // another scan.
  EXPECT_EQ(terminata.count(), 0);
  EXPECT_EQ(scanner->avvii, 1);

  // Switched on: the link, and the name from the camera once.
  client.attivaConnessione(true);
  pronta();
  ASSERT_NE(nome(), nullptr);
  // The name service answers with its own value, which replaces the advertised name; the line
  // break in it must be gone when it reaches the settings.
  nome()->scopre(
      {{QBluetoothUuid(QStringLiteral("b5f90002-aa8d-11e3-9046-0002a5d5c51b")), "HERO9\nBlack", {}},
       {QBluetoothUuid(QStringLiteral("b5f90003-aa8d-11e3-9046-0002a5d5c51b")), {}, {}}});
  EXPECT_EQ(acquisitionSettings.getNomeGopro(), "HERO9Black") << "no line break reaches the settings";
  ble.ultimo()->scollega();
  // On the second connection a different name is offered, and the stored one must stay.
  pronta();
  nome()->scopre({{QBluetoothUuid(QStringLiteral("b5f90002-aa8d-11e3-9046-0002a5d5c51b")), "Other", {}},
                  {QBluetoothUuid(QStringLiteral("b5f90003-aa8d-11e3-9046-0002a5d5c51b")), {}, {}}});
  EXPECT_EQ(acquisitionSettings.getNomeGopro(), "HERO9Black") << "read once after a pairing";
}

TEST_F(GoProTest, AnOldPairingIsRemovedAndTheCameraPairedInALaterScan) {
  // The adapter already knows this camera as paired, which is why the first request is a removal.
  // finisce() then sets it to Unpaired in the fake, so the same advertisement in the next scan
  // leads to a pairing.
  ble.adattatore->stati.insert(kCamera, QBluetoothLocalDevice::Paired);
  client.ricercaGopro();
  FakeScanner* scanner = ble.scanner[0];
  scanner->vede(dispositivo(kCamera, "HERO", {GoPro::kServizioComando}));
  ASSERT_EQ(ble.adattatore->richieste.size(), 1u);
  EXPECT_EQ(ble.adattatore->richieste[0].second, QBluetoothLocalDevice::Unpaired);
  ble.adattatore->finisce(kCamera, QBluetoothLocalDevice::Unpaired);
  EXPECT_EQ(acquisitionSettings.getAddressGopro(), "00:00:00:00:00:00") << "no settings written";
  // Ends the running scan, so that the camera is seen again in a later one, as the search would
  // do.
  scanner->finisce();
  scanner->vede(dispositivo(kCamera, "HERO", {GoPro::kServizioComando}));
  ASSERT_EQ(ble.adattatore->richieste.size(), 2u);
  EXPECT_EQ(ble.adattatore->richieste[1].second, QBluetoothLocalDevice::Paired);
}

TEST_F(GoProTest, FailuresOfTheSearch) {
  QSignalSpy incompleto(&client, &GoPro::pairingIncompleto);
  QSignalSpy errore(&client, &GoPro::erroreScansione);
  client.ricercaGopro();
  ble.scanner[0]->vede(dispositivo(kCamera, "HERO", {GoPro::kServizioComando}));
  // A pairing that fails leaves the address as the search's reset made it, with no half-paired
  // camera stored.
  ble.adattatore->sbaglia();
  EXPECT_EQ(incompleto.count(), 1);
  EXPECT_EQ(acquisitionSettings.getAddressGopro(), "00:00:00:00:00:00");

  // A scan error: a restart only with the strap connection off.
  acquisitionSettings.setBtActive(true);
  client.ricercaGopro();
  ble.scanner[0]->sbaglia(QBluetoothDeviceDiscoveryAgent::InputOutputError);
  EXPECT_EQ(errore.count(), 1);
  EXPECT_EQ(riavvii.count(), 0);
  acquisitionSettings.setBtActive(false);
  // The error ended the previous search, so a new one is started before the second error.
  client.ricercaGopro();
  ble.scanner[0]->sbaglia(QBluetoothDeviceDiscoveryAgent::InputOutputError);
  EXPECT_EQ(errore.count(), 2);
  EXPECT_EQ(riavvii.count(), 1);
}

// The camera page waits for the search to end: a search whose scan the
// client stops ends for it as a failed scan does, once.
TEST_F(GoProTest, ASearchCutShortEndsAsAFailedScan) {
  const struct {
    const char* what;
    bool accesa;
    std::function<void(GoPro&)> ferma;
  } cases[] = {
      {"the camera connection switched off", true, [](GoPro& c) { c.attivaConnessione(false); }},
      {"stand-by with the connection already off", false, [](GoPro& c) { c.attivaConnessione(false); }},
      {"a Bluetooth restart prepared", true, [](GoPro& c) { c.preparaRiavvio(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case has its own seam and client, so a search or an error from one case cannot reach
    // the next.
    FakeBle seam;
    GoPro camera(seam, [this] { return adesso.load(); });
    camera.inizializzaClasse();
    if (c.accesa) camera.attivaConnessione(true);
    QSignalSpy errore(&camera, &GoPro::erroreScansione);
    QSignalSpy terminata(&camera, &GoPro::ricercaTerminata);
    camera.ricercaGopro();
    // The first scan is ended so that the stop hits a repeat of the search, started from within
    // the end of the scan before.
    seam.scanner[0]->finisce();
    ASSERT_TRUE(seam.scanner[0]->attiva) << "the search scans again";
    c.ferma(camera);
    EXPECT_FALSE(seam.scanner[0]->attiva);
    EXPECT_EQ(errore.count(), 1);
    // Stopping again with no search left must stay silent, or the page would be told of a second
    // failure.
    c.ferma(camera);
    EXPECT_EQ(errore.count(), 1) << "told once";
    // A search cut short must not pass for one that ran through its scans and found nothing.
    EXPECT_EQ(terminata.count(), 0);
    consegna();
  }
}

TEST_F(GoProTest, ForgettingTheCameraDropsItsLink) {
  accesaEPronta();
  client.resetPairing();
  consegna();
  EXPECT_EQ(acquisitionSettings.getAddressGopro(), "00:00:00:00:00:00");
  // The placeholder shown when no camera is stored.
  EXPECT_EQ(acquisitionSettings.getNomeGopro(), "---");
  EXPECT_EQ(disconnessa.count(), 1);
  EXPECT_EQ(ble.vivi(), 0);
  // Two minutes is well past the time after which an absent camera gets a new link or a restart,
  // so the absence of both comes from the cleared address.
  passano(120);
  EXPECT_EQ(ble.link.size(), 1) << "no camera: nothing to connect";
  EXPECT_EQ(riavvii.count(), 0);
}

// Whatever the camera, or a device in reach, does over and over, each kind
// of line it makes the client log is written once a second, and the count
// of the rest later.
TEST_F(GoProTest, ACameraCannotFillTheStoreThroughTheLog) {
  using Atto = std::function<void(GoPro&, FakeBle&)>;
  // For the cases that need no preparation beyond the connection switched on in the loop.
  const Atto nulla = [](GoPro&, FakeBle&) {};
  // Not the address that SetUp stores, so the client meets it as a camera other than its own.
  const QString kVecchia = QStringLiteral("C0:DE:00:00:00:09");
  // In each case prima runs once to bring the client into the state, atto is the event that is
  // repeated, and tipi lists the kinds of line it may cause.
  const struct {
    const char* what;
    Atto prima;
    Atto atto;
    std::vector<std::string> tipi;
  } cases[] = {
      {"a camera that links and drops",
       nulla,
       [](GoPro&, FakeBle& b) {
         b.ultimo()->collega();
         b.ultimo()->trovaServizi({GoPro::kServizioComando});
         b.ultimo()->scollega();
       },
       {"GoPro:Dispositivo connesso:", "GoPro: serviceDiscovered: ", "Gopro: trovato servizio comando gopro",
        "GoPro: Service scan done:", "GoPro:Remote device disconnected: "}},
      {"link errors that ask for a restart",
       nulla,
       [](GoPro&, FakeBle& b) { b.ultimo()->sbaglia(QLowEnergyController::InvalidBluetoothAdapterError); },
       {"GoPro:Controller Error erorre: ", "GoPro:controller error 4, riavvio il bluetooth"}},
      {"the status of a camera that takes no command, while a stop waits",
       [this](GoPro& c, FakeBle& b) {
         b.ultimo()->collega();
         b.ultimo()->trovaServizi({GoPro::kServizioComando});
         c.estraiDettagli();
         // The command characteristic is left out, so the off asked for below cannot be written
         // and stays pending; each answer that shows a recording then makes the client try again.
         b.ultimo()
             ->servizio(GoPro::kServizioComando)
             ->scopre({{GoPro::kRichiesta, {}, {}}, {GoPro::kRisposta, {}, {kConfigurazione}}});
         // Past the pace of the commands, so that the missing characteristic is what holds the
         // stop back.
         adesso += 6000;
         c.attivaRegistrazione(false);
       },
       [](GoPro&, FakeBle& b) {
         b.ultimo()->servizio(GoPro::kServizioComando)->notifica(GoPro::kRisposta, risposta(0x01));
       },
       {"Gopro: caratteristica non valida"}},
      {"service errors",
       [](GoPro& c, FakeBle& b) {
         b.ultimo()->collega();
         b.ultimo()->trovaServizi({GoPro::kServizioComando});
         c.estraiDettagli();
       },
       [](GoPro&, FakeBle& b) {
         // Qt signals are public, so the test can raise the service's error from outside; the fake
         // has no method of its own for it.
         emit b.ultimo()->servizio(GoPro::kServizioComando)->error(QLowEnergyService::UnknownError);
       },
       {"GoPro: service error ------------------------------------------------------------ ERRORE SERVICE "
        "-------------------------------"}},
      {"a search that finds a camera paired before, again and again",
       [&kVecchia](GoPro& c, FakeBle& b) {
         // Marked as already paired, so that each sighting takes the path that removes an old
         // pairing.
         b.adattatore->stati.insert(kVecchia, QBluetoothLocalDevice::Paired);
         c.ricercaGopro();
       },
       [&kVecchia](GoPro&, FakeBle& b) {
         b.scanner[0]->vede(dispositivo(kVecchia, "GoPro 1", {GoPro::kServizioComando}));
       },
       {"GoPro: discovered LE Device name: ", "Gopro: uuid=", "Gopro: trovata gopro",
        "Gopro: Dispositivo vecchio su cui c'era il pairing, rimuovo il pairing"}},
      {"pairings removed",
       nulla,
       [&kVecchia](GoPro&, FakeBle& b) { b.adattatore->finisce(kVecchia, QBluetoothLocalDevice::Unpaired); },
       {"Gopro: Pairing terminato", "Gopro: Pairing rimosso con successo"}},
      {"pairing errors",
       nulla,
       [](GoPro&, FakeBle& b) { b.adattatore->sbaglia(); },
       {"GoPro: errore durante il pairing, errore:"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FakeBle seam;
    GoPro camera(seam, [this] { return adesso.load(); });
    camera.inizializzaClasse();
    // The address stored by SetUp gives the new client a link at once, and the cases reach it
    // through ultimo().
    camera.attivaConnessione(true);
    c.prima(camera, seam);
    // The clock is passed by reference, as an atomic cannot be copied, so the helper works on the
    // same time that the client reads.
    oneLinePerKind(
        adesso, [&] { c.atto(camera, seam); }, c.tipi);
    // Deletions left over from the repeats are carried out before this case's client and seam go.
    consegna();
  }
}

}  // namespace
