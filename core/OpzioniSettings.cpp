/*
 * Keeps the options in the store and serves them by three routes. Timings, intensities and
 * contrast come from a cache that refresh() fills; language, stand-by time and keys come straight
 * from the store; the time zone comes from an atomic. Setters write the store first and then
 * update the copy that their getter reads. Limits are applied on reading, so the store may hold
 * values out of range.
 */
#include "core/OpzioniSettings.h"

#include "core/Edition.h"

namespace {
const char* const kTempoT[4] = {"tempoT1", "tempoT2", "tempoT3", "tempoT4"};
const char* const kIntens[4] = {"intens1", "intens2", "intens3", "intens4"};
}  // namespace

OpzioniSettings::OpzioniSettings(const std::string& path) : SettingsFile(path) {
  // The getters fall back on these same defaults for language, stand-by time, contrast and time
  // zone; change both together.
  store_.addUInt("language", 0);
  store_.addInt("standByTime", 0);
  store_.addInt("contrast", 10);
  store_.addInt("fuso", 1);
  store_.addInt("tastoUpLungo", 2);
  store_.addInt("tastoUpCorto", 1);
  store_.addInt("tastoDnLungo", 0);
  for (const char* key : kTempoT) store_.addInt(key, 24);
  for (const char* key : kIntens) store_.addInt(key, 10);
  store_.addInt("tempoSms", 3);
  load();
  // Must follow load(), so that the cache takes the loaded values.
  refresh();
}

// The cache is copied as it is, not rebuilt: after a load it may differ from
// the store, and the copy reads what the original reads.
OpzioniSettings::OpzioniSettings(const OpzioniSettings& other) : SettingsFile(other), cache_(other.cache_) {
  // An atomic cannot be copied, so the new object's is filled from the copied store.
  publishFuso();
}

OpzioniSettings& OpzioniSettings::operator=(const OpzioniSettings& other) {
  SettingsFile::operator=(other);
  cache_ = other.cache_;
  return *this;
}

// Rebuilds the whole cache, so a setter that calls it also brings in other values that changed in
// the store since the last refresh.
void OpzioniSettings::refresh() {
  for (int i = 0; i < 4; ++i) {
    cache_.tempoT[i] = store_.getUInt(kTempoT[i]);
    cache_.intens[i] = store_.getUInt(kIntens[i]);
  }
  cache_.tempoSms = store_.getUInt("tempoSms");
  cache_.contrast = store_.getUInt("contrast");
}

// Relaxed order is enough because the number stands alone: no other data is published with it.
void OpzioniSettings::publishFuso() { fuso_.store(store_.getInt("fuso"), std::memory_order_relaxed); }

unsigned OpzioniSettings::getTempoT(int index) const {
  return index >= 0 && index < 4 ? cache_.tempoT[index] : 0;
}
unsigned OpzioniSettings::getIntens(int index) const {
  return index >= 0 && index < 4 ? cache_.intens[index] : 0;
}

void OpzioniSettings::setTempoT(int index, unsigned value) {
  // A wrong index stores nothing, but the cache is still rebuilt.
  if (index >= 0 && index < 4) store_.setUInt(kTempoT[index], value);
  refresh();
}

void OpzioniSettings::setIntens(int index, unsigned value) {
  if (index >= 0 && index < 4) store_.setUInt(kIntens[index], value);
  refresh();
}

// 11 passes; a stored 12 reads as 10 and stays 12 in the store.
unsigned OpzioniSettings::getContrast() const { return cache_.contrast < 12 ? cache_.contrast : 10; }

void OpzioniSettings::setContrast(unsigned value) {
  store_.setUInt("contrast", value);
  refresh();
}

unsigned OpzioniSettings::getTempoSms() const { return cache_.tempoSms; }

void OpzioniSettings::setTempoSms(unsigned value) {
  store_.setUInt("tempoSms", value);
  refresh();
}

unsigned OpzioniSettings::getLanguage() const {
  const unsigned language = store_.getUInt("language");
  return language <= 1 ? language : 0;
}

void OpzioniSettings::setLanguage(unsigned value) { store_.setUInt("language", value); }

unsigned OpzioniSettings::getStandByTime() const {
  const unsigned hours = store_.getUInt("standByTime");
  // 10 hours pass, 11 read as 0.
  return hours <= 10 ? hours : 0;
}

void OpzioniSettings::setStandByTime(unsigned value) { store_.setUInt("standByTime", value); }

int OpzioniSettings::getFuso() const {
  const int fuso = fuso_.load(std::memory_order_relaxed);
  // Both ends are included: -12 and 12 pass, 13 reads as 1.
  return fuso >= -12 && fuso <= 12 ? fuso : 1;
}

void OpzioniSettings::setFuso(int value) {
  store_.setInt("fuso", value);
  // Must come after the store is written, since publishFuso() reads the value back from it.
  publishFuso();
}

// The data logger has no display to act on: its keys run no action
// ("Niente"), whatever the file holds.
constexpr unsigned kNiente = 6;

unsigned OpzioniSettings::getTastoUpLungo() const {
  return Edition::dataLogger ? kNiente : store_.getUInt("tastoUpLungo");
}
unsigned OpzioniSettings::getTastoUpCorto() const {
  return Edition::dataLogger ? kNiente : store_.getUInt("tastoUpCorto");
}
unsigned OpzioniSettings::getTastoDnLungo() const {
  return Edition::dataLogger ? kNiente : store_.getUInt("tastoDnLungo");
}
// The key setters write the store in every edition, even where the getters ignore it.
void OpzioniSettings::setTastoUpLungo(int value) { store_.setInt("tastoUpLungo", value); }
void OpzioniSettings::setTastoUpCorto(int value) { store_.setInt("tastoUpCorto", value); }
void OpzioniSettings::setTastoDnLungo(int value) { store_.setInt("tastoDnLungo", value); }
