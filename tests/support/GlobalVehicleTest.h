#pragma once

#include <memory>

#include "can/CanSettings.h"
#include "tests/support/RootTest.h"
#include "vehicle/ConversionSettings.h"

// A root folder of the test's own (its settings folder made), with the global vehicle and CAN settings
// rebuilt on it (no file: their defaults) and given back as they were at the
// end. For code that reads the global objects, as the CAN presets do.
class GlobalVehicleTest : public RootTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Stores a model code as a settings import does: without
  // ConversionSettings::setTipoMoto, so nothing follows it.
  void impostaTipoMotoSenzaSeguito(unsigned tipoMoto);

 private:
  std::unique_ptr<ConversionSettings> conversionPrima_;
  std::unique_ptr<CanSettings> canPrima_;
};
