// Any bytes as the vehicle settings file, read from memory, then setters of
// every family with values and indexes taken from the input: the vehicle
// configuration answers within its ranges after them, after a reload and
// after the factory values, and its conversions of any raw value too.
// Never a crash.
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
  ConversionSettings settings(classFile());
  canChannelsOf(bytes);

  const unsigned a = bytes.size() > 0 ? static_cast<unsigned char>(bytes[0]) : 0;
  const unsigned b = bytes.size() > 1 ? static_cast<unsigned char>(bytes[1]) : 0;
  settings.setDecimali(a, b);
  settings.setPSensor(static_cast<int>(a) - 8, static_cast<int>(b) - 8);
  settings.setGears(static_cast<int>(a % 10) - 1, static_cast<float>(b));
  settings.setZX10RP(b, a % 8);
  settings.setAscAprilia(static_cast<int>(b) - 128, a % 8);
  settings.setDdaPanigale(a * 255u, b % 6);
  settings.setLivelloDtc(static_cast<int>(a) - 128);
  settings.setKawaTc(static_cast<int>(b) - 128);
  settings.setTempopit(a);
  settings.setTransponder(b);
  settings.setApriliaRide(a % 2 == 0);
  settings.setUserAbs(a);
  settings.setCbrLivelli(b);
  settings.setNomeKds(bytes.substr(0, 20));
  settings.setDtcPanigale(b, a % 6);
  settings.setR1Abs(b, a % 8);
  settings.setCbrSospensioni20(b, a % 8);
  settings.setAprcAprilia(static_cast<int>(b) - 128, a % 8);
  settings.setNumeroSensor(a % 4, b);
  settings.setTabellaSensore(a % 4, b % 12, static_cast<float>(a) - 100);
  settings.setTipoMoto(a);
  conversionReadings(settings);
  settings.aggiorna();
  conversionValues(settings, bytes);
  settings.ricarica();
  conversionReadings(settings);
  settings.setLambdaInternaCanale5();
  conversionReadings(settings);
  return 0;
}
