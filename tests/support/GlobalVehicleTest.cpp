/*
 * Isolates each test from the process-wide settings objects. SetUp keeps a copy of the nine
 * globals and then rebuilds them from files in the settings folder of the test's root; TearDown
 * assigns the copies back. Code under test can therefore use and change the globals directly, and
 * the next test finds them as they were.
 */
#include "tests/support/GlobalVehicleTest.h"

#include <QDir>

#include "can/CanSettings.h"
#include "core/AcquisitionSettings.h"
#include "core/AlarmSettings.h"
#include "core/OpzioniSettings.h"
#include "core/Paths.h"
#include "core/VisualSettings.h"
#include "vehicle/ConversionSettings.h"

void GlobalVehicleTest::SetUp() {
  // The copies come first, while the globals still hold their earlier values; the assignments
  // further down overwrite them.
  conversionPrima_ = std::make_unique<ConversionSettings>(conversionSettings);
  canPrima_ = std::make_unique<CanSettings>(canSettings);
  pistaPrima_ = std::make_unique<VisualSettings>(visualSettingsPista);
  stradaPrima_ = std::make_unique<VisualSettings>(visualSettingsStrada);
  allarmiPrima_ = std::make_unique<AlarmSettings>(alarmSettings);
  acquisizionePrima_ = std::make_unique<AcquisitionSettings>(acquisitionSettings);
  opzioniPrima_ = std::make_unique<OpzioniSettings>(opzioniSettings);
  contatoriPrima_ = std::make_unique<ContatoriSettings>(contatoriSettings);
  sbkPrima_ = std::make_unique<SbkSettings>(sbkSettings);
  RootTest::SetUp();
  // Needs the root that RootTest::SetUp() has just made; mkpath also creates the missing parent
  // folders.
  QDir().mkpath(QString::fromStdString(root() + "/home/root/settings"));
  conversionSettings = ConversionSettings(PATH_SETTINGS_DIR + "conversionSettings.cfg");
  canSettings = CanSettings(PATH_SETTINGS_DIR + "canSettings.cfg");
  visualSettingsPista = VisualSettings(PATH_SETTINGS_DIR + "visualSettingsPista.cfg");
  visualSettingsStrada = VisualSettings(PATH_SETTINGS_DIR + "visualSettingsStrada.cfg");
  alarmSettings = AlarmSettings(PATH_SETTINGS_DIR + "alarmSettings.cfg");
  acquisitionSettings = AcquisitionSettings(PATH_SETTINGS_DIR + "acquisitionSettings.cfg");
  opzioniSettings = OpzioniSettings(PATH_SETTINGS_DIR + "opzioniSettings.cfg");
  contatoriSettings = ContatoriSettings(PATH_SETTINGS_DIR + "contatoriSettings.cfg");
  sbkSettings = SbkSettings(PATH_SETTINGS_DIR + "sbkSettings.cfg");
}

void GlobalVehicleTest::TearDown() {
  // Assigns into the same objects, so pointers and references to the globals stay valid. Each copy
  // is dereferenced, which relies on SetUp having filled them all.
  conversionSettings = *conversionPrima_;
  canSettings = *canPrima_;
  visualSettingsPista = *pistaPrima_;
  visualSettingsStrada = *stradaPrima_;
  alarmSettings = *allarmiPrima_;
  acquisitionSettings = *acquisizionePrima_;
  opzioniSettings = *opzioniPrima_;
  contatoriSettings = *contatoriPrima_;
  sbkSettings = *sbkPrima_;
  RootTest::TearDown();
}

void GlobalVehicleTest::impostaTipoMotoSenzaSeguito(unsigned tipoMoto) {
  // The type travels through the file: 12 is written as "I,TIPO_SENSORE_ACQUA=12" and takes effect
  // when conversionSettings is rebuilt below. The other globals are not reloaded.
  writeFile("/home/root/settings/conversionSettings.cfg",
            "I,TIPO_SENSORE_ACQUA=" + std::to_string(tipoMoto) + "\n");
  conversionSettings = ConversionSettings(PATH_SETTINGS_DIR + "conversionSettings.cfg");
}
