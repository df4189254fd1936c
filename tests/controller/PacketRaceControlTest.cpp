/*
 * Builds sensor packets by hand, passes them to a PacketDispatch whose actions are lambdas, and
 * compares what those lambdas recorded with what was sent. The clock, the page and the records
 * live in the fixture, so a test steers the dispatch through them and through the global
 * conversionSettings. Transponder type, motorcycle model and page are set before the packets go
 * in, because they decide whether the event and the words are passed on.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "controller/ChannelTable.h"
#include "controller/PacketDispatch.h"
#include "controller/RecordingState.h"
#include "core/Contatori.h"
#include "core/VisualSettings.h"
#include "tests/controller/SerialeDiProva.h"
#include "tests/support/GlobalVehicleTest.h"
#include "ui/PageId.h"
#include "vehicle/ConversionSettings.h"

namespace {

// The packet handling's race-control step on its own: what reaches the pit
// countdown, the race-direction display and the transponder lines.
class PacketRaceControlTest : public GlobalVehicleTest {
 protected:
  void SetUp() override {
    GlobalVehicleTest::SetUp();
    currentVisualSettings = &visualSettingsPista;
    impostaTipoMotoSenzaSeguito(89);
    PacketDispatch::Azioni a;
    // Reading this clock moves it on by 100 ms, while trascorsoMs returns the same counter
    // unmoved, so time can pass without waiting.
    a.adessoMs = [this] { return adesso += 100; };
    a.trascorsoMs = [this] { return adesso; };
    a.pagina = [this] { return pagina; };
    a.loopReceived = [this](const QString& s) { righe.push_back(s.toStdString()); };
    a.tempoPit = [this] { ++pit; };
    // Stored in the order of the array w in pacchetto, so sent and received words compare
    // directly.
    a.comunicazioniX2 = [this](unsigned w5, unsigned w6, unsigned w7, unsigned w8, unsigned w9, unsigned w1) {
      parole.push_back({w5, w6, w7, w8, w9, w1});
    };
    d = std::make_unique<PacketDispatch>(tabella, contatori, seriale.linea, registrazione, std::move(a));
  }
  // A packet with its transponder event code and value bytes and the
  // race-direction words: word 12 of samples 5 to 9, word 17 of sample 1.
  void pacchetto(unsigned codice, std::array<unsigned, 3> valore, std::array<unsigned, 6> w) {
    SensorDataPacket p;
    p.campioni[1].parole[SensorSample::DATO_SCHEDA] = codice;
    for (int i = 0; i < 3; ++i) p.campioni[2 + i].parole[SensorSample::DATO_SCHEDA] = valore[std::size_t(i)];
    for (int i = 0; i < 5; ++i) p.campioni[5 + i].parole[SensorSample::DATO_SCHEDA] = w[std::size_t(i)];
    p.campioni[1].parole[SensorSample::BATTERIA] = w[5];
    d->handleSensorData(p);
  }

  std::int64_t adesso = 1000000000;
  ChannelTable tabella;
  Contatori contatori;
  SerialeDiProva seriale;
  RecordingState registrazione;
  // Declared after the objects given to its constructor, so it is destroyed before them.
  std::unique_ptr<PacketDispatch> d;
  int pagina = PageId::kRaceWidgetQuor;
  int pit = 0;
  std::vector<std::string> righe;
  std::vector<std::array<unsigned, 6>> parole;
};

TEST_F(PacketRaceControlTest, ThePitEventAndTheRaceDirectionWordsOfEveryPacket) {
  for (unsigned tipo : {4u, 5u, 6u}) {
    SCOPED_TRACE(tipo);
    conversionSettings.setTransponder(tipo);
    pit = 0;
    parole.clear();
    // Code 0 makes the 3 that follows a new code again, since the previous pass ended on a 3.
    pacchetto(0, {0, 0, 0}, {0, 0, 0, 0, 0, 0});
    pacchetto(3, {0, 0, 0}, {0x20, 1, 8, 3, 25, 0x40});
    pacchetto(3, {0, 0, 0}, {0x10, 0, 0, 0, 0, 0});
    EXPECT_EQ(pit, 1) << "once, on the first packet of the code";
    ASSERT_EQ(parole.size(), 3u) << "every packet";
    EXPECT_EQ(parole[1], (std::array<unsigned, 6>{0x20, 1, 8, 3, 25, 0x40}));
    EXPECT_EQ(parole[2][0], 0x10u);
  }
  // Other transponder types, other models and other pages: nothing.
  struct Case {
    const char* what;
    unsigned tipo;
    unsigned modello;
    int pagina;
  } cases[] = {{"type 2", 2, 89, PageId::kRaceWidgetQuor},
               {"model 8", 5, 8, PageId::kRaceWidgetQuor},
               {"the pit page", 5, 89, PageId::kMeccanicoPage}};
  // Each case breaks just one of the three conditions met above, so a failure names the condition
  // that was ignored.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    conversionSettings.setTransponder(c.tipo);
    impostaTipoMotoSenzaSeguito(c.modello);
    pagina = c.pagina;
    pit = 0;
    parole.clear();
    pacchetto(0, {0, 0, 0}, {0, 0, 0, 0, 0, 0});
    pacchetto(3, {0, 0, 0}, {0x20, 0, 0, 0, 0, 0});
    EXPECT_EQ(pit, 0);
    EXPECT_TRUE(parole.empty());
  }
}

TEST_F(PacketRaceControlTest, ValueBytesOutOfRangeStillGiveOneUnsignedNumber) {
  conversionSettings.setTransponder(4);
  pacchetto(30, {0xFFFF, 0xFFFF, 0xFFFF}, {0, 0, 0, 0, 0, 0});
  ASSERT_EQ(righe.size(), 1u);
  // The first value is the lowest byte. The sum is 0x100FFFEFF, which wraps in a 32-bit unsigned
  // to 0xFFFEFF, so the line ends in 16776959 and never in a negative number.
  const unsigned valore = 0xFFFFu + 256u * 0xFFFFu + 65536u * 0xFFFFu;
  EXPECT_EQ(righe[0], "$X2T_FINISH," + std::to_string(valore));
}

}  // namespace
