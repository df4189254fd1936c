/*
 * Keeps the shift-light thresholds in a settings store with a plain copy in memory, and turns them
 * into the sentence for the board. The constructor names the keys with their defaults, loads the
 * file and fills the copy; each setter writes one key and refills the copy, so getGearLed reads
 * memory alone. The sentence takes its thresholds from that copy or from the alarm channels, and
 * its flags from the alarm and CAN settings.
 */
#include "vehicle/SbkSettings.h"

#include <QDebug>
#include <algorithm>
#include <climits>

#include "can/CanSettings.h"
#include "core/AlarmSettings.h"
#include "vehicle/ConversionSettings.h"
#include "vehicle/ValueConversions.h"

namespace {

unsigned marcia(unsigned gear) { return std::clamp(gear, 1u, SbkSettings::kMarce); }
unsigned led(unsigned n) { return std::clamp(n, 1u, SbkSettings::kLed); }

std::string ledKey(unsigned gear, unsigned n) {
  return "GEAR" + std::to_string(gear) + "_LED" + std::to_string(n);
}

// The alarm channels 1..7 are the seven LEDs of the shift light.
constexpr int kPrimoCanaleLed = 1;
// CAN channels of the engine speed and of the gear.
constexpr int kCanaleRpm = 1;
constexpr int kCanaleMarcia = 7;

}  // namespace

SbkSettings::SbkSettings(const std::string& path) : SettingsFile(path) {
  // The same defaults serve every gear: 9000 rpm for LED 1 up to 15000 for LED 7.
  for (unsigned g = 1; g <= kMarce; ++g)
    for (unsigned n = 1; n <= kLed; ++n) store_.addUInt(ledKey(g, n), 8000 + 1000 * n);
  store_.addInt("FREEZE", 20);
  store_.addInt("GAP", 1);
  store_.addInt("GEAR_ACTIVE", 0);
  load();
  refresh();
}

void SbkSettings::refresh() {
  for (unsigned g = 1; g <= kMarce; ++g)
    for (unsigned n = 1; n <= kLed; ++n)
      soglie_[g - 1][n - 1] = static_cast<int>(std::min<unsigned>(store_.getUInt(ledKey(g, n)), INT_MAX));
  freeze_ = store_.getUInt("FREEZE");
  gap_ = store_.getUInt("GAP");
  gearActive_ = store_.getUInt("GEAR_ACTIVE") != 0;
}

void SbkSettings::setAndRefresh(const std::string& key, unsigned value) {
  store_.setUInt(key, value);
  refresh();
}

int SbkSettings::getGearLed(unsigned gear, unsigned n) const { return soglie_[marcia(gear) - 1][led(n) - 1]; }

void SbkSettings::setGearLed(unsigned gear, unsigned n, unsigned rpm) {
  setAndRefresh(ledKey(marcia(gear), led(n)), rpm);
}

void SbkSettings::setFREEZE(unsigned value) { setAndRefresh("FREEZE", value); }
void SbkSettings::setGAP(unsigned value) { setAndRefresh("GAP", value); }
void SbkSettings::setGEAR_ACTIVE(bool active) { setAndRefresh("GEAR_ACTIVE", active ? 1 : 0); }

QString SbkSettings::buildFamLedSentence(unsigned gear) const {
  // Only logged: the sentence is still built, for the nearest gear that exists.
  if (gear != marcia(gear)) qWarning("ERROR: shift-light gear %u does not exist", gear);
  const unsigned g = marcia(gear);
  // Converted now rather than at the last refresh, so that a change of the
  // motorcycle model reaches the board with the next sentence.
  int soglie[kLed];
  for (unsigned n = 0; n < kLed; ++n) {
    // With the per-gear switch off the seven alarm channels supply the thresholds, so each gear
    // gets the same ones.
    const int rpm = gearActive_
                        ? soglie_[g - 1][n]
                        : veicolo::saturaInt(static_cast<double>(
                              alarmSettings.getCanaleAllarme(kPrimoCanaleLed + static_cast<int>(n)).soglia));
    soglie[n] = conversionSettings.rpmPerModello(rpm);
  }
  // All four conditions must hold for this flag to be sent as 1.
  const bool presetRpm = alarmSettings.getModRpm() == 0 && canSettings.getTipoCanale(kCanaleRpm) == 0 &&
                         canSettings.getTipoCanale(kCanaleMarcia) == 0 &&
                         canSettings.isDefaultPresente(kCanaleRpm);
  // The sense is turned round: a setting of 0 is sent as 1.
  const bool fuorigiri = alarmSettings.getFuorigiri() == 0;
  return QString::asprintf("$FAM_LED,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d\r", static_cast<int>(g), soglie[0],
                           soglie[1], soglie[2], soglie[3], soglie[4], soglie[5], soglie[6],
                           presetRpm ? 1 : 0, fuorigiri ? 1 : 0, alarmSettings.getSingleLed() ? 1 : 0);
}
