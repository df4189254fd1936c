#pragma once

#include <string>

#include "core/AlarmChannel.h"
#include "core/SettingsFile.h"

// The 45 alarm channels (1 to 7 are the shift-light LEDs) and the LED
// settings: brightness, rpm-LED mode, single LED, over-rev flashing,
// downshift indication, and the count of shutdowns not completed.
// Used in the GUI thread only. load and restoreDefaults leave the cache as
// it was until the next refreshing setter.
class AlarmSettings : public SettingsFile {
 public:
  static constexpr int kChannels = 45;

  explicit AlarmSettings(const std::string& path);

  // A channel outside 0..44 reads as an empty record and is never written.
  AlarmChannel getCanaleAllarme(int channel) const;
  void setCanaleAllarme(int channel, const AlarmChannel& record);

  unsigned getModRpm() const;
  void setModRpm(unsigned value);
  unsigned getFuorigiri() const;
  void setFuorigiri(unsigned value);
  bool getSingleLed() const;
  void setSingleLed(bool value);
  bool getGearDown() const { return gearDown_; }
  void setGearDown(bool value);

  unsigned getLedPower() const;
  void setLedPower(unsigned value);
  unsigned getSpegnimenti() const;
  void setSpegnimenti(unsigned value);

 private:
  void refresh();

  unsigned dirSoglia_[kChannels] = {};
  unsigned ledEffect_[kChannels] = {};
  float soglia_[kChannels] = {};
  unsigned canaleAssociato_[kChannels] = {};
  unsigned modRpm_ = 0;
  bool singleLed_ = false;
  unsigned fuorigiri_ = 0;
  bool gearDown_ = false;
};

// The process's alarm settings (defined in app/ with the other global objects).
extern AlarmSettings alarmSettings;
