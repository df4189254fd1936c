#include <gtest/gtest.h>

#include <QTest>
#include <cmath>
#include <memory>

#include "can/gestorecanbus.h"
#include "core/Edition.h"
#include "sim/CanSimulator.h"
#include "tests/support/GlobalVehicleTest.h"
#include "tests/support/PortaBusVirtuale.h"
#include "vehicle/ConversionSettings.h"

namespace {

// The simulator plays a model's ECU on the virtual buses; the dashboard's
// manager, as built at start-up, reads and decodes them.
class BusVirtualeTest : public GlobalVehicleTest {
 protected:
  void SetUp() override {
    GlobalVehicleTest::SetUp();
    usaPortaBusVirtuale();
  }

  void avvia(unsigned tipoMoto) {
    conversionSettings.setTipoMoto(tipoMoto);
    ride.impostaCostante(120, 4);
    simulatore = std::make_unique<CanSimulator>();
    simulatore->setTipoMoto(static_cast<int>(tipoMoto));
    simulatore->setRide(&ride);
    // The motorcycle's buses as the edition's harness wires them.
    simulatore->setLineeScambiate(Edition::dataLogger);
    ASSERT_TRUE(simulatore->avvia());
    gestore = std::make_unique<gestorecanbus>();
    gestore->connettiDevice();
  }

  // Lets both run for a while, then closes the period as the controller does.
  void periodo(int ms) {
    QTest::qWait(ms);
    std::unique_ptr<std::vector<DatiTempoT*>> elenco(gestore->getElencoPacchetti());
    ultimiRecord = elenco->size();
    ordinati = true;
    for (std::size_t i = 1; i < elenco->size(); ++i)
      ordinati =
          ordinati && DatiTempoT::differenza((*elenco)[i]->getTempo(), (*elenco)[i - 1]->getTempo()) >= 0;
    for (DatiTempoT* r : *elenco) delete r;
  }

  Ride ride;
  std::unique_ptr<CanSimulator> simulatore;
  std::unique_ptr<gestorecanbus> gestore;
  std::size_t ultimiRecord = 0;
  bool ordinati = false;
};

TEST_F(BusVirtualeTest, TheRideComesThroughTheBus) {
  avvia(61);
  ASSERT_TRUE(QTest::qWaitFor([this] { return gestore->getRpmCan() > 0; }, 5000));
  periodo(300);
  EXPECT_GT(ultimiRecord, 10u);
  EXPECT_TRUE(ordinati);
  EXPECT_TRUE(gestore->getCanFunzionante());
  EXPECT_TRUE(gestore->getCan1Connesso());
  EXPECT_FALSE(gestore->getCan2Connesso());
  EXPECT_TRUE(gestore->getCanAttivo());
  // Engine speed, gear and rear speed as the ride has them.
  EXPECT_NEAR(gestore->getValoreCanale(1), Ride::giriInMarcia(120, 4), 1);
  EXPECT_EQ(gestore->getValoreCanale(7), 4);
  EXPECT_NEAR(gestore->getValoreCanale(3) * 0.0625, 120, 0.07);
  EXPECT_EQ(gestore->getValoreCanale(4) - 40, 85);
  // A user channel of the preset, and an MD entry for an analog input.
  EXPECT_NE(gestore->getValoreCanale(16), -1);
  EXPECT_NE(gestore->getValoreCanaleMD(0), -1);
  EXPECT_EQ(gestore->getFrameErrore(1), 0);
}

TEST_F(BusVirtualeTest, ASilentBusAndABusAtTheWrongBitrate) {
  avvia(90);
  ASSERT_TRUE(QTest::qWaitFor([this] { return gestore->getCan2Connesso(); }, 5000));
  ASSERT_TRUE(gestore->getCanFunzionante());

  simulatore->setModo(1, CanSimulator::Modo::Errori);
  simulatore->setModo(2, CanSimulator::Modo::Silenzio);
  periodo(100);  // frames already on their way
  gestore->resetCanFunzionante();
  gestore->resetConnessioneCan();
  gestore->chiudiElencoPacchetto();
  const std::int64_t erroriPrima = gestore->getFrameErrore(1);
  periodo(400);
  EXPECT_FALSE(gestore->getCanFunzionante());
  EXPECT_FALSE(gestore->getCan1Connesso());
  EXPECT_FALSE(gestore->getCan2Connesso());
  EXPECT_GT(gestore->getFrameErrore(1), erroriPrima + 10);
  EXPECT_EQ(ultimiRecord, 0u);
  EXPECT_EQ(gestore->getValoreCanale(1), -1);

  simulatore->setModo(1, CanSimulator::Modo::Normale);
  EXPECT_TRUE(QTest::qWaitFor([this] { return gestore->getCanFunzionante(); }, 5000));
}

TEST_F(BusVirtualeTest, AFloodedBusLosesNothing) {
  avvia(89);
  ASSERT_TRUE(QTest::qWaitFor([this] { return gestore->getCan1Connesso(); }, 5000));
  // Frames sent before the manager joined the bus never reach it: count
  // from a quiet bus.
  simulatore->setModo(1, CanSimulator::Modo::Silenzio);
  simulatore->setModo(2, CanSimulator::Modo::Silenzio);
  QTest::qWait(300);
  gestore->leggiCan();
  const std::int64_t inviati1 = simulatore->frameInviati(1), ricevuti1 = gestore->getFrameRicevuti(1);
  const std::int64_t inviati2 = simulatore->frameInviati(2), ricevuti2 = gestore->getFrameRicevuti(2);

  simulatore->setModo(1, CanSimulator::Modo::Inondazione);
  simulatore->setModo(2, CanSimulator::Modo::Inondazione);
  QTest::qWait(500);
  simulatore->setModo(1, CanSimulator::Modo::Silenzio);
  simulatore->setModo(2, CanSimulator::Modo::Silenzio);
  const std::int64_t inviatiCan0 = simulatore->frameInviati(1) - inviati1;
  const std::int64_t inviatiCan1 = simulatore->frameInviati(2) - inviati2;
  // 1 Mbit/s on can0 and 500 kbit/s on can1: some 9000 and 4500 frames a
  // second (fewer on a loaded machine: the flood never runs late by more
  // than 50 ms).
  EXPECT_GT(inviatiCan0, 1000);
  EXPECT_GT(inviatiCan1, 500);
  const auto tuttiArrivati = [&] {
    gestore->leggiCan();
    return gestore->getFrameRicevuti(1) - ricevuti1 >= inviatiCan0 &&
           gestore->getFrameRicevuti(2) - ricevuti2 >= inviatiCan1;
  };
  EXPECT_TRUE(QTest::qWaitFor(tuttiArrivati, 5000));
  EXPECT_EQ(gestore->getFrameRicevuti(1) - ricevuti1, inviatiCan0);
  EXPECT_EQ(gestore->getFrameRicevuti(2) - ricevuti2, inviatiCan1);
}

}  // namespace
