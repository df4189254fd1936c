// Any bytes as the vehicle settings file, read from memory: the vehicle
// configuration answers within its ranges as read, and so do its
// conversions of any raw value, with the CAN channels of the same bytes.
// Never a crash. Its setters have a target of their own
// (vehicle_settings_setters): each refreshes the whole configuration, which
// would slow this search severalfold.
#include <QtGlobal>
#include <cstdint>
#include <string>

#include "tests/fuzz/SettingsFuzz.h"
#include "tests/fuzz/VehicleChecks.h"
#include "vehicle/ConversionSettings.h"

using namespace settingsFuzz;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qInstallMessageHandler(silent);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  // Without these words no line names a key and the object holds its
  // defaults: checked once.
  static bool defaultsChecked = false;
  if (!holdsAny(bytes, kVehicleKeyWords)) {
    if (defaultsChecked) return 0;
    defaultsChecked = true;
  }
  memoryFile().set(bytes);
  const ConversionSettings settings(classFile());
  const CapacitaTipoMoto expected = TipoMoto::capacita(settings.getTipoMoto());
  check(settings.hasAllarmeCanA() == expected.allarmeCanA &&
        settings.hasAllarmeCanC() == expected.allarmeCanC &&
        settings.hasFiltroParola18() == expected.filtroParola18 &&
        settings.hasVoceExtra2() == expected.voceExtra2);
  conversionReadings(settings);
  canChannelsOf(bytes);
  conversionValues(settings, bytes);
  return 0;
}
