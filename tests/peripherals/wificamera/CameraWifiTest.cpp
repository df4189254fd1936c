#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <string>
#include <vector>

#include "core/AcquisitionSettings.h"
#include "peripherals/wificamera/CameraWifi.h"
#include "peripherals/wificamera/KelvraNetworkManager.h"
#include "peripherals/wificamera/KelvraNetworkManagerHero4.h"
#include "tests/peripherals/wificamera/CameraStandIn.h"
#include "tests/support/GlobalVehicleTest.h"
#include "tests/support/QueuedSignals.h"

namespace {

// A reply of filler with one byte set. A position past the end is left out, so conByte(14, 29, 1)
// is just 14 bytes of filler, a reply too short to hold the byte asked for.
QByteArray conByte(int lunghezza, int posizione, char valore) {
  QByteArray b(lunghezza, 'x');
  if (posizione < lunghezza) b[posizione] = valore;
  return b;
}

TEST(CameraWifi, TheWakeOnLanPacketOfAMac) {
  const QByteArray p = CameraWifi::pacchettoWakeOnLan("AABBCCDDEEFF");
  // Six bytes of FF and sixteen times the six of the MAC: 6 + 16 * 6 = 102. The slices below rely
  // on this length.
  ASSERT_EQ(p.size(), 102);
  EXPECT_EQ(p.left(6), QByteArray(6, char(0xFF)));
  for (int i = 0; i < 16; ++i) EXPECT_EQ(p.mid(6 + 6 * i, 6), QByteArray::fromHex("AABBCCDDEEFF")) << i;
  EXPECT_EQ(CameraWifi::pacchettoWakeOnLan("aabbccddeeff"), p);
  // Not one of these gives a packet. The last two have the right length of twelve and fail on
  // their characters: QByteArray::fromHex skips what is no hex digit, so the length alone would
  // let them through.
  for (const char* notAMac :
       {"", "AABBCCDDEEF", "AABBCCDDEEFF0", "AA:BB:CC:DD", "GGBBCCDDEEFF", "AABBCCDDEE F"})
    EXPECT_TRUE(CameraWifi::pacchettoWakeOnLan(notAMac).isEmpty()) << notAMac;
}

// A camera status is a reply from 15 bytes on, but its recording byte is number 29, so a reply of
// 15 leaves the camera not known to be on. In the newer text just a 0 after key 8 means not
// recording, and a text that ends there counts as recording. Key 18 must not be taken for key 8.
TEST(CameraWifi, StatusRepliesAsEachInterfaceReadsThem) {
  const struct {
    const char* what;
    CameraWifi::StatoCamera (*read)(const QByteArray&);
    QByteArray body;
    bool valid, on, recording;
  } cases[] = {
      {"camera status, 14 bytes: no reply", CameraWifi::statoCamera, conByte(14, 29, 1), false, false, false},
      {"camera status, 15 bytes: a reply, the camera not known on", CameraWifi::statoCamera,
       conByte(15, 0, 1), true, false, false},
      {"camera status, 31 bytes, byte 29 set", CameraWifi::statoCamera, conByte(31, 29, 1), true, true, true},
      {"camera status, 31 bytes, byte 29 clear", CameraWifi::statoCamera, conByte(31, 29, 0), true, true,
       false},
      {"bacpac, 14 bytes", CameraWifi::statoBacpac, conByte(14, 5, 1), false, false, false},
      {"bacpac, byte 5 set", CameraWifi::statoBacpac, conByte(15, 5, 1), true, true, true},
      {"bacpac, byte 5 clear", CameraWifi::statoBacpac, conByte(15, 5, 0), true, true, false},
      {"newer, key 8 then 1", CameraWifi::statoHero5, "{\"status\":{\"1\":0,\"8\":1}}", true, true, true},
      {"newer, key 8 then 0", CameraWifi::statoHero5, "{\"status\":{\"8\":0}}", true, true, false},
      {"newer, key 8 at the end", CameraWifi::statoHero5, "{\"8\":", true, true, true},
      {"newer, no key 8", CameraWifi::statoHero5, "{\"status\":{\"18\":1}}", false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const CameraWifi::StatoCamera s = c.read(c.body);
    EXPECT_EQ(s.valida, c.valid);
    EXPECT_EQ(s.accesa, c.on);
    EXPECT_EQ(s.registra, c.recording);
  }
}

// The clients against the camera's stand-in on loopback, WiFi up and camera
// control on.
class CameraWifiClientTest : public GlobalVehicleTest {
 protected:
  void SetUp() override {
    GlobalVehicleTest::SetUp();
    acquisitionSettings.setGoProActive(true);
    acquisitionSettings.setMAC_address("AABBCCDDEEFF");
    // Holds characters that have a meaning in a URL, so a token sent without encoding would change
    // the request.
    acquisitionSettings.setPassword("a&b c#%");
    indirizzi.camera = QHostAddress::LocalHost;
    indirizzi.portaHttp = camera.portaHttp();
    indirizzi.broadcast = QHostAddress::LocalHost;
    indirizzi.portaWol = camera.portaWol();
  }
  ::testing::AssertionResult richieste(int n) {
    // At least this many: a test that must rule out further requests compares the list as well.
    if (QTest::qWaitFor([&] { return camera.richieste.size() >= n; }, 5000))
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << camera.richieste.join(", ").toStdString();
  }

  CameraStandIn camera;
  CameraWifi::Indirizzi indirizzi;
};

TEST_F(CameraWifiClientTest, TheOlderInterfaceSendsItsTokenPercentEncodedAndWakesTheCamera) {
  KelvraNetworkManager m;
  m.setIndirizzi(indirizzi);
  m.setWifiConnesso(true);
  m.accendiCamera(true);
  ASSERT_TRUE(richieste(1));
  // In the token & becomes %26, the blank %20, # %23 and % %25. The value of p is a single byte, 1
  // for on and 0 for off, encoded in the same way.
  EXPECT_EQ(camera.richieste[0], "GET /bacpac/PW?t=a%26b%20c%23%25&p=%01");
  ASSERT_TRUE(QTest::qWaitFor([&] { return camera.pacchetti.size() == 1; }, 5000));
  EXPECT_EQ(camera.pacchetti[0], CameraWifi::pacchettoWakeOnLan("AABBCCDDEEFF"));
  m.comandoRegistrazione(true);
  m.comandoRegistrazione(false);
  m.spegniCamera();
  ASSERT_TRUE(richieste(4));
  // The three requests were sent without waiting for each other and may arrive in any order, so
  // they are sorted before they are compared.
  QStringList arrived = camera.richieste.mid(1);
  arrived.sort();
  EXPECT_EQ(arrived,
            (QStringList{"GET /bacpac/PW?t=a%26b%20c%23%25&p=%00", "GET /bacpac/SH?t=a%26b%20c%23%25&p=%00",
                         "GET /bacpac/SH?t=a%26b%20c%23%25&p=%01"}));
}

TEST_F(CameraWifiClientTest, TheOlderInterfaceReportsRecordingOnItsChangesAndTheCameraOffAtTheFourthMiss) {
  KelvraNetworkManager m;
  m.setIndirizzi(indirizzi);
  m.setWifiConnesso(true);
  const QueuedSignals<bool> recording(&m, &KelvraNetworkManager::goProRegistra);
  // Only this path has a body, so the other status request gets an empty answer, which is no valid
  // status.
  camera.corpi["/camera/se"] = conByte(40, 29, 1);
  m.richiestaStatus();
  ASSERT_TRUE(richieste(2));
  EXPECT_EQ(camera.richieste, (QStringList{"GET /camera/se", "GET /bacpac/se?t=a%26b%20c%23%25"}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return recording.count() == 1; }, 5000));
  EXPECT_TRUE(std::get<0>(recording[0]));
  EXPECT_TRUE(m.isCameraAccesa());
  m.richiestaStatus();
  ASSERT_TRUE(richieste(3));
  EXPECT_EQ(camera.richieste[2], "GET /camera/se") << "the newer status seen: no bacpac status any more";
  // The reply to this poll has to be read before the camera falls silent, so that the four misses
  // below are counted from zero.
  ASSERT_TRUE(QTest::qWaitFor([&] { return m.mancate() == 0 && camera.richieste.size() == 3; }, 5000));

  // A silent camera: off at the fourth poll in a row without a reply.
  camera.trattieni = true;
  // The requests still go out, one a poll, but get no answer. The camera stays on through the
  // third poll and is off at the fourth, and as it was recording, the change is signalled too.
  for (int poll = 1; poll <= 4; ++poll) {
    m.richiestaStatus();
    ASSERT_TRUE(richieste(3 + poll));
    EXPECT_EQ(m.isCameraAccesa(), poll < 4) << poll;
  }
  ASSERT_TRUE(QTest::qWaitFor([&] { return recording.count() == 2; }, 5000));
  EXPECT_FALSE(std::get<0>(recording[1]));
}

TEST_F(CameraWifiClientTest, WithCameraControlOffNothingIsSentAndACameraOnIsReportedOff) {
  KelvraNetworkManager m;
  m.setIndirizzi(indirizzi);
  m.setWifiConnesso(true);
  // Byte 29 is clear: the camera is on without recording.
  camera.corpi["/camera/se"] = conByte(40, 29, 0);
  m.richiestaStatus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return m.isCameraAccesa(); }, 5000));
  const int sent = camera.richieste.size();
  acquisitionSettings.setGoProActive(false);
  m.richiestaStatus();
  m.accendiCamera(true);
  m.spegniCamera();
  EXPECT_FALSE(m.isCameraAccesa());
  // The shutter looks only at the link: the first request to arrive after those calls.
  m.comandoRegistrazione(true);
  // The shutter request serves as a marker: had one of the calls before it sent something, the
  // list from here would hold more than this one.
  ASSERT_TRUE(richieste(sent + 1));
  EXPECT_EQ(camera.richieste.mid(sent), QStringList{"GET /bacpac/SH?t=a%26b%20c%23%25&p=%01"});
  EXPECT_TRUE(camera.pacchetti.empty());
}

TEST_F(CameraWifiClientTest, TheNewerInterfaceWaitsForItsStatusReplyAndReadsKeyEight) {
  KelvraNetworkManagerHero4 m;
  m.setIndirizzi(indirizzi);
  m.setWifiConnesso(true);
  const QueuedSignals<bool> recording(&m, &KelvraNetworkManagerHero4::goProRegistra);
  const QueuedSignals<bool> on(&m, &KelvraNetworkManagerHero4::cameraGoproAccesa);
  camera.trattieni = true;
  m.richiestaStatus();
  ASSERT_TRUE(richieste(1));
  EXPECT_EQ(camera.richieste[0], "GET /gp/gpControl/status");
  // Two polls that must send nothing. The shutter command after them does go out, and as the
  // second request to arrive it shows that no status came before it.
  m.richiestaStatus();
  m.richiestaStatus();
  m.comandoRegistrazione(false);
  ASSERT_TRUE(richieste(2));
  EXPECT_EQ(camera.richieste[1], "GET /gp/gpControl/command/shutter?p=0")
      << "no status while the previous is open";

  camera.corpi["/gp/gpControl/status"] = "{\"status\":{\"8\":1}}";
  camera.rilascia();
  ASSERT_TRUE(QTest::qWaitFor([&] { return recording.count() == 1; }, 5000));
  EXPECT_TRUE(std::get<0>(recording[0]));
  EXPECT_EQ(on.count(), 1);
  m.richiestaStatus();
  ASSERT_TRUE(richieste(2));
  ASSERT_TRUE(QTest::qWaitFor([&] { return on.count() == 2; }, 5000)) << "on every reply";
  EXPECT_EQ(recording.count(), 1) << "the recording state only on a change";
  camera.corpi["/gp/gpControl/status"] = "{\"status\":{\"8\":0}}";
  m.richiestaStatus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return recording.count() == 2; }, 5000));
  EXPECT_FALSE(std::get<0>(recording[1]));
}

TEST_F(CameraWifiClientTest, TheNewerInterfaceWakesTheCameraItselfThenRunsThePreviewOncePerPeriod) {
  KelvraNetworkManagerHero4 m;
  m.setIndirizzi(indirizzi);
  m.setWifiConnesso(true);
  // This sends nothing by itself. The next poll carries it out, with the wake packet in place of a
  // status request.
  m.richiediAccensione(true);
  m.richiestaStatus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return camera.pacchetti.size() == 1; }, 5000));
  EXPECT_TRUE(camera.richieste.isEmpty()) << "the wake is that poll's one thing";

  // The camera answers: it is on, and its polls go on until the preview's cycle.
  camera.corpi["/gp/gpControl/status"] = "{\"8\":0}";
  const QueuedSignals<bool> on(&m, &KelvraNetworkManagerHero4::cameraGoproAccesa);
  // The client does not have to ask for the status at the very next poll after a wake, so several
  // are allowed, each with a short wait for its reply.
  for (int poll = 1; poll <= 14 && on.count() == 0; ++poll) {
    m.richiestaStatus();
    (void)QTest::qWaitFor([&] { return on.count() > 0; }, 300);
  }
  ASSERT_GT(on.count(), 0);
  QStringList stream;
  for (int poll = 0; poll < 70; ++poll) {
    // Both counts are taken before the poll, so the wait and the filter below see just what this
    // poll brought.
    const int before = camera.richieste.size();
    const int replies = on.count();
    m.richiestaStatus();
    // Until the status reply is read or the preview's request arrives; a poll
    // while the preview runs sends nothing, and then the wait runs out.
    (void)QTest::qWaitFor(
        [&] { return on.count() > replies || camera.richieste.mid(before).filter("gpStream").size() > 0; },
        300);
    stream << camera.richieste.mid(before).filter("gpStream");
  }
  // Seventy polls give one restart and one stop, in that order: the preview neither starts twice
  // nor stays on.
  EXPECT_EQ(stream, (QStringList{"HEAD /gp/gpControl/execute?p1=gpStream&a1=proto_v2&c1=restart",
                                 "HEAD /gp/gpControl/execute?p1=gpStream&a1=proto_v2&c1=stop"}));
  // The camera has been answering since the wake, so it is not woken again.
  EXPECT_EQ(camera.pacchetti.size(), 1u);
}

}  // namespace
