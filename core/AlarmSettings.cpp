/*
 * Keeps the alarm channels and LED options twice: in the settings store, which mirrors the file,
 * and in plain members that the channel, mode and over-rev getters answer from. The setters of
 * cached values write the store and then rebuild the whole cache through refresh, so both agree
 * again before they return. LED power and the shutdown count have no cached copy and go straight
 * to the store. Out-of-range numbers are stored as given and corrected when read.
 */
#include "core/AlarmSettings.h"

#include <QDebug>

namespace {
std::string channelKey(const char* name, int channel) { return name + std::to_string(channel); }
// Guards the fixed arrays: 0 and 44 pass, -1 and 45 do not.
bool isChannel(int channel) { return channel >= 0 && channel < AlarmSettings::kChannels; }

// With the rpm-LED mode 0, channels 1..7 light above their thresholds of
// engine speed whatever the file says they watch.
constexpr unsigned kEngineSpeed = 8;
constexpr unsigned kAbove = 3;
}  // namespace

AlarmSettings::AlarmSettings(const std::string& path) : SettingsFile(path) {
  store_.addUInt("ledPower", 1);
  store_.addUInt("modRpm", 1);
  store_.addBool("singleLed", false);
  store_.addUInt("fuorigiri", 1);
  store_.addBool("gearDown", false);
  for (int n = 0; n < kChannels; ++n) {
    store_.addUInt(channelKey("canaleAssociato_", n), 0);
    store_.addUInt(channelKey("dirSoglia_", n), 0);
    store_.addFloat(channelKey("soglia_", n), 1000.0f);
    store_.addUInt(channelKey("ledEffect_", n), 0);
  }
  store_.addInt("spegnimenti", 0);
  load();
  // load leaves the cache alone, so without this call the getters would answer from the zeros of
  // the member initialisers.
  refresh();
}

void AlarmSettings::refresh() {
  modRpm_ = store_.getUInt("modRpm");
  singleLed_ = store_.getBool("singleLed");
  fuorigiri_ = store_.getUInt("fuorigiri");
  gearDown_ = store_.getBool("gearDown");
  for (int n = 0; n < kChannels; ++n) {
    canaleAssociato_[n] = store_.getUInt(channelKey("canaleAssociato_", n));
    dirSoglia_[n] = store_.getUInt(channelKey("dirSoglia_", n));
    soglia_[n] = store_.getFloat(channelKey("soglia_", n));
    ledEffect_[n] = store_.getUInt(channelKey("ledEffect_", n));
  }
  // The override touches the cache and not the store, so the channels' stored choices come back at
  // the first refresh after the mode leaves 0. Thresholds and LED effects stay as stored in either
  // case.
  if (store_.getUInt("modRpm") == 0) {
    for (int n = 1; n <= 7; ++n) {
      canaleAssociato_[n] = kEngineSpeed;
      dirSoglia_[n] = kAbove;
    }
  }
}

AlarmChannel AlarmSettings::getCanaleAllarme(int channel) const {
  AlarmChannel record;
  if (!isChannel(channel)) {
    qWarning("ERROR: alarm channel %d does not exist", channel);
    return record;
  }
  // Codes past the accepted range become 0 in the returned copy: a stored 155 stays 155, while 156
  // reads as 0. For the direction, 4 is the last one kept.
  record.canaleAssociato = canaleAssociato_[channel] < 156 ? canaleAssociato_[channel] : 0;
  record.dirSoglia = dirSoglia_[channel] < 5 ? dirSoglia_[channel] : 0;
  record.soglia = soglia_[channel];
  record.ledEffect = ledEffect_[channel] != 0;
  return record;
}

void AlarmSettings::setCanaleAllarme(int channel, const AlarmChannel& record) {
  if (!isChannel(channel)) {
    qWarning("ERROR: alarm channel %d does not exist", channel);
    return;
  }
  store_.setUInt(channelKey("canaleAssociato_", channel), record.canaleAssociato);
  store_.setUInt(channelKey("dirSoglia_", channel), record.dirSoglia);
  store_.setFloat(channelKey("soglia_", channel), record.soglia);
  store_.setUInt(channelKey("ledEffect_", channel), record.ledEffect ? 1 : 0);
  refresh();
}

// Values above 1 read as 0; the cache keeps the stored value, so the answer
// never depends on which getter ran first.
unsigned AlarmSettings::getModRpm() const { return modRpm_ <= 1 ? modRpm_ : 0; }
unsigned AlarmSettings::getFuorigiri() const { return fuorigiri_ <= 1 ? fuorigiri_ : 0; }

// The single LED exists only in rpm-LED mode 0 as stored.
bool AlarmSettings::getSingleLed() const { return modRpm_ == 0 && singleLed_; }

void AlarmSettings::setModRpm(unsigned value) {
  store_.setUInt("modRpm", value);
  refresh();
}

void AlarmSettings::setFuorigiri(unsigned value) {
  store_.setUInt("fuorigiri", value);
  refresh();
}

void AlarmSettings::setSingleLed(bool value) {
  store_.setBool("singleLed", value);
  refresh();
}

void AlarmSettings::setGearDown(bool value) {
  store_.setBool("gearDown", value);
  refresh();
}

unsigned AlarmSettings::getLedPower() const {
  const unsigned power = store_.getUInt("ledPower");
  // 0 and 1 pass unchanged and anything larger reads as 2, so a stored 7 gives 2.
  return power <= 1 ? power : 2;
}

void AlarmSettings::setLedPower(unsigned value) { store_.setUInt("ledPower", value); }
unsigned AlarmSettings::getSpegnimenti() const { return store_.getUInt("spegnimenti"); }
void AlarmSettings::setSpegnimenti(unsigned value) { store_.setUInt("spegnimenti", value); }
