/*
 * Checks calibraZeroAnalogici against the global conversionSettings: raw readings go into a
 * ChannelTable, the call shifts each channel's stored minimum and maximum, and the new scale must
 * reach the settings file. The callback count tells whether the calibration was sent on.
 */
#include <gtest/gtest.h>

#include "controller/ChannelTable.h"
#include "controller/ZeroCalibration.h"
#include "tests/support/GlobalVehicleTest.h"
#include "vehicle/ConversionSettings.h"

namespace {

class ZeroCalibrationTest : public GlobalVehicleTest {};

TEST_F(ZeroCalibrationTest, TheReadingBecomesTheZeroOfTheScaleAndTheSpanStays) {
  conversionSettings.setCanaleAnalogico(2, {"Sospensione", 0.0f, 5.0f});
  conversionSettings.setCanaleAnalogico(3, {"Freno", -1.0f, 9.0f});
  ChannelTable tabella;
  // The raw array counts from 0 and the settings from 1. Channel 2 reads 100/1023 of a span of 5,
  // about 0.489, so 0..5 becomes -0.489..4.511.
  tabella.grezzi[1] = 100;
  tabella.grezzi[2] = 1023;
  int inviate = 0;
  calibraZeroAnalogici(tabella, [&] { ++inviate; });
  const DatiCanaleAnalogico due = conversionSettings.canaleAnalogico(2);
  EXPECT_NEAR(due.minimo, -0.488f, 1e-3);
  EXPECT_NEAR(due.massimo, 4.512f, 1e-3);
  EXPECT_EQ(due.nome, "Sospensione");
  const DatiCanaleAnalogico tre = conversionSettings.canaleAnalogico(3);
  EXPECT_FLOAT_EQ(tre.minimo, -10.0f);
  EXPECT_FLOAT_EQ(tre.massimo, 0.0f);
  EXPECT_EQ(inviate, 0) << "the board keeps its own scale";
  EXPECT_NE(readFile("/home/root/settings/conversionSettings.cfg").find("Sospensione"), std::string::npos)
      << "saved";

  // An ECU that scales the inputs itself gets the calibration.
  impostaTipoMotoSenzaSeguito(37);
  calibraZeroAnalogici(tabella, [&] { ++inviate; });
  EXPECT_EQ(inviate, 1);
}

}  // namespace
