// The model values of a packet, for every model code, on words chosen so that
// each field of each layout shows; the expected values were worked out by hand.
#include <gtest/gtest.h>

#include <array>
#include <limits>

#include "core/SensorDataPacket.h"
#include "vehicle/PacketValues.h"

namespace {

using veicolo::valoreDaPacchettoCan;

// Words 17..20 of samples 0..9.
SensorDataPacket pacchettoDiProva() {
  // Word 18 differs in each sample, so a layout that reads the wrong sample gives another number.
  // Model 49, for example, must answer 77, 181, 230, 45, 12 and 156 for values 4 to 9, which are
  // samples 3, 2, 4, 5, 6 and 7.
  constexpr std::uint32_t w18[10] = {300, 200, 0xB5, 0x4D, 0xE6, 45, 12, 0x9C, 33, 600};
  // Small numbers that still show their place when two samples are joined as high and low byte.
  // Value 7 of model 15 is 41 * 256 + 7 = 10503 from samples 2 and 3; model 71 joins the same two
  // the other way round, 7 * 256 + 41 = 1833.
  constexpr std::uint32_t w20[10] = {55, 3, 0x29, 7, 0x11, 2, 9, 4, 8, 0xC7};
  SensorDataPacket p;
  for (int s = 0; s < 10; ++s) {
    p.campioni[s].parole[17] = 500 + s;
    p.campioni[s].parole[18] = w18[s];
    p.campioni[s].parole[19] = 10 + 7 * s;
    p.campioni[s].parole[20] = w20[s];
  }
  return p;
}

// Sets a single word, so the value under test depends on that word and the packet's default
// contents alone.
SensorDataPacket conParola(int campione, int parola, std::uint32_t valore) {
  SensorDataPacket p;
  p.campioni[campione].parole[parola] = valore;
  return p;
}

TEST(PacketValues, EveryModelOnOnePacket) {
  // Word 18 of sample 1 is 200 and shows how value 3 is scaled: model 15 gives 200 * 0.75 - 48 +
  // 60 = 162, model 59 gives 200 / 5 + 20 = 60 and model 49 gives 200 / 10 + 60 = 80. The last
  // four rows use codes outside 8..108, which still answer values 1 and 2 and give 0 for the rest.
  const struct {
    std::uint32_t modello;
    // Position i holds the answer for index i. Position 0 is 0 in every row, and position 6 is
    // non-zero for model 49 alone.
    std::array<std::int32_t, 10> valori;
  } cases[] = {
      {8, {0, 55, 91, 0, 0, 0, 0, 0, 0, 0}},
      {9, {0, 55, 91, 0, 0, 0, 0, 0, 0, 0}},
      {10, {0, 55, 91, 0, 0, 0, 0, 0, 0, 0}},
      {11, {0, 55, 91, 0, 0, 0, 0, 0, 0, 0}},
      {12, {0, 55, 91, 0, 0, 0, 0, 0, 0, 0}},
      {13, {0, 55, 91, 0, 0, 0, 0, 0, 0, 0}},
      {14, {0, 55, 91, 200, 4, 10, 0, 0, 0, 0}},
      {15, {0, 55, 91, 162, 12, 5, 0, 10503, 17, 156}},
      {16, {0, 55, 91, 162, 12, 5, 0, 10503, 17, 156}},
      {17, {0, 55, 91, 220, 0, 0, 0, 0, 0, 0}},
      {18, {0, 55, 91, 220, 0, 0, 0, 0, 0, 0}},
      {19, {0, 55, 91, 162, 12, 5, 0, 10503, 17, 156}},
      {20, {0, 55, 91, 162, 12, 5, 0, 10503, 17, 156}},
      {21, {0, 55, 91, 0, 0, 0, 0, 0, 0, 0}},
      {22, {0, 55, 91, 200, 4, 10, 0, 156, 33, 0}},
      {23, {0, 55, 91, 0, 0, 0, 0, 0, 0, 0}},
      {24, {0, 55, 91, 0, 0, 0, 0, 0, 0, 0}},
      {25, {0, 55, 91, 0, 0, 0, 0, 0, 0, 0}},
      {26, {0, 55, 91, 0, 0, 0, 0, 0, 0, 0}},
      {27, {0, 55, 91, 0, 0, 0, 0, 0, 0, 0}},
      {28, {0, 55, 91, 0, 0, 0, 0, 0, 0, 0}},
      {29, {0, 55, 91, 220, 4, 32, 0, 0, 0, 0}},
      {30, {0, 55, 91, 0, 0, 0, 0, 0, 0, 0}},
      {31, {0, 55, 91, 0, 0, 0, 0, 0, 0, 0}},
      {32, {0, 55, 91, 0, 0, 0, 0, 0, 0, 0}},
      {33, {0, 55, 91, 0, 0, 0, 0, 0, 0, 0}},
      {34, {0, 55, 91, 0, 0, 0, 0, 0, 0, 0}},
      {35, {0, 55, 91, 0, 0, 0, 0, 0, 0, 0}},
      {36, {0, 55, 91, 220, 0, 0, 0, 0, 0, 0}},
      {37, {0, 55, 91, 200, 33, 181, 0, 230, 45, 12}},
      {38, {0, 55, 91, 220, 6, 1, 0, 600, 17, 24}},
      {39, {0, 55, 91, 220, 6, 1, 0, 600, 17, 24}},
      {40, {0, 55, 91, 0, 11, 0, 0, 0, 230, 45}},
      {41, {0, 55, 91, 0, 0, 0, 0, 0, 0, 0}},
      {42, {0, 55, 91, 0, 0, 0, 0, 0, 0, 0}},
      {43, {0, 55, 91, 162, 12, 5, 0, 10503, 17, 156}},
      {44, {0, 55, 91, 200, 181, 77, 0, 0, 156, 10}},
      {45, {0, 55, 91, 200, 181, 77, 0, 0, 156, 10}},
      {46, {0, 55, 91, 200, 33, 181, 0, 230, 45, 12}},
      {47, {0, 10111, 91, 100, 10, 9, 0, 121, 809, 1809}},
      {48, {0, 55, 91, 0, 0, 0, 0, 0, 0, 0}},
      {49, {0, 55, 91, 80, 77, 181, 230, 45, 12, 156}},
      {50, {0, 55, 91, 0, 0, 0, 0, 0, 0, 0}},
      {51, {0, 55, 91, 220, 6, 1, 0, 600, 17, 24}},
      {52, {0, 55, 91, 220, 6, 1, 0, 600, 17, 24}},
      {53, {0, 55, 91, 0, 0, 0, 0, 0, 0, 0}},
      {54, {0, 55, 91, 0, 0, 0, 0, 0, 0, 0}},
      {55, {0, 55, 91, 200, 3, 13, 0, 12, 0, 10}},
      {56, {0, 55, 91, 0, 11, 0, 0, 0, 230, 45}},
      {57, {0, 55, 91, 71, 9, 0, 0, 0, 0, 0}},
      {58, {0, 55, 91, 181, 77, 230, 0, 45, 200, 156}},
      {59, {0, 55, 91, 60, 181, 950, 0, 2508, 33, 600}},
      {60, {0, 55, 91, 72, 0, 0, 0, 0, 0, 0}},
      {61, {0, 55, 91, 220, 6, 1, 0, 12, 1, 1}},
      {62, {0, 55, 91, 0, 0, 0, 0, 0, 0, 0}},
      {63, {0, 55, 91, 200, 181, 77, 0, 0, 156, 10}},
      {64, {0, 55, 91, 0, 11, 0, 0, 1, 230, 45}},
      {65, {0, 55, 91, 0, 0, 0, 0, 0, 0, 0}},
      {66, {0, 55, 91, 5, 1, 6, 0, 230, 45, 0}},
      {67, {0, 55, 91, 0, 0, 0, 0, 0, 0, 0}},
      {68, {0, 10111, 91, 100, 10, 10, 0, 121, 809, 1809}},
      {69, {0, 55, 91, 200, 4, 10, 0, 156, 33, 0}},
      {70, {0, 55, 91, 200, 77, 58925, 0, 181, 0, 0}},
      {71, {0, 31, 160, 60, 181, 3, 0, 1833, 529, 600}},
      {72, {0, 55, 91, 200, 181, 77, 0, 0, 156, 10}},
      {73, {0, 55, 91, 200, 181, 77, 0, 0, 156, 10}},
      {74, {0, 55, 91, 0, 0, 0, 0, 0, 0, 0}},
      {75, {0, 55, 91, 0, 11, 0, 0, 1, 230, 45}},
      {76, {0, 55, 91, 162, 12, 5, 0, 41, 17, 156}},
      {77, {0, 55, 160, 60, 12, 156, 0, 600, 0, 0}},
      {78, {0, 55, 91, 60, 181, 3, 0, 41, 33, 600}},
      {79, {0, 55, 91, 0, 0, 0, 0, 0, 0, 0}},
      {80, {0, 55, 91, 0, 0, 0, 0, 0, 0, 0}},
      {81, {0, 55, 91, 200, 181, 77, 0, 0, 156, 10}},
      {82, {0, 55, 91, 220, 6, 1, 0, 600, 17, 24}},
      {83, {0, 55, 91, 0, 0, 0, 0, 0, 0, 0}},
      {84, {0, 55, 91, 5, 1, 6, 0, 6, 33, 0}},
      {85, {0, 55, 91, 220, 6, 1, 0, 12, 1, 1}},
      {86, {0, 55, 91, 0, 0, 0, 0, 0, 0, 0}},
      {87, {0, 55, 91, 220, 6, 1, 0, 12, 1, 1}},
      {88, {0, 55, 91, 220, 6, 1, 0, 12, 1, 1}},
      {89, {0, 0, 0, 7, 200, 0, 0, 17, 4, 0}},
      {90, {0, 55, 91, 5, 1, 6, 0, 6, 33, 0}},
      {91, {0, 31, 160, 60, 181, 3, 0, 1833, 529, 600}},
      {92, {0, 55, 91, 220, 6, 1, 0, 12, 1, 1}},
      {93, {0, 55, 91, 220, 6, 1, 0, 12, 1, 1}},
      {94, {0, 55, 91, 97, 33, 11, 0, 610, 45, 0}},
      {95, {0, 55, 91, 100, 33, 11, 0, 610, 45, 0}},
      {96, {0, 55, 91, 200, 0, 0, 0, 0, 0, 0}},
      {97, {0, 55, 91, 220, 6, 1, 0, 12, 1, 1}},
      {98, {0, 55, 91, 220, 6, 1, 0, 12, 1, 1}},
      {99, {0, 31, 160, 60, 181, 3, 0, 0, 529, 600}},
      {100, {0, 55, 91, 45, 11, 0, 0, 1, 156, 0}},
      {101, {0, 55, 91, 5, 1, 6, 0, 6, 33, 0}},
      {102, {0, 55, 91, 45, 11, 0, 0, 1, 156, 0}},
      {103, {0, 55, 91, 0, 0, 0, 0, 0, 0, 0}},
      {104, {0, 55, 91, 220, 6, 1, 0, 12, 1, 1}},
      {105, {0, 55, 91, 220, 6, 1, 0, 12, 1, 1}},
      {106, {0, 55, 91, 162, 12, 5, 0, 41, 17, 156}},
      {107, {0, 55, 91, 162, 12, 5, 0, 41, 17, 156}},
      {108, {0, 55, 91, 162, 12, 5, 0, 10503, 17, 156}},
      {0, {0, 55, 91, 0, 0, 0, 0, 0, 0, 0}},
      {7, {0, 55, 91, 0, 0, 0, 0, 0, 0, 0}},
      {109, {0, 55, 91, 0, 0, 0, 0, 0, 0, 0}},
      {200, {0, 55, 91, 0, 0, 0, 0, 0, 0, 0}},
  };
  const SensorDataPacket p = pacchettoDiProva();
  for (const auto& c : cases) {
    for (std::uint32_t i = 0; i < 10; ++i) {
      SCOPED_TRACE(testing::Message() << "model " << c.modello << " value " << i);
      EXPECT_EQ(valoreDaPacchettoCan(c.modello, i, p), c.valori[i]);
    }
    // An index past the ten values must answer 0 for every model, both just beyond the end and at
    // the largest unsigned number, which is what a caller's -1 turns into.
    EXPECT_EQ(valoreDaPacchettoCan(c.modello, 10, p), 0);
    EXPECT_EQ(valoreDaPacchettoCan(c.modello, 0xFFFFFFFFu, p), 0);
  }
}

TEST(PacketValues, BatteryAndFirstValue) {
  SensorDataPacket p;
  p.campioni[0].parole[20] = 55;
  p.campioni[0].parole[17] = 500;
  EXPECT_EQ(valoreDaPacchettoCan(8, 1, p), 55);
  // Value 2 is in tenths of a volt: a raw 500 is 91.089 tenths, and the fraction is dropped.
  EXPECT_EQ(valoreDaPacchettoCan(8, 2, p), 91);  // 9.1089 V
  for (std::uint32_t i = 3; i < 10; ++i) EXPECT_EQ(valoreDaPacchettoCan(8, i, p), 0);
  // Model 89 answers 0 for values 1 and 2 although both words are set in this packet.
  EXPECT_EQ(valoreDaPacchettoCan(89, 1, p), 0);
  EXPECT_EQ(valoreDaPacchettoCan(89, 2, p), 0);
  EXPECT_EQ(valoreDaPacchettoCan(71, 2, p), 160);  // 16.0 V in steps of 32 mV
}

TEST(PacketValues, BitFieldsOfSingleModels) {
  // Each case isolates one mask or limit. For model 17, 200 >> 3 is 25, whose low four bits are 9,
  // so bit 7 must not leak into the step. For model 57, 250 >> 3 is 31, and 31 / 3 is rounded up
  // to 11. For model 47, 0x74 sets bits 2, 4, 5 and 6 and so turns the four digits after the
  // leading 1 into ones; the 0xB5 of the shared packet lacks bit 6 and gives 10111.
  const struct {
    std::uint32_t modello;
    int campione, parola;
    std::uint32_t valore;
    std::uint32_t indice;
    std::int32_t atteso;
  } cases[] = {
      // Engine-brake steps in bits 3..6: 9 - 7, 9 - 7 again, and 5 (below 8).
      {17, 2, 18, 72, 4, 2},
      {17, 2, 18, 200, 4, 2},
      {17, 2, 18, 40, 4, 0},
      // The smallest whole number not below bits 3..7 / 3.
      {57, 1, 18, 250, 4, 11},
      {57, 1, 18, 7, 4, 0},
      {57, 1, 18, 8, 4, 1},
      // Gear 5 + 1 from bits 0..3; riding mode (bits 4..5) + 1 with bit 6.
      {61, 3, 18, 0x4D, 4, 6},
      {61, 3, 18, 0x4D, 9, 1},
      {61, 3, 18, 0x0D, 9, 0},
      {61, 3, 18, 0x05, 4, 0},
      {47, 2, 18, 0x74, 1, 11111},
      {47, 2, 18, 0, 1, 10000},
      // Gear 5 reads 0 on this model.
      {47, 3, 18, 0x05, 4, 0},
      {47, 3, 18, 0x04, 4, 5},
      {14, 3, 18, 25, 4, 4},
      {14, 3, 18, 25, 5, 10},
      {14, 3, 18, 14, 4, 3},
      {14, 3, 18, 14, 5, 2},
      {14, 3, 18, 8, 4, 0},
      {14, 3, 18, 8, 5, 0},
      {14, 3, 18, 17, 5, 1},
      {14, 3, 18, 19, 4, 0},
      {14, 3, 18, 19, 5, 3},
      {49, 4, 18, 1234, 6, 1234},
      {48, 4, 18, 1234, 6, 0},
      {61, 4, 18, 1234, 6, 0},
      // The NTC reading beyond 10 bits.
      {57, 9, 18, 1024, 3, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "model " << c.modello << " w" << c.campione << "." << c.parola << " = "
                                    << c.valore << " value " << c.indice);
    EXPECT_EQ(valoreDaPacchettoCan(c.modello, c.indice, conParola(c.campione, c.parola, c.valore)), c.atteso);
  }
}

// Bit 31 of the word is a sign here. Read as unsigned, -203 would become a number above four
// thousand million and every scaled result below would be wrong.
TEST(PacketValues, NegativeTemperatureWordDividesTowardZero) {
  // w1.18 = -203 read as signed.
  const SensorDataPacket p = conParola(1, 18, static_cast<std::uint32_t>(-203));
  // The quotient is cut before the offset is added: -40.6 becomes -40, then -20. Rounding down
  // would give -21 here, 39 for model 49 and -102 for model 47.
  EXPECT_EQ(valoreDaPacchettoCan(59, 3, p), -20);   // -203 / 5 + 20
  EXPECT_EQ(valoreDaPacchettoCan(49, 3, p), 40);    // -203 / 10 + 60
  EXPECT_EQ(valoreDaPacchettoCan(47, 3, p), -101);  // -203 / 2
  EXPECT_EQ(valoreDaPacchettoCan(94, 3, p), -104);
  EXPECT_EQ(valoreDaPacchettoCan(40, 5, p), 1);  // ...0101 & 3
  // The word ends in 0x35, whose low three bits are 5. Bit 3 takes no part: the 200 of the shared
  // packet has it set, and value 5 of this model is 0 there.
  EXPECT_EQ(valoreDaPacchettoCan(100, 5, p), 5);
  EXPECT_EQ(valoreDaPacchettoCan(15, 3, p), -140);  // -152.25 - 48 + 60, truncated
}

// With all bits set, the outcome depends on how a field is read: an unsigned or joined value too
// large for the result stops at the largest int32, while a plain signed word, such as value 3 of
// model 14, is simply -1.
TEST(PacketValues, CorruptedWordsSaturate) {
  SensorDataPacket p;
  for (auto& campione : p.campioni)
    for (auto& parola : campione.parole) parola = 0xFFFFFFFFu;
  const std::int32_t massimo = std::numeric_limits<std::int32_t>::max();
  EXPECT_EQ(valoreDaPacchettoCan(8, 1, p), massimo);
  EXPECT_EQ(valoreDaPacchettoCan(15, 7, p), massimo);
  EXPECT_EQ(valoreDaPacchettoCan(59, 5, p), massimo);
  EXPECT_EQ(valoreDaPacchettoCan(14, 3, p), -1);
  // The answers are discarded: this pass only has to get through every layout, unknown codes and
  // index 10 included, with the most extreme words.
  for (std::uint32_t modello = 0; modello < 130; ++modello)
    for (std::uint32_t i = 0; i < 11; ++i) valoreDaPacchettoCan(modello, i, p);
  // Sample 1 now holds the lowest signed number, the other end of the range. The scaled result
  // must stop at the int32 minimum and not wrap round to a positive temperature.
  p.campioni[1].parole[18] = 0x80000000u;
  EXPECT_EQ(valoreDaPacchettoCan(60, 3, p), std::numeric_limits<std::int32_t>::min());
}

}  // namespace
