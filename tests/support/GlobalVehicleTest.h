#pragma once

#include <memory>

#include "can/CanSettings.h"
#include "core/AcquisitionSettings.h"
#include "core/AlarmSettings.h"
#include "core/ContatoriSettings.h"
#include "core/OpzioniSettings.h"
#include "core/VisualSettings.h"
#include "tests/support/RootTest.h"
#include "vehicle/ConversionSettings.h"
#include "vehicle/SbkSettings.h"

// A root folder of the test's own (its settings folder made), with the global
// settings that a model choice, a page or the PC link reads and writes
// (vehicle, CAN, visual track and road, alarm, acquisition, options,
// counters, shift lights) rebuilt on it from no file, and given back as they
// were at the end.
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
  std::unique_ptr<VisualSettings> pistaPrima_;
  std::unique_ptr<VisualSettings> stradaPrima_;
  std::unique_ptr<AlarmSettings> allarmiPrima_;
  std::unique_ptr<AcquisitionSettings> acquisizionePrima_;
  std::unique_ptr<OpzioniSettings> opzioniPrima_;
  std::unique_ptr<ContatoriSettings> contatoriPrima_;
  std::unique_ptr<SbkSettings> sbkPrima_;
};
