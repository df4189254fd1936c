#pragma once

#include <QString>
#include <string>

#include "core/SettingsFile.h"

// The shift light's engine-speed thresholds for the seven LEDs in each of the
// six gears, the switch that makes the board use them per gear, and two
// values kept for the board (FREEZE, GAP). Builds the "$FAM_LED" sentence
// that gives the board one gear's thresholds. Used in the GUI thread only;
// no getter changes anything. load and restoreDefaults leave the cache as it
// was until the next refreshing setter.
class SbkSettings : public SettingsFile {
 public:
  static constexpr unsigned kMarce = 6;
  static constexpr unsigned kLed = 7;

  explicit SbkSettings(const std::string& path);

  // The stored threshold in rpm. Gear 0 reads as 1 and above 6 as 6, LED 0
  // as 1 and above 7 as 7; thresholds above the int range read as its limit.
  int getGearLed(unsigned gear, unsigned led) const;
  // Corrects gear and LED as the getter does.
  void setGearLed(unsigned gear, unsigned led, unsigned rpm);

  unsigned getFREEZE() const { return freeze_; }
  void setFREEZE(unsigned value);
  unsigned getGAP() const { return gap_; }
  void setGAP(unsigned value);
  // Always false: the pages show the per-gear switch off whatever is stored,
  // while the sentence follows the stored value.
  bool getGEAR_ACTIVE() const { return false; }
  void setGEAR_ACTIVE(bool active);

  // "$FAM_LED,g,t1..t7,preset,overRev,singleLed\r" for gear 1..6 (a gear
  // outside is corrected as getGearLed does), the thresholds in the form the
  // board expects for the current motorcycle model.
  QString buildFamLedSentence(unsigned gear) const;

 private:
  void refresh();
  void setAndRefresh(const std::string& key, unsigned value);

  // Gear-major, in rpm as stored.
  int soglie_[kMarce][kLed] = {};
  unsigned freeze_ = 0;
  unsigned gap_ = 0;
  bool gearActive_ = false;
};

// The process's shift-light settings (defined in app/ with the other global
// objects).
extern SbkSettings sbkSettings;
