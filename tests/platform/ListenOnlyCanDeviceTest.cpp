// An interface the shell brought up listen-only, as the simulation plays it:
// its device hears the bus and puts nothing on it.
#include <gtest/gtest.h>

#include <QCanBusDevice>
#include <QCanBusFrame>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "platform/CanBusAccess.h"
#include "platform/ListenOnlyCanDevice.h"
#include "platform/ShellCommand.h"
#include "tests/support/PortaBusVirtuale.h"
#include "tests/support/RootTest.h"

namespace {

class ListenOnlyCanDeviceTest : public RootTest {
 protected:
  void SetUp() override {
    RootTest::SetUp();
    usaPortaBusVirtuale();
  }
  void TearDown() override {
    for (const char* i : {"can0", "can1"}) CanBusAccess::setListenOnly(i, false);
    RootTest::TearDown();
  }
  static std::unique_ptr<QCanBusDevice> collegato(const QString& interfaccia) {
    std::unique_ptr<QCanBusDevice> d(CanBusAccess::createDevice(interfaccia));
    if (d == nullptr) return d;
    d->connectDevice();
    if (!QTest::qWaitFor([&] { return d->state() == QCanBusDevice::ConnectedState; }, 5000)) d.reset();
    return d;
  }
};

TEST_F(ListenOnlyCanDeviceTest, TheShellLineSetsTheInterfacesMode) {
  const struct {
    const char* riga;
    const char* interfaccia;
    bool soloAscolto;
  } cases[] = {
      {"ip link set up can1 type can bitrate 125000 restart-ms 100 listen-only on", "can1", true},
      {"ip link set up can0 type can bitrate 1000000 restart-ms 100 listen-only on", "can0", true},
      {"ip link set up can1 type can bitrate 125000 restart-ms 100", "can1", false},
      {"ip link set up can0 type can bitrate 500000 restart-ms 100 listen-only off", "can0", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.riga);
    ShellCommand::run(c.riga);
    EXPECT_EQ(CanBusAccess::isListenOnly(c.interfaccia), c.soloAscolto);
  }
  // Bringing an interface down leaves its mode for the next "up" to set.
  ShellCommand::run("ip link set up can1 type can bitrate 125000 restart-ms 100 listen-only on");
  ShellCommand::run("ip link set down can1 ");
  EXPECT_TRUE(CanBusAccess::isListenOnly("can1"));
}

TEST_F(ListenOnlyCanDeviceTest, ItHearsTheBusAndSendsNothingOnIt) {
  // A peer on the bus, and the motorcycle's ECU sending on it.
  std::unique_ptr<QCanBusDevice> ascoltatore = collegato("can1");
  std::unique_ptr<QCanBusDevice> centralina = collegato("can1");
  ASSERT_TRUE(ascoltatore && centralina);
  ShellCommand::run("ip link set up can1 type can bitrate 125000 restart-ms 100 listen-only on");
  std::unique_ptr<QCanBusDevice> registratore = collegato("can1");
  ASSERT_TRUE(registratore);
  auto* soloAscolto = dynamic_cast<ListenOnlyCanDevice*>(registratore.get());
  ASSERT_NE(soloAscolto, nullptr);
  // The bus knows a device some time after it connects: the ECU speaks
  // until both hear it.
  constexpr quint32 kProva = 0x100;
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        centralina->writeFrame(QCanBusFrame(kProva, QByteArray::fromHex("00")));
        return registratore->framesAvailable() > 0 && ascoltatore->framesAvailable() > 0;
      },
      5000));
  // The frames heard from here on, the trials left out.
  const auto sentiti = [&](QCanBusDevice& d, std::vector<quint32>& id) {
    for (const QCanBusFrame& f : d.readAllFrames())
      if (f.frameId() != kProva) id.push_back(f.frameId());
  };
  std::vector<quint32> dalRegistratore, dallAscoltatore;
  sentiti(*registratore, dalRegistratore);
  sentiti(*ascoltatore, dallAscoltatore);

  EXPECT_FALSE(registratore->writeFrame(QCanBusFrame(0x123, QByteArray::fromHex("0102"))));
  EXPECT_EQ(registratore->error(), QCanBusDevice::WriteError);
  EXPECT_EQ(soloAscolto->framesRifiutati(), 1);
  // The ECU's frame reaches both; the refused one reaches nobody, before it or after.
  ASSERT_TRUE(centralina->writeFrame(QCanBusFrame(0x476, QByteArray::fromHex("0a0b"))));
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        sentiti(*registratore, dalRegistratore);
        sentiti(*ascoltatore, dallAscoltatore);
        return !dalRegistratore.empty() && !dallAscoltatore.empty();
      },
      5000));
  EXPECT_FALSE(registratore->writeFrame(QCanBusFrame(0x124, QByteArray::fromHex("03"))));
  ASSERT_TRUE(centralina->writeFrame(QCanBusFrame(0x477, QByteArray::fromHex("0c"))));
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        sentiti(*ascoltatore, dallAscoltatore);
        return dallAscoltatore.size() >= 2;
      },
      5000));
  EXPECT_EQ(dalRegistratore, std::vector<quint32>{0x476});
  EXPECT_EQ(dallAscoltatore, (std::vector<quint32>{0x476, 0x477}));
  EXPECT_EQ(soloAscolto->framesRifiutati(), 2);

  registratore->disconnectDevice();
  EXPECT_TRUE(
      QTest::qWaitFor([&] { return registratore->state() == QCanBusDevice::UnconnectedState; }, 5000));
}

}  // namespace
