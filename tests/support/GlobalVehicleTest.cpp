#include "tests/support/GlobalVehicleTest.h"

#include <QDir>

#include "core/GlobalSettings.h"
#include "core/Paths.h"

void GlobalVehicleTest::SetUp() {
  conversionPrima_ = std::make_unique<ConversionSettings>(conversionSettings);
  canPrima_ = std::make_unique<CanSettings>(canSettings);
  RootTest::SetUp();
  QDir().mkpath(QString::fromStdString(root() + "/home/root/settings"));
  conversionSettings = ConversionSettings(PATH_SETTINGS_DIR + "conversionSettings.cfg");
  canSettings = CanSettings(PATH_SETTINGS_DIR + "canSettings.cfg");
}

void GlobalVehicleTest::TearDown() {
  conversionSettings = *conversionPrima_;
  canSettings = *canPrima_;
  RootTest::TearDown();
}

void GlobalVehicleTest::impostaTipoMotoSenzaSeguito(unsigned tipoMoto) {
  writeFile("/home/root/settings/conversionSettings.cfg", "I,TIPO_SENSORE_ACQUA=" + std::to_string(tipoMoto) + "\n");
  conversionSettings = ConversionSettings(PATH_SETTINGS_DIR + "conversionSettings.cfg");
}
