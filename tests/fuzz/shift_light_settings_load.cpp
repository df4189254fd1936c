// Any bytes as the shift-light file and as the alarm and vehicle files
// behind its sentence, read from memory: every threshold a number, every
// "$FAM_LED" sentence well formed for any alarm file and model. Never a
// crash.
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <cstdint>
#include <filesystem>
#include <string>

#include "core/AlarmSettings.h"
#include "tests/fuzz/SettingsFuzz.h"
#include "vehicle/ConversionSettings.h"
#include "vehicle/SbkSettings.h"

using namespace settingsFuzz;

namespace {

// The shift lights as one object built on the input's file: loaded, then
// refreshed by writing back the FREEZE value it read, since a load leaves
// the class's cache as it was until a refreshing setter.
SbkSettings& loadedShiftLights(const std::string& bytes) {
  SbkSettings& sbk = loaded<SbkSettings>(bytes);
  sbk.setFREEZE(sbk.store().getUInt("FREEZE"));
  return sbk;
}

// The model behind the sentence from the same bytes: the process's vehicle
// settings, whose file is a link to the input in memory, given their
// factory values and the input again, as when the dashboard rereads them.
// Built anew on every input, they would take two thirds of this search.
// Choosing the model through the setter would also retype and save the CAN
// settings on every input.
void vehicleOf(const std::string& bytes) {
  static const bool linked = [] {
    const std::filesystem::path file = conversionSettings.path();
    std::filesystem::create_directories(file.parent_path());
    std::filesystem::create_symlink(classFile(), file);
    return true;
  }();
  (void)linked;
  static bool fromInput = false;
  const bool keys = holdsAny(bytes, kVehicleKeyWords);
  if (!keys && !fromInput) return;
  conversionSettings.setLambdaInternaCanale5();
  if (keys) conversionSettings.ricarica();
  fromInput = keys;
}

// The same bytes as the shift-light file and as the alarm and vehicle files
// behind the sentence: every threshold a number, every sentence well formed,
// and a threshold written at corrected indexes reads back.
void checkSbkSettings(const std::string& bytes) {
  loadAlarms(alarmSettings, bytes);
  vehicleOf(bytes);
  SbkSettings& sbk = loadedShiftLights(bytes);
  check(!sbk.getGEAR_ACTIVE());
  const bool perGear = sbk.store().getUInt("GEAR_ACTIVE") != 0;
  use(sbk.getFREEZE(), sbk.getGAP());
  for (unsigned g = 0; g <= SbkSettings::kMarce + 1; ++g) {
    const unsigned gear = g == 0 ? 1 : g > SbkSettings::kMarce ? SbkSettings::kMarce : g;
    const QStringList fields = sbk.buildFamLedSentence(g).split(',');
    check(fields.size() == 12 && fields[0] == "$FAM_LED" && fields[11].endsWith('\r'));
    bool ok = false;
    check(fields[1].toUInt(&ok) == gear && ok);
    for (unsigned n = 0; n <= SbkSettings::kLed + 1; ++n) {
      const int rpm = sbk.getGearLed(g, n);
      check(rpm >= 0 && rpm == sbk.getGearLed(gear, n == 0                  ? 1
                                                    : n > SbkSettings::kLed ? SbkSettings::kLed
                                                                            : n));
    }
    for (unsigned n = 1; n <= SbkSettings::kLed; ++n) {
      const int value = fields[static_cast<int>(n) + 1].toInt(&ok);
      check(ok && (!perGear || value == conversionSettings.rpmPerModello(sbk.getGearLed(gear, n))));
    }
    for (int f = 9; f <= 11; ++f) {
      const int flag = fields[f].trimmed().toInt(&ok);
      check(ok && (flag == 0 || flag == 1));
    }
  }
  const unsigned g = static_cast<unsigned>(bytes.size()), n = g / 3;
  sbk.setGearLed(g, n, 12000);
  check(sbk.getGearLed(g, n) == 12000 && sbk.store().entries().size() == 45);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qInstallMessageHandler(silent);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  static bool defaultsChecked = false;
  if (!holdsAny(bytes, {"GEAR", "FREEZE", "GAP", "soglia", "modRpm", "fuorigiri", "singleLed", "I,TIPO"})) {
    if (defaultsChecked) return 0;
    defaultsChecked = true;
  }
  memoryFile().set(bytes);
  checkSbkSettings(bytes);
  return 0;
}
