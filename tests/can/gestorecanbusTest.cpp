/*
 * Drives the CAN manager through a faked environment and checks its bitrate commands, its
 * restarts, its traffic flags and the frames it decodes. The fixture supplies a clock that moves
 * by hand, a queue in place of delayed actions, and fake devices that the tests load with frames;
 * shell lines are recorded and compared as text. crea() builds the manager, whose constructor
 * already issues the bitrate lines, so settings meant for it must be in place before that call. A
 * restart finishes when eseguiProgrammati() runs the queued action, and righe() then yields the
 * commands it issued.
 */
#include <gtest/gtest.h>

#include <QCanBusDevice>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "can/CanSettings.h"
#include "can/gestorecanbus.h"
#include "core/Edition.h"
#include "platform/ShellCommand.h"
#include "tests/support/DeviceCanFinto.h"
#include "tests/support/GlobalVehicleTest.h"
#include "vehicle/ConversionSettings.h"

namespace {

// The payload is written as hex digits. The timestamp is 1000 s and 500 µs, which a decoded record
// gives back as 1000000 ms, the 500 µs lost.
QCanBusFrame dati(quint32 id, const char* hex) {
  QCanBusFrame f(id, QByteArray::fromHex(hex));
  f.setTimeStamp(QCanBusFrame::TimeStamp(1000, 500));
  return f;
}

// The interfaces of line 1 and line 2, the data logger's the other way
// round; every interface it brings up listens only.
const std::string kLinea1 = Edition::dataLogger ? "can1" : "can0";
const std::string kLinea2 = Edition::dataLogger ? "can0" : "can1";

// Lines are compared whole, so the spacing and the order of the options count as much as the
// bitrate.
std::string su(const std::string& interfaccia, const char* bitrate) {
  return "ip link set up " + interfaccia + " type can bitrate " + bitrate + " restart-ms 100" +
         (Edition::dataLogger ? " listen-only on" : "");
}

QCanBusFrame errore() {
  QCanBusFrame f(QCanBusFrame::ErrorFrame);
  f.setError(QCanBusFrame::BusError);
  return f;
}

class GestoreCanBusTest : public GlobalVehicleTest {
 protected:
  // The record of shell lines is emptied after the base set-up, so the first righe() of a test
  // starts with what the manager itself ran.
  void SetUp() override {
    GlobalVehicleTest::SetUp();
    ShellCommand::clearRecorded();
  }

  // The callbacks capture the fixture and read its fields when called, not when set. A test can
  // therefore change plugin or creabile after construction and the next restart sees the new
  // value.
  std::unique_ptr<gestorecanbus> crea() {
    AmbienteCan ambiente;
    ambiente.adessoMs = [this] { return adesso; };
    // Nothing runs here and the context object is ignored: the action waits, with its delay, for
    // eseguiProgrammati().
    ambiente.dopo = [this](int ms, QObject*, std::function<void()> azione) {
      programmati.emplace_back(ms, std::move(azione));
    };
    ambiente.pluginPresente = [this] { return plugin; };
    ambiente.creaDevice = [this](const QString& nome) -> QCanBusDevice* {
      // Null stands for a device that could not be made.
      if (!creabile) return nullptr;
      // The fixture keeps a plain pointer and does not delete the device. A restart that makes new
      // devices overwrites can0 and can1, so tests must read the fields again instead of holding
      // old copies.
      auto* d = new DeviceCanFinto;
      d->apribile = apribili;
      (nome.toStdString() == kLinea1 ? can0 : can1) = d;
      return d;
    };
    return std::make_unique<gestorecanbus>(ambiente);
  }

  // The delays asked for since the last call, and the lines they ran.
  std::vector<int> eseguiProgrammati() {
    std::vector<int> ritardi;
    while (!programmati.empty()) {
      // The entry is moved out and erased before it runs, because an action may queue another one
      // and so change the vector. Such a later entry is run by the same loop.
      auto p = std::move(programmati.front());
      programmati.erase(programmati.begin());
      ritardi.push_back(p.first);
      p.second();
    }
    return ritardi;
  }

  // Reading also clears, so each call returns just the lines run since the one before.
  static std::vector<std::string> righe() {
    std::vector<std::string> r = ShellCommand::recorded();
    ShellCommand::clearRecorded();
    return r;
  }

  // Milliseconds. Time stands still unless a test adds to it.
  std::int64_t adesso = 1000000;
  bool plugin = true;
  bool creabile = true;
  bool apribili = true;
  // The devices of line 1 and line 2 (can0 and can1 but in the data logger).
  DeviceCanFinto* can0 = nullptr;
  DeviceCanFinto* can1 = nullptr;
  // Delay in ms and action, in the order they were asked for.
  std::vector<std::pair<int, std::function<void()>>> programmati;
};

// The default record of channel 0 holds the codes 0 (line 1) and 1 (line 2).
const std::vector<std::string> kBitrateDefault = {"ip link set down can0 ", "ip link set down can1 ",
                                                  su(kLinea1, "125000"), su(kLinea2, "250000")};

TEST_F(GestoreCanBusTest, ConstructionSetsTheBitratesAndMakesTheDevices) {
  auto g = crea();
  EXPECT_EQ(righe(), kBitrateDefault);
  ASSERT_NE(can0, nullptr);
  ASSERT_NE(can1, nullptr);
  EXPECT_EQ(can0->state(), QCanBusDevice::UnconnectedState);
  EXPECT_FALSE(g->getListaPiena());
  // With no channel in the lists there is no traffic to wait for, so the bus counts as working
  // before any frame arrives.
  EXPECT_TRUE(g->getCanFunzionante());
  g->connettiDevice();
  EXPECT_EQ(can0->state(), QCanBusDevice::ConnectedState);
  EXPECT_EQ(can1->state(), QCanBusDevice::ConnectedState);
}

TEST_F(GestoreCanBusTest, BitrateCodes) {
  const struct {
    int can0, can1;
    const char* bps0;
    const char* bps1;
  } casi[] = {{0, 1, "125000", "250000"},
              {3, 2, "1000000", "500000"},
              {7, -4, "500000", "500000"},
              {0, 3, "125000", "1000000"},
              {7, -1, "500000", "500000"}};
  auto g = crea();
  // Discards the lines of the construction, which would otherwise come before those of the first
  // case.
  righe();
  for (const auto& c : casi) {
    canSettings.setTipoCanale(0, c.can0);
    canSettings.setFrequenza(0, c.can1);
    g->aggiornaFrequenza();
    EXPECT_EQ(righe(), (std::vector<std::string>{"ip link set down can0 ", "ip link set down can1 ",
                                                 su(kLinea1, c.bps0), su(kLinea2, c.bps1)}));
  }
}

TEST_F(GestoreCanBusTest, TheDataLoggersLinesAsTheShellRunsThem) {
  if (!Edition::dataLogger) GTEST_SKIP() << "the data logger's interfaces";
  canSettings.setTipoCanale(0, 0);
  canSettings.setFrequenza(0, 3);
  auto g = crea();
  EXPECT_EQ(righe(), (std::vector<std::string>{
                         "ip link set down can0 ",
                         "ip link set down can1 ",
                         "ip link set up can1 type can bitrate 125000 restart-ms 100 listen-only on",
                         "ip link set up can0 type can bitrate 1000000 restart-ms 100 listen-only on",
                     }));
}

TEST_F(GestoreCanBusTest, TheModelsPresetsComeFirst) {
  // A Motec ECU runs its bus at 1 Mbit/s: the manager's first use builds the
  // presets, and with them the bitrate, before setting the interfaces.
  impostaTipoMotoSenzaSeguito(37);
  auto g = crea();
  const std::vector<std::string> r = righe();
  ASSERT_EQ(r.size(), 4u);
  EXPECT_EQ(r[2], su(kLinea1, "1000000"));
  EXPECT_TRUE(g->getListaPiena());
}

TEST_F(GestoreCanBusTest, OrdinaryRestartsAreSpacedAndReloadModulesFromTheSecond) {
  auto g = crea();
  g->connettiDevice();
  righe();
  // Within 5 s of the last one (construction counts): refused.
  adesso += 3000;
  g->riavviaCanBus(false);
  EXPECT_TRUE(programmati.empty());
  EXPECT_EQ(can0->state(), QCanBusDevice::ConnectedState);

  adesso += 2000;
  g->riavviaCanBus(false);
  // The device closes at once, while the shell lines wait for the queued action 10 ms later.
  EXPECT_EQ(can0->state(), QCanBusDevice::UnconnectedState);
  EXPECT_TRUE(righe().empty());
  EXPECT_EQ(eseguiProgrammati(), std::vector<int>{10});
  EXPECT_EQ(righe(), kBitrateDefault);
  ASSERT_NE(can0, nullptr);
  EXPECT_EQ(can0->state(), QCanBusDevice::ConnectedState);

  adesso += 4999;
  g->riavviaCanBus(false);
  // At 4999 ms the call is refused; one more millisecond makes it exactly 5000, which is enough.
  EXPECT_TRUE(programmati.empty());
  adesso += 1;
  g->riavviaCanBus(false);
  EXPECT_EQ(eseguiProgrammati(), std::vector<int>{1000});
  // The interfaces go down before their driver is removed, and can_raw and flexcan go before can
  // and can_dev, which they use; rmmod refuses a module still in use. modprobe then loads the
  // dependencies by itself.
  EXPECT_EQ(righe(),
            (std::vector<std::string>{"ip link set down can0 ", "ip link set down can1 ", "rmmod can_raw ",
                                      "rmmod can ", "rmmod flexcan ", "rmmod can_dev ", "modprobe flexcan ",
                                      "modprobe can_raw ", su(kLinea1, "125000"), su(kLinea2, "250000")}));

  // Frames again: the count starts over and the next restart is quick.
  g->resetRiavvii();
  adesso += 5000;
  // The full 5 s have passed, so the spacing cannot refuse this call and the delay alone tells the
  // count: 10 ms for a first restart, not 1000.
  g->riavviaCanBus(false);
  EXPECT_EQ(eseguiProgrammati(), std::vector<int>{10});
}

TEST_F(GestoreCanBusTest, AskedRestartsRunAtOnceAndReportWhy) {
  auto g = crea();
  QSignalSpy riavviato(g.get(), &gestorecanbus::CanBusRiavviato);
  // can0 never connected: code 3.
  g->riavviaCanBus(true);
  eseguiProgrammati();
  ASSERT_EQ(riavviato.count(), 1);
  EXPECT_EQ(riavviato.takeFirst().at(0).toInt(), 3);

  // Connected now: the code stays as it was. A restart not asked for reports nothing.
  adesso += 10000;
  g->riavviaCanBus(true);
  eseguiProgrammati();
  ASSERT_EQ(riavviato.count(), 1);
  EXPECT_EQ(riavviato.takeFirst().at(0).toInt(), 3);
  adesso += 10000;
  // Ten seconds have passed, so the restart does run and the missing signal comes from the false
  // argument.
  g->riavviaCanBus(false);
  eseguiProgrammati();
  EXPECT_EQ(riavviato.count(), 0);

  // Devices that cannot be made: code 2, and neither bus is read.
  creabile = false;
  adesso += 10000;
  g->riavviaCanBus(true);
  eseguiProgrammati();
  adesso += 10000;
  // A second restart is needed to see code 2: the one before it still began with devices made
  // earlier, while this one begins with none.
  g->riavviaCanBus(true);
  eseguiProgrammati();
  ASSERT_EQ(riavviato.count(), 2);
  EXPECT_EQ(riavviato.at(1).at(0).toInt(), 2);
}

TEST_F(GestoreCanBusTest, ThePluginFoundOnlyAtARestart) {
  plugin = false;
  auto g = crea();
  EXPECT_EQ(can0, nullptr);
  QSignalSpy riavviato(g.get(), &gestorecanbus::CanBusRiavviato);
  plugin = true;
  g->riavviaCanBus(true);
  eseguiProgrammati();
  ASSERT_NE(can0, nullptr);
  EXPECT_EQ(can0->state(), QCanBusDevice::ConnectedState);
  ASSERT_EQ(riavviato.count(), 1);
  EXPECT_EQ(riavviato.at(0).at(0).toInt(), 1);
  // Polling runs: frames pending are read by the manager's own timer.
  can0->ricevi({dati(5, "01")});
  // No read is called by the test. qWaitFor runs the event loop for up to 2 s so that the real
  // timer can fire.
  EXPECT_TRUE(QTest::qWaitFor([&] { return g->getCan1Connesso(); }, 2000));
}

TEST_F(GestoreCanBusTest, TheTestBikeIsNeverRestartedUnlessForced) {
  conversionSettings.setTipoMoto(50);
  auto g = crea();
  righe();
  adesso += 60000;
  // Even after 60 s, both the asked and the ordinary restart leave the queue empty on model 50.
  g->riavviaCanBus(true);
  g->riavviaCanBus(false);
  EXPECT_TRUE(programmati.empty());
  g->forzaRiavvioCan();
  EXPECT_EQ(eseguiProgrammati(), std::vector<int>{10});
  EXPECT_EQ(righe().size(), 4u);
}

TEST_F(GestoreCanBusTest, AForcedRestartStartsTheCountAgain) {
  auto g = crea();
  QSignalSpy riavviato(g.get(), &gestorecanbus::CanBusRiavviato);
  adesso += 6000;
  g->riavviaCanBus(false);
  adesso += 6000;
  g->riavviaCanBus(false);
  // Both restarts were queued before either ran, so each delay was fixed at the call, when the
  // count went to 1 and then to 2.
  EXPECT_EQ(eseguiProgrammati(), (std::vector<int>{10, 1000}));
  EXPECT_EQ(g->getNumeroRiavvii(), 2);
  righe();
  g->forzaRiavvioCan();
  // The count is back to 0 at the call itself, before the queued action runs.
  EXPECT_EQ(g->getNumeroRiavvii(), 0);
  EXPECT_EQ(eseguiProgrammati(), std::vector<int>{10});
  EXPECT_EQ(righe(), kBitrateDefault);
  EXPECT_EQ(riavviato.count(), 0);
  // Forcing does not touch the 5 s spacing of ordinary restarts.
  adesso += 4000;
  // Only 4 s have passed since the second ordinary restart, so this one is still refused.
  g->riavviaCanBus(false);
  EXPECT_TRUE(programmati.empty());
}

TEST_F(GestoreCanBusTest, TrafficFlagsAndErrorFrames) {
  canSettings.setTipoCanale(8, 9);
  canSettings.setIndirizzo(8, "1280");
  canSettings.setByteLsb(8, 2);
  canSettings.setByteMsb(8, 3);
  canSettings.setDivisione(8, 2);
  auto g = crea();
  g->connettiDevice();
  EXPECT_TRUE(g->getListaPiena());
  // A filled list turns the flag off until a frame arrives, the opposite of the empty list after a
  // plain construction.
  EXPECT_FALSE(g->getCanFunzionante());

  // A bus at the wrong bitrate: error frames only. Counted, never traffic.
  can0->ricevi({errore(), errore(), errore()});
  g->leggiCan();
  EXPECT_FALSE(g->getCanFunzionante());
  EXPECT_FALSE(g->getCan1Connesso());
  EXPECT_EQ(g->getFrameErrore(1), 3);
  EXPECT_EQ(g->getFrameRicevuti(1), 0);
  EXPECT_FALSE(g->getCanAttivo());

  can0->ricevi({dati(1280, "00005C0A00000000")});
  can1->ricevi({dati(1280, "00005C0A00000000")});
  g->leggiCan();
  EXPECT_TRUE(g->getCanFunzionante());
  EXPECT_TRUE(g->getCan1Connesso());
  EXPECT_TRUE(g->getCan2Connesso());
  // Byte 2 is 0x5C and byte 3 is 0x0A, counting from 0: 0x0A5C is 2652, and the division setting
  // of 2 takes a quarter of it, 663.
  EXPECT_EQ(g->getValoreCanale(8), 663);
  g->resetConnessioneCan();
  EXPECT_FALSE(g->getCan1Connesso());
  EXPECT_FALSE(g->getCan2Connesso());
  // The working flag is separate from the two connection flags and needs its own reset.
  g->resetCanFunzionante();
  EXPECT_FALSE(g->getCanFunzionante());

  // Only can1 this time: the channel is on can0, and can0 stays silent.
  g->chiudiElencoPacchetto();
  can1->ricevi({dati(1280, "00005C0A00000000")});
  g->leggiCan();
  // Closing the packet dropped the 663; a frame with the right identifier on the other bus does
  // not replace it, and -1 means no value.
  EXPECT_EQ(g->getValoreCanale(8), -1);
  EXPECT_FALSE(g->getCanFunzionante());
  EXPECT_TRUE(g->getCan2Connesso());

  // Rebuilding the lists asks for traffic anew.
  can0->ricevi({dati(7, "")});
  // Identifier 7 belongs to no configured channel and the frame is empty, yet traffic on can0 is
  // enough to set the flag.
  g->leggiCan();
  EXPECT_TRUE(g->getCanFunzionante());
  g->creaElencoIndirizzi();
  EXPECT_FALSE(g->getCanFunzionante());
}

TEST_F(GestoreCanBusTest, AtMost25000FramesARead) {
  canSettings.setTipoCanale(9, 9);
  canSettings.setIndirizzo(9, "100");
  auto g = crea();
  g->connettiDevice();
  QVector<QCanBusFrame> frames;
  for (int i = 0; i < 30000; ++i) frames.append(dati(100, "0100"));
  can0->ricevi(frames);
  g->leggiFrame(1);
  EXPECT_EQ(g->getFrameRicevuti(1), 25000);
  // The 5000 frames left over are not lost: the second read takes them and the total reaches
  // 30000.
  g->leggiFrame(1);
  EXPECT_EQ(g->getFrameRicevuti(1), 30000);
}

TEST_F(GestoreCanBusTest, GroupsReadWhatIsPendingAndPassOnce) {
  canSettings.setTipoCanale(9, 9);
  canSettings.setIndirizzo(9, "100");
  auto g = crea();
  g->connettiDevice();
  can0->ricevi({dati(100, "0200")});
  // getElencoPacchetti() reads the pending frame itself, with no leggiCan() before it.
  std::unique_ptr<std::vector<DatiTempoT*>> elenco(g->getElencoPacchetti());
  ASSERT_EQ(elenco->size(), 1u);
  EXPECT_EQ((*elenco)[0]->getValore(9), 2);
  EXPECT_EQ((*elenco)[0]->getTempo(), 1000000u);
  EXPECT_EQ(g->getValoreCanale(9), 2);
  g->chiudiElencoPacchetto();
  std::unique_ptr<std::vector<DatiTempoT*>> vuoto(g->getElencoPacchetti());
  EXPECT_TRUE(vuoto->empty());
  // The caller owns the records as well as the vector; unique_ptr frees the vector alone, so each
  // record is deleted by hand.
  for (DatiTempoT* r : *elenco) delete r;
}

}  // namespace
