/*
 * Tests the CAN side of the ride simulation in two steps. First a scenario text is parsed in
 * memory and its events and bus settings are checked. Then boardsim runs as a child process that
 * shares a root directory and a virtual bus port with the test, and the manager here must read the
 * gear and engine speed of the scripted ride, then notice that good frames have stopped.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>
#include <memory>

#include "can/gestorecanbus.h"
#include "core/Edition.h"
#include "sim/Ride.h"
#include "sim/Scenario.h"
#include "tests/support/GlobalVehicleTest.h"
#include "tests/support/PortaBusVirtuale.h"
#include "vehicle/ConversionSettings.h"

namespace {

TEST(ScenarioCan, Statements) {
  Scenario s;
  std::string errore;
  ASSERT_TRUE(
      s.leggi("can-model 61\ncan-bitrate 2 250000\nat 2 can 1 errors\nat 1.5 can 2 flood\n"
              "at 3 can 1 normal\nat 4 can 2 silent\n",
              errore))
      << errore;
  EXPECT_EQ(s.canModello, 61);
  // Bus n is kept at index n - 1, and a bus without a statement keeps 0.
  EXPECT_EQ(s.canBitrate[0], 0);
  EXPECT_EQ(s.canBitrate[1], 250000);
  ASSERT_EQ(s.eventi.size(), 4u);
  // Events are ordered by time, not by line: the one at 1.5 s is written second but comes first,
  // as 1500 ms.
  EXPECT_EQ(s.eventi[0].ms, 1500);
  EXPECT_EQ(s.eventi[0].tipo, Scenario::CAN);
  EXPECT_EQ(s.eventi[0].valore, 2);
  EXPECT_EQ(s.eventi[0].modoCan, Scenario::CAN_INONDAZIONE);
  EXPECT_EQ(s.eventi[1].modoCan, Scenario::CAN_ERRORI);
  EXPECT_EQ(s.eventi[2].modoCan, Scenario::CAN_NORMALE);
  EXPECT_EQ(s.eventi[3].modoCan, Scenario::CAN_SILENZIO);
  for (const char* cattiva : {"at 1 can 3 errors\n", "at 1 can 1 loud\n", "at 1 can 1\n", "can-model x\n",
                              "can-bitrate 3 500000\n", "can-bitrate 1 5\n"}) {
    Scenario t;
    EXPECT_FALSE(t.leggi(cattiva, errore)) << cattiva;
  }
}

// boardsim, as a program of its own, plays the ECU of the model set on the
// dashboard; the manager in this process reads it over the virtual bus.
class BoardsimCanTest : public GlobalVehicleTest {
 protected:
  void TearDown() override {
    // The child works inside the root directory, so it is stopped before the base class tears
    // down.
    if (boardsim.state() != QProcess::NotRunning) {
      boardsim.terminate();
      boardsim.waitForFinished(5000);
    }
    GlobalVehicleTest::TearDown();
  }

  QProcess boardsim;
};

TEST_F(BoardsimCanTest, TheDashboardsModelPlayedByBoardsim) {
  const std::uint16_t porta = usaPortaBusVirtuale();
  conversionSettings.setTipoMoto(47);
  // Saved as well as set: the child is another process and cannot see this object's memory.
  conversionSettings.salva();
  // The data logger's harness wires the motorcycle's bus 1 to can1.
  writeFile("/scenario.txt", std::string(Edition::dataLogger ? "can-swap\n" : "") +
                                 "ride constant 100 3\nat 1 can 1 errors\n");

  gestorecanbus gestore;
  gestore.connettiDevice();
  QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
  ambiente.insert("KELVRA_VIRTUALCAN_PORT", QString::number(porta));
  boardsim.setProcessEnvironment(ambiente);
  boardsim.setProcessChannelMode(QProcess::ForwardedChannels);
  boardsim.start(KELVRA_BOARDSIM, {"--root", QString::fromStdString(root()), "--scenario",
                                   QString::fromStdString(root() + "/scenario.txt")});
  ASSERT_TRUE(boardsim.waitForStarted(5000));

  // The wait runs the event loop, and a gear above 0 shows that a frame has been decoded.
  ASSERT_TRUE(QTest::qWaitFor([&] { return gestore.getMarciaCan() > 0; }, 10000));
  EXPECT_EQ(gestore.getMarciaCan(), 3);
  EXPECT_NEAR(gestore.getRpmCan(), Ride::giriInMarcia(100, 3), 1);
  EXPECT_TRUE(gestore.getCanFunzionante());

  // A second in, bus 1 carries error frames only.
  ASSERT_TRUE(QTest::qWaitFor([&] { return gestore.getFrameErrore(1) > 5; }, 10000));
  QTest::qWait(100);
  // The order matters: this read takes in good frames still queued from before the errors, then
  // the flag is cleared, so only a good frame from the next 300 ms could set it again.
  gestore.leggiCan();
  gestore.resetCanFunzionante();
  QTest::qWait(300);
  gestore.leggiCan();
  EXPECT_FALSE(gestore.getCanFunzionante());
}

}  // namespace
