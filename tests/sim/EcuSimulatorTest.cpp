// The simulated ECU of each family: the words it puts into the samples, how
// the scenario and the dashboard's mode commands change them, and the
// scenario statements that drive it.
#include "sim/EcuSimulator.h"

#include <gtest/gtest.h>

#include "sim/Scenario.h"

namespace {

// Holds the ECU under test and the time it sees. The time moves by avanza() alone, so a test can
// look at a word just after a choice and again once the choice has taken, without sleeping.
class EcuSimulatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ecu.setOrologio([this] { return adesso; });
  }
  // Words 18, 19 and 20 of sample i of the packet ending at ms.
  struct Parole {
    std::uint16_t w18, w19, w20;
  };
  // Marks the 21 fields with 0x155 first, so that a word the ECU does not write can be told from
  // one it sets to 0. The default time suits tests where the packet's time plays no part; the
  // 1198's text does depend on it.
  Parole parole(int i, std::uint32_t ms = 1000) const {
    std::uint16_t h[21] = {};
    for (int f = 0; f < 21; ++f) h[f] = 0x155;
    ecu.campi(ms, i, h);
    return {h[11], h[13], h[14]};
  }
  void avanza(int ms) { adesso += std::chrono::milliseconds(ms); }

  EcuSimulator::Clock::time_point adesso{std::chrono::seconds(100)};
  EcuSimulator ecu;
};

// The rows give the codes that share a word layout. Models of the other simulator, such as 14 or
// 72, must give kNessuna here, as must a code like 200.
TEST_F(EcuSimulatorTest, EveryModelOfTheseMakersHasItsFamilyAndTheOthersNone) {
  using F = EcuSimulator::Famiglia;
  const struct {
    std::initializer_list<int> codici;
    F famiglia;
  } cases[] = {
      {{15, 16, 19, 20}, F::kBmw},
      {{43, 108}, F::kBmwLaunch},
      {{76, 106, 107}, F::kBmw2019},
      {{61, 85, 87, 88, 92, 93, 97, 98, 104, 105}, F::kDucatiV4},
      {{38, 39, 51, 52, 82}, F::kPanigale},
      {{17, 18}, F::kDucati1198},
      {{29}, F::kMv},
      {{58}, F::kMvMectronik},
      {{40, 56, 64, 75}, F::kRsv4},
      {{100, 102}, F::kAprilia2021},
      {{0, 8, 14, 49, 57, 66, 72, 94, 200}, F::kNessuna},
  };
  for (const auto& c : cases)
    for (int codice : c.codici) EXPECT_EQ(EcuSimulator::famiglia(codice), c.famiglia) << codice;
}

// Sample 0 stays the ride's even for a model with an ECU, and a model without one keeps the ride's
// word 18 in all ten samples.
TEST_F(EcuSimulatorTest, SampleZeroAndModelsWithoutAnEcuKeepTheRidesWords) {
  ecu.setTipoMoto(61);
  const Parole zero = parole(0);
  EXPECT_EQ(zero.w18, 0x155);
  EXPECT_EQ(zero.w20, 0x155);
  ecu.setTipoMoto(8);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(parole(i).w18, 0x155) << i;
}

TEST_F(EcuSimulatorTest, AHandlebarChoiceShowsFirstThenTakes) {
  // Ducati V4: a temporary map with the new mode, then the mode.
  ecu.setTipoMoto(61);
  EXPECT_EQ(parole(2).w18 & 7, 1);
  ecu.modo(2);
  // Bit 2 marks the map as temporary and the low bits already hold the new mode, so the word is 4
  // + 2 = 6 until the choice takes.
  EXPECT_EQ(parole(2).w18, 0x04 | 2);
  avanza(EcuSimulator::kSceltaMs);
  EXPECT_EQ(parole(2).w18 & 7, 2);
  EXPECT_EQ(parole(4).w19, 2) << "the riding mode of the suspension sentence";

  // BMW: the mode being chosen beside the current one, then the current.
  ecu.setTipoMoto(19);
  ecu.modo(4);
  // 64 + 32 + 2 = 98: bit 6 is set, the mode being chosen, 4, sits from bit 3 and the current one,
  // 2, in the low bits.
  EXPECT_EQ(parole(3).w18, 0x40 | 4 << 3 | 2);
  avanza(EcuSimulator::kSceltaMs);
  EXPECT_EQ(parole(3).w18, 4);
  EXPECT_EQ(parole(7).w18, 0x40 | 9) << "the work-mode level 2, not a launch state";
  ecu.launch(2);
  // The launch state, 2 << 4 = 32, replaces the work-mode level in this word, and the 0x40 goes
  // with it.
  EXPECT_EQ(parole(7).w18, 2 << 4);

  // BMW 2019: four bits each; MV: no choice, at once.
  ecu.setTipoMoto(76);
  ecu.modo(7);
  // The current mode is 2 again, not the 4 chosen on the BMW before, because setTipoMoto brings
  // back the starting values.
  EXPECT_EQ(parole(2).w18, 7 << 4 | 2);
  ecu.setTipoMoto(29);
  ecu.modo(3);
  // No wait is needed: mode 3 is there at once, as 3 << 5 = 96.
  EXPECT_EQ(parole(2).w18, 96);
}

TEST_F(EcuSimulatorTest, KeysAreHeldForAPressThenReleased) {
  ecu.setTipoMoto(100);
  EXPECT_EQ(parole(6).w18, 0);
  // tasto() turns a key's name into its bit, so two names can be joined into one press: here bits
  // 0 and 2.
  ecu.premi(EcuSimulator::tasto("ride") | EcuSimulator::tasto("a-up"));
  EXPECT_EQ(parole(6).w18, 0x05);
  avanza(EcuSimulator::kPressioneMs);
  EXPECT_EQ(parole(6).w18, 0);
  // An unknown name gives no bit at all, which lets a caller tell it from a real key.
  EXPECT_EQ(EcuSimulator::tasto("nothing"), 0);
}

TEST_F(EcuSimulatorTest, TheEcuAnswersTheModeCommandsOfSerialLineTwo) {
  ecu.setTipoMoto(100);
  // Ride 3, pit on, field A 2, field B 1; padded as the line carries it.
  ecu.frase("PAR-RSV4,3,1,55,1,0,290,7," + std::string(33, ' '));
  EXPECT_EQ(parole(1).w18 & 7, 3);
  EXPECT_EQ(parole(2).w18 >> 4, 2);
  EXPECT_EQ((parole(2).w18 >> 2) & 3, 1);
  EXPECT_EQ(parole(4).w18 >> 7, 1);

  ecu.setTipoMoto(64);
  // The starting map is read, not assumed, so the checks follow the steps alone: one up gives
  // mappa + 1, then two down give mappa - 1.
  const int mappa = parole(2).w18 >> 4;
  ecu.frase("$RSVUP");
  EXPECT_EQ(parole(2).w18 >> 4, mappa + 1);
  ecu.frase("$RSVDN");
  ecu.frase("$RSVDN");
  EXPECT_EQ(parole(2).w18 >> 4, mappa - 1);
  // The menu's items: on, off, the speed a step; out of the menu the map again.
  ecu.frase("$RSVPIT");
  // Up and down now act on the item the last menu sentence named, no longer on the map. Bit 1
  // follows the pit item and bit 0 the ABS, so the word goes 3, 1, 0.
  ecu.frase("$RSVUP");
  EXPECT_EQ(parole(7).w18 & 3, 0x03);
  ecu.frase("$RSVDN");
  EXPECT_EQ(parole(7).w18 & 3, 0x01);
  ecu.frase("$RSVABS");
  ecu.frase("$RSVDN");
  EXPECT_EQ(parole(7).w18 & 3, 0x00);
  ecu.frase("$RSVSPEED");
  ecu.frase("$RSVDN");
  // The speed is sent from bit 2 as its distance from 50: it starts at 60, one step down makes 59,
  // and 59 - 50 = 9.
  EXPECT_EQ(parole(7).w18 >> 2, 60 - 1 - 50);
  ecu.frase("$RSVQS");
  ecu.frase("$RSVDN");
  EXPECT_EQ(parole(9).w18, 0);
  ecu.frase("$RSVOUT");
  // Out of the menu, up moves the map again, from mappa - 1 back to mappa.
  ecu.frase("$RSVUP");
  EXPECT_EQ(parole(2).w18 >> 4, mappa);
  EXPECT_EQ(parole(9).w18, 0) << "the map stepped, not the quick shift";

  // The 2022 V4's pit limiter gets ready with a speed; the 2018's has none.
  ecu.setTipoMoto(97);
  ecu.frase("LIM-V4,60,");
  EXPECT_EQ(parole(6).w19, 1);
  ecu.setTipoMoto(61);
  ecu.frase("LIM-V4,60,");
  EXPECT_EQ(parole(6).w19, 0);
  // Another family's sentence changes nothing.
  ecu.frase("PAR-RSV4,3,1,55,1,0,290,7,");
  EXPECT_EQ(parole(2).w18 & 7, 1);
}

// The corner-by-corner setting's sentences, and the settings the pages
// push to the board, which passes them on.
TEST_F(EcuSimulatorTest, TheEcuTakesTheCornerSettingsAndTheBoardsPushes) {
  ecu.setTipoMoto(61);
  ecu.frase("PAR-V4,4,3,6,1," + std::string(45, ' '));
  // The levels travel less one: DTC 4 as 3 in the low bits, EBC 3 as 2 from bit 4. With bits 3 and
  // 6 set the word is 3 + 8 + 32 + 64 = 107. The mask leaves bit 7 out of the comparison.
  EXPECT_EQ(parole(3).w18 & 0x7F, 3 | 8 | 2 << 4 | 0x40) << "DTC 4, EBC 3";
  EXPECT_EQ(parole(9).w20 >> 4, 6);
  EXPECT_EQ(parole(2).w20, 1);

  ecu.setTipoMoto(43);
  EXPECT_EQ(parole(7).w18, 0x04 | (2 + 7) << 4);
  // Seven steps from level 2 would reach 9, so this runs into the upper limit. The level is sent
  // plus 7: 2 shows as 9, 7 as 14, and 6 after the step down as 13.
  for (int i = 0; i < 7; ++i) ecu.frase("BMW___UP");
  EXPECT_EQ(parole(7).w18 >> 4, 7 + 7) << "the level stops at 7";
  ecu.frase("BMW___DN");
  EXPECT_EQ(parole(7).w18 >> 4, 6 + 7);

  // Copies the given bytes to the start of a zeroed 32-byte block, so a test writes just the bytes
  // it is about and the rest are 0.
  const auto comando = [this](std::uint8_t c, std::initializer_list<std::uint8_t> byte) {
    std::uint8_t dati[32] = {};
    std::copy(byte.begin(), byte.end(), dati);
    ecu.comando(c, dati);
  };
  ecu.setTipoMoto(18);
  // The third byte, (3 + 7) x 8 = 80, holds the DTC from bit 3, the same place it has in the word;
  // with 0x04 the word is 84.
  comando(0x88, {0, 4, (3 + 7) * 8});
  EXPECT_EQ(parole(2).w18, (3 + 7) << 3 | 0x04) << "DQS on, DTC 3";
  EXPECT_EQ(parole(3).w18, 0) << "DDA off";
  comando(0x88, {10, 10, 10});
  EXPECT_EQ(parole(2).w18, (3 + 7) << 3 | 0x04) << "the DDA record cleared, nothing else";
  ecu.setTipoMoto(29);
  comando(0x88, {0, 0xC0, 3 + 16 * 5});
  EXPECT_EQ(parole(3).w18 >> 4, 5);
  ecu.setTipoMoto(61);
  // The first byte is 69: riding mode 1 from bit 6 and DTC 5 below it. In the second, 7 sits from
  // bit 2 and is read back in sample 9; in the third, 2 sits from bit 3 and is read back in sample
  // 2.
  comando(0x8A, {5 + 64 * 1, 3 + 4 * 7, 1 + 8 * 2});
  EXPECT_EQ(parole(3).w18 & 0x7F, 4 | 8 | 0 << 4 | 0x40) << "DTC 5, EBC 1";
  EXPECT_EQ(parole(9).w20 >> 4, 7);
  EXPECT_EQ(parole(2).w20, 2);
  // These bytes are for riding mode 2 while the ECU is in mode 1, so DTC 5 must still show as 4.
  comando(0x8A, {2 + 64 * 2, 0, 0});
  EXPECT_EQ(parole(3).w18 & 0x0F, 4 | 8) << "another riding mode's bytes change nothing";
}

TEST_F(EcuSimulatorTest, The1198SendsItsTextAndErrorsInTurn) {
  ecu.setTipoMoto(18);
  // Sample 1 carries a number that changes with the packet's time, and the samples after it carry
  // that packet's characters in word 20. The packets at 100, 200 and 300 ms give 2, 3 and 1.
  EXPECT_EQ(parole(1, 100).w20, 2);
  EXPECT_EQ(parole(2, 100).w20, ' ');
  EXPECT_EQ(parole(3, 100).w20, 'E');
  EXPECT_EQ(parole(1, 300).w20, 1);
  EXPECT_EQ(parole(2, 300).w20, 'D');
  EXPECT_EQ(parole(9, 300).w20, '8');
  EXPECT_EQ(parole(1, 200).w20, 3);
  EXPECT_EQ(parole(2, 200).w20, 0);
  ecu.livello(5);
  EXPECT_EQ(parole(2).w18, 12 << 3 | 0x04) << "DTC 5 as 5 + 7 in bits 3-6, DQS on";
}

TEST(ScenarioEcu, ReadsTheEcuEventsAndRefusesOthers) {
  Scenario s;
  std::string errore;
  ASSERT_TRUE(
      s.leggi("at 3 ecu key b-down\nat 2 ecu mode 3\nat 4 ecu level -3\nat 5 ecu launch 197\n"
              "at 6 ecu calibration 2\nat 7 ecu page 5\n",
              errore))
      << errore;
  // The lines are sorted by time: the mode at 2 s comes before the key at 3 s, though it was
  // written after it.
  ASSERT_EQ(s.eventi.size(), 6u);
  EXPECT_EQ(s.eventi[0].tipo, Scenario::ECU);
  EXPECT_EQ(s.eventi[0].modoEcu, Scenario::ECU_MODO);
  EXPECT_EQ(s.eventi[0].valore, 3);
  EXPECT_EQ(s.eventi[1].modoEcu, Scenario::ECU_TASTO);
  EXPECT_EQ(s.eventi[1].valore, EcuSimulator::kGiuB);
  EXPECT_EQ(s.eventi[2].valore, -3);
  EXPECT_EQ(s.eventi[3].valore, 197);
  EXPECT_EQ(s.eventi[5].modoEcu, Scenario::ECU_PAGINA);
  // Covers an unknown key, an unknown word, a missing value, values out of range on both sides and
  // a time that is no number.
  for (const char* riga : {"at 2 ecu key horn", "at 2 ecu volume 3", "at 2 ecu mode", "at 2 ecu mode -9",
                           "at 2 ecu mode 2000", "at x ecu mode 1"}) {
    Scenario altro;
    EXPECT_FALSE(altro.leggi(riga, errore)) << riga;
  }
}

}  // namespace
