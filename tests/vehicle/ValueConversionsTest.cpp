// The arithmetic of the vehicle conversions, on values worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/Edition.h"
#include "vehicle/ValueConversions.h"

namespace {

using namespace veicolo;

constexpr std::int32_t kMaxInt = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMinInt = std::numeric_limits<std::int32_t>::min();
// The steps grow from 10 to 90, so a reading placed in the wrong segment gives a visibly different
// value.
constexpr float kTabella[10] = {0, 10, 30, 60, 100, 150, 210, 280, 360, 450};

// The fraction is cut toward zero, values beyond 32 bits stop at the nearest limit and NaN becomes
// 0. A plain cast of such a double to an integer would be undefined behaviour.
TEST(ValueConversions, SaturatingIntegerConversion) {
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    double in;
    std::int32_t out;
  } cases[] = {
      {12.9, 12},      {-12.9, -12},    {2147483647.0, kMaxInt}, {3e9, kMaxInt}, {inf, kMaxInt},
      {-3e9, kMinInt}, {-inf, kMinInt}, {std::nan(""), 0},       {-0.0, 0},      {2147483646.5, 2147483646},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(saturaInt(c.in), c.out);
  }
  // The shift is done in 64 bits, as 1 << 40 would not fit an int. The result also picks the
  // integer form of saturaInt rather than the one for double.
  EXPECT_EQ(saturaInt(std::int64_t{1} << 40), kMaxInt);
  EXPECT_EQ(saturaInt(-(std::int64_t{1} << 40)), kMinInt);
  EXPECT_EQ(saturaInt(std::int64_t{-5}), -5);
}

// NaN becomes 0, and what a float cannot hold, infinity included, becomes the largest float of the
// same sign.
TEST(ValueConversions, FiniteFloat) {
  EXPECT_EQ(valoreFinito(std::nan("")), 0.0f);
  EXPECT_EQ(valoreFinito(1e300), std::numeric_limits<float>::max());
  EXPECT_EQ(valoreFinito(-std::numeric_limits<double>::infinity()), -std::numeric_limits<float>::max());
  EXPECT_FLOAT_EQ(valoreFinito(2.5), 2.5f);
}

// The value is minimo + (massimo - minimo) x raw / 1023. For 100..50 and raw 512 that is 100 - 50
// x 512 / 1023 = 74.97556, so a reversed scale needs no case of its own.
TEST(ValueConversions, LinearScale) {
  const struct {
    float minimo, massimo;
    std::int32_t raw;
    float valore;
  } cases[] = {
      {0, 1023, 512, 512},
      {100, 50, 0, 100},
      {100, 50, 1023, 50},
      {100, 50, 512, 74.97556f},
      {-40, 150, 300, 15.71848f},
      {8, 22, 0, 8},
      {8, 22, 1023, 22},
      {5, 5, 700, 5},
      // A 16-bit input beyond 1023 goes on along the line.
      {0, 10, 2046, 20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.minimo << ".." << c.massimo << " raw " << c.raw);
    EXPECT_NEAR(scalaLineare(c.minimo, c.massimo, c.raw), c.valore, 1e-4);
  }
}

// The span from -big to big is twice the largest float and would be infinite in float arithmetic.
// The ends must still come out exact, and raw 65535, far beyond the line's end, must stop at big.
TEST(ValueConversions, LinearScaleOfExtremeFileValuesStaysFinite) {
  const float big = std::numeric_limits<float>::max();
  EXPECT_EQ(scalaLineare(-big, big, 0), -big);
  EXPECT_EQ(scalaLineare(-big, big, 1023), big);
  EXPECT_TRUE(std::isfinite(scalaLineare(-big, big, 512)));
  EXPECT_EQ(scalaLineare(-big, big, 65535), big);
}

// The points are spread evenly over 0..1023 and joined by lines. Raw 114 lies 0.333 into the
// second segment, so it gives 10 + 20 x 0.333 / 113.667 = 10.05865. Outside the range the first or
// last segment is prolonged: raw 1100 is 77 past the end and gives 450 + 90 x 77 / 113.667 =
// 510.9677.
TEST(ValueConversions, SensorTable) {
  const struct {
    std::uint32_t punti;
    std::int32_t raw;
    float valore;
  } cases[] = {
      // Ten points, segments 113.667 wide.
      {10, 0, 0},
      {10, 114, 10.05865f},
      {10, 1023, 450},
      {10, 1100, 510.9677f},
      {10, -50, -4.39883f},
      // Two points: the line from the first to the second.
      {2, 512, 5.004888f},
      {2, 1023, 10},
      // Sizes outside 2..10 are brought into it.
      {0, 512, 5.004888f},
      {1, 1023, 10},
      {15, 1023, 450},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.punti << " points, raw " << c.raw);
    EXPECT_NEAR(valoreTabella(kTabella, c.punti, c.raw), c.valore, 1e-3);
  }
}

TEST(ValueConversions, SensorTableSegmentBoundaries) {
  // Three points at 0, 511.5 and 1023: the second segment starts at 511.5.
  const float punti[10] = {0, 100, 50, 0, 0, 0, 0, 0, 0, 0};
  // The line rises to the middle point and then falls, so the neighbours of 511.5 show which
  // segment was taken. Raw 512 on the first segment would give 100.098 instead of 99.951.
  EXPECT_NEAR(valoreTabella(punti, 3, 511), 99.902248f, 1e-3);
  EXPECT_NEAR(valoreTabella(punti, 3, 512), 99.951123f, 1e-3);
  EXPECT_NEAR(valoreTabella(punti, 3, 1023), 50, 1e-4);
}

// The inverse of scalaLineare, cut to a whole number: 5 on 0..10 is 511.5 and gives 511. Below the
// scale the result stops at 0, but above it goes on, so 30 on 10..20 gives 2 x 1023 = 2046.
TEST(ValueConversions, ValueBackToTheRawOfItsScale) {
  EXPECT_EQ(rawSuScala(5, 0, 10), 511);
  EXPECT_EQ(rawSuScala(10, 0, 10), 1023);
  EXPECT_EQ(rawSuScala(-1, 0, 10), 0);
  EXPECT_EQ(rawSuScala(30, 10, 20), 2046);
  // A reversed scale: values above minimo would count negative.
  EXPECT_EQ(rawSuScala(50, 100, 0), 511);
  EXPECT_EQ(rawSuScala(150, 100, 0), 0);
  // An empty scale: above it the largest reading, at or below it 0.
  EXPECT_EQ(rawSuScala(4, 3, 3), kMaxInt);
  EXPECT_EQ(rawSuScala(3, 3, 3), 0);
  EXPECT_EQ(rawSuScala(2, 3, 3), 0);
  // A scale so narrow that the quotient leaves the 32-bit range.
  EXPECT_EQ(rawSuScala(1e30f, 0, 1e-30f), kMaxInt);
}

// The arguments are gain, offset, format and raw. With gain 0.5, offset 10, format 1 and raw 100
// the value is 10 + 50 - 128 x 0.5 = -4; format 2 takes 32768 as the bias in the same way, and the
// other formats tried have none.
TEST(ValueConversions, UserCanDecoding) {
  EXPECT_EQ(biasFormato(1), 128);
  EXPECT_EQ(biasFormato(2), 32768);
  EXPECT_EQ(biasFormato(0), 0);
  EXPECT_EQ(biasFormato(3), 0);
  // offset + raw x gain - bias x gain
  EXPECT_DOUBLE_EQ(decodificaCanUtente(0.5f, 10, 0, 100), 60);
  EXPECT_DOUBLE_EQ(decodificaCanUtente(0.5f, 10, 1, 100), -4);
  EXPECT_DOUBLE_EQ(decodificaCanUtente(2, -5, 2, 32770), -1);
}

// The resistance follows from the divider as pull-up x raw / (1023 - raw). For model 8, raw 100 is
// 2000 x 100 / 923 = 217 ohm, below the split at 278, while raw 500 is 1912 ohm, above it. A
// higher reading means a colder sensor. Code 200 must read as model 8 does.
TEST(ValueConversions, WaterTemperatureByModel) {
  const struct {
    std::uint32_t modello;
    std::int32_t raw;
    std::int32_t celsius;
  } cases[] = {
      // 2 kohm pull-up, two beta formulas split at 278 ohm.
      {8, 100, 91},
      {8, 900, -17},
      {8, 500, 25},
      {200, 500, 25},
      // 1.7 kohm pull-up: 184 ohm and 705 ohm.
      {13, 100, 99},
      {13, 300, 51},
      // 100 ohm pull-up (226 ohm for model 9 in the data logger).
      {9, 100, Edition::dataLogger ? 114 : 146},
      {11, 700, 49},
      {48, 50, 180},
      // Logarithmic sensors.
      {54, 500, 22},
      {62, 500, 35},
      {67, 200, 69},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "model " << c.modello << " raw " << c.raw);
    // saturaInt cuts the fraction, so the expected degrees are whole numbers nearer to zero than
    // the computed ones.
    EXPECT_EQ(saturaInt(temperaturaAcquaSensore(c.modello, c.raw)), c.celsius);
  }
}

TEST(ValueConversions, WaterTemperatureAtTheSensorLimits) {
  for (std::uint32_t modello : {8u, 9u, 13u}) {
    SCOPED_TRACE(modello);
    // Shorted (0) and open (1023) sensors read absolute zero; beyond the 10-bit range 0.
    EXPECT_EQ(saturaInt(temperaturaAcquaSensore(modello, 0)), -273);
    EXPECT_EQ(saturaInt(temperaturaAcquaSensore(modello, 1023)), -273);
    // Absolute zero is -273.15 C, that is -459.67 F, and both are cut toward zero.
    EXPECT_EQ(saturaInt(fahrenheit(temperaturaAcquaSensore(modello, 1023))), -459);
    EXPECT_EQ(saturaInt(temperaturaAcquaSensore(modello, 1024)), 0);
    EXPECT_EQ(saturaInt(temperaturaAcquaSensore(modello, -1)), 0);
  }
  for (std::uint32_t modello : {54u, 62u, 67u}) {
    SCOPED_TRACE(modello);
    // At the two ends the logarithmic sensors leave the 32-bit range, and saturaInt turns that
    // into the limits. They do not read absolute zero there as the models above do.
    EXPECT_EQ(saturaInt(temperaturaAcquaSensore(modello, 0)), kMaxInt);
    EXPECT_EQ(saturaInt(temperaturaAcquaSensore(modello, 1023)), kMinInt);
    EXPECT_EQ(saturaInt(temperaturaAcquaSensore(modello, 1024)), 0);
  }
}

// Pressure is (raw - 1) x 0.01376, times 14.5 for units 1 and 2; temperature is raw - 55, in
// Fahrenheit for units 1 and 3. Raw 100 gives 99 x 0.01376 = 1.36224 and 45 C, or 19.75248 and 113
// F. Raw 0 gives 0 for both in units 0 and 1, with no offset applied.
TEST(ValueConversions, TyrePressureAndTemperature) {
  const struct {
    std::int32_t raw;
    std::uint32_t unita;
    float pressione, temperatura;
  } cases[] = {
      {0, 0, 0, 0},
      {0, 1, 0, 0},
      {100, 0, 1.36224f, 45},
      {100, 1, 19.75248f, 113},
      {100, 2, 19.75248f, 45},
      {100, 3, 1.36224f, 113},
      {80, 0, 1.08704f, 25},
      {80, 1, 15.76208f, 77},
      {300, 2, 59.65648f, 245},
      {300, 3, 4.11424f, 473},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "raw " << c.raw << " unit " << c.unita);
    EXPECT_NEAR(pressioneGomma(c.raw, c.unita), c.pressione, 1e-4);
    EXPECT_NEAR(temperaturaGomma(c.raw, c.unita), c.temperatura, 1e-4);
  }
}

// Model 8 reads 0.8 + 17 x raw / 1023, so raw 500 is 9.108895. The four models in the loop take
// 0.032 a step instead: 500 gives 16.0 and 501 gives 16.032.
TEST(ValueConversions, BatteryVoltage) {
  EXPECT_NEAR(tensioneBatteria(8, 500), 9.108895f, 1e-5);
  EXPECT_NEAR(tensioneBatteria(8, 0), 0.8f, 1e-6);
  EXPECT_NEAR(tensioneBatteria(8, 1023), 17.8f, 1e-5);
  for (std::uint32_t modello : {71u, 77u, 91u, 99u}) {
    SCOPED_TRACE(modello);
    EXPECT_FLOAT_EQ(tensioneBatteria(modello, 500), 16.0f);
    EXPECT_FLOAT_EQ(tensioneBatteria(modello, 501), 16.032f);
  }
}

// Each group of models has its own factor and offset, and the place where the fraction is cut
// shows in the result. Model 68 with 101 cuts 50.5 to 50 and then takes 60, giving -10; model 95
// takes 64 from 50.5 and cuts -13.5 to -13.
TEST(ValueConversions, EngineTemperatureByModel) {
  const struct {
    std::uint32_t modello;
    std::int32_t x;
    std::int32_t gradi;
  } cases[] = {
      {49, 200, 20},
      {49, -15, -1},
      {44, 200, 95},
      {96, 200, 95},
      {44, 10, -24},  // 6.25 is truncated before the offset
      {15, 200, 102},
      {108, 200, 102},
      {15, 10, -41},
      {14, 200, 140},
      {69, 200, 140},
      {94, 200, 36},
      {95, 101, -13},
      {47, 200, 40},
      {68, 101, -10},
      {61, 200, 160},
      {17, 200, 160},
      {105, 200, 160},
      {8, 200, 200},
      {200, 200, 200},
      // A corrupted word must not overflow.
      {14, kMinInt, kMinInt},
      {61, kMinInt + 10, kMinInt},
      {8, kMinInt, kMinInt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "model " << c.modello << " x " << c.x);
    // The last argument is the raw sensor reading, which model 57 needs in place of x; here it
    // stays 0.
    EXPECT_EQ(temperaturaMotore(c.modello, c.x, 0), c.gradi);
  }
}

TEST(ValueConversions, EngineTemperatureOfTheNtcModel) {
  // 2.2 kohm pull-up: raw 100 is 78.5 C, raw 900 is -19.5 C.
  EXPECT_EQ(temperaturaMotore(57, 0, 100), 78);
  EXPECT_EQ(temperaturaMotore(57, 0, 900), -19);
  EXPECT_EQ(temperaturaMotore(57, 0, 0), -273);
  EXPECT_EQ(temperaturaMotore(57, 0, 1023), -273);
  EXPECT_EQ(temperaturaMotore(57, 0, 1024), 0);
  // The largest unsigned reading would be -1 if taken as signed. It lies outside 0..1023 either
  // way and must give 0.
  EXPECT_EQ(temperaturaMotore(57, 0, 0xFFFFFFFFu), 0);
}

}  // namespace
