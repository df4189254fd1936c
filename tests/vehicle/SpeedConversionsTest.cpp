// Wheel and engine periods, speeds and engine speeds, on values worked out by hand.
#include <gtest/gtest.h>

#include <initializer_list>
#include <limits>

#include "vehicle/SpeedConversions.h"

namespace {

using namespace veicolo;

TEST(SpeedConversions, WheelSpeedFromThePeriod) {
  const struct {
    std::int32_t raw;
    float circonferenza;
    std::uint32_t pignone, corona;
    float nodi;
  } cases[] = {
      // 1 / 25.6 ms x 3.6 x 1.95 m = 274.22 km/h.
      {1000, 1950, 1, 1, 148.0663f},
      {500, 1950, 1, 1, 296.1326f},
      {400, 1950, 1, 1, 350.0f},  // 370 knots, limited
      {1, 1950, 1, 1, 350.0f},
      {1000, 1951, 16, 45, 52.67279f},
      {800, 1980, 1, 1, 187.9303f},
      {1000, 1950, 1, 0, 148.0663f},  // a crown of 0 counts as 1
      {0, 1950, 1, 1, 0},             // no period
      {65535, 1950, 1, 1, 0},         // no pulse
      {1000, 1950, 0, 1, 0},
      {1000, -1950, 1, 1, 0},  // a negative wheel from an edited file
      {-1000, 1950, 1, 1, 0},
      {1000, std::numeric_limits<float>::max(), 1, 1, 350.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "raw " << c.raw << " wheel " << c.circonferenza << " " << c.pignone
                                    << "/" << c.corona);
    EXPECT_NEAR(velocitaDaPeriodo(c.raw, c.circonferenza, c.pignone, c.corona), c.nodi, 2e-3);
  }
}

TEST(SpeedConversions, PeriodOfASpeed) {
  // There and back loses a little to truncation.
  EXPECT_EQ(periodoDaVelocita(velocitaDaPeriodo(1000, 1950, 1, 1), 1950, 1, 1), 999);
  const struct {
    float nodi, circonferenza;
    std::uint32_t pignone, corona;
    std::int32_t periodo;
  } cases[] = {
      {0, 1950, 1, 1, 65535},
      {0.99f, 1950, 1, 1, 65535},  // under one knot
      {-0.5f, 1950, 1, 1, 65535},
      {100, 1950, 1, 0, 65535},  // no crown
      // 1000 knots on a 1 mm wheel: far less than one count.
      {1000, 0, 0, 1, 1},
      // 10 knots on a 2000 mm wheel: 2.572 turns a second, period 15186.3.
      {10, 2000, 1, 1, 15186},
      // 1.5 knots on a 2 m wheel: crown 4 gives 25310.5, crown 1 a period beyond 16 bits.
      {1.5f, 2000, 1, 4, 25310},
      {1.5f, 2000, 1, 1, 65535},
      {-100, 1950, 1, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.nodi << " kn, wheel " << c.circonferenza << " " << c.pignone << "/"
                                    << c.corona);
    EXPECT_EQ(periodoDaVelocita(c.nodi, c.circonferenza, c.pignone, c.corona), c.periodo);
  }
}

TEST(SpeedConversions, EngineSpeedFromThePeriod) {
  const struct {
    std::int32_t raw;
    std::uint32_t impulsi;
    std::int32_t rpm;
  } cases[] = {
      {1250, 2, 29999},  // 60 / 2 ms in single precision
      {35000, 0, 0},    {35000, 2, 1071}, {32766, 0, 1144},
      {32767, 0, 0},    {0, 2, 37500000},  // a period of 0 counts as 1
      {65535, 2, 0},    {65535, 0, 0},    {1, 1, 37500000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "raw " << c.raw << " pulses " << c.impulsi);
    EXPECT_EQ(rpmDaPeriodo(c.raw, c.impulsi), c.rpm);
  }
}

TEST(SpeedConversions, PeriodOfAnEngineSpeed) {
  // Round trips of board periods: the engine speed is whole rpm first.
  for (const auto& c : {std::pair{1250, 1250}, std::pair{100, 99}, std::pair{32766, 32779}}) {
    SCOPED_TRACE(c.first);
    EXPECT_EQ(periodoDaRpm(rpmDaPeriodo(c.first, 2)), c.second);
  }
  EXPECT_EQ(periodoDaRpm(0), 65535);
  EXPECT_EQ(periodoDaRpm(12000), 3124);
  EXPECT_EQ(periodoDaRpm(-12000), -3124);
  EXPECT_EQ(periodoDaRpm(std::numeric_limits<std::int32_t>::min()), 0);
}

TEST(SpeedConversions, EngineSpeedInTheBoardsFormByModel) {
  const struct {
    std::initializer_list<std::uint32_t> modelli;
    std::int32_t a12000;
  } branches[] = {
      {{14, 17, 18, 22, 29, 36, 37, 38, 39, 40, 41,  46,  47,  49,  50, 51, 52,
        56, 58, 59, 61, 64, 66, 68, 69, 71, 75, 77,  78,  80,  82,  84, 85, 87,
        88, 89, 90, 91, 92, 93, 94, 95, 97, 98, 100, 101, 102, 104, 105},
       12000},
      {{15, 16, 19, 20}, 48000},
      {{44, 45, 55, 63, 72, 73, 81}, 30768},
      {{43, 76, 106, 107, 108}, 2400},
      {{60}, 195},
      {{96}, 30720},
      {{70}, 30690},
      // Every other model takes the engine period.
      {{8,  9,  10, 11, 12, 13, 21, 23, 28, 30, 35,  42,  48, 53,
        54, 57, 62, 65, 67, 74, 79, 83, 86, 99, 103, 109, 200},
       3124},
  };
  for (const auto& b : branches) {
    for (std::uint32_t modello : b.modelli) {
      SCOPED_TRACE(modello);
      EXPECT_EQ(rpmPerModello(modello, 12000), b.a12000);
    }
  }
}

TEST(SpeedConversions, EngineSpeedInTheBoardsFormAtTheLimits) {
  EXPECT_EQ(rpmPerModello(8, 0), 65535);
  EXPECT_EQ(rpmPerModello(8, 1), 65535);  // 37.5 million, limited
  EXPECT_EQ(rpmPerModello(8, -600), 0);   // negative periods are limited to 0
  EXPECT_EQ(rpmPerModello(15, 1 << 30), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(rpmPerModello(15, -(1 << 30)), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(rpmPerModello(44, 1 << 30), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(rpmPerModello(43, 12004), 2400);
  EXPECT_EQ(rpmPerModello(96, 0), 0);
}

}  // namespace
