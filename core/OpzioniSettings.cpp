#include "core/OpzioniSettings.h"

namespace {
const char* const kTempoT[4] = {"tempoT1", "tempoT2", "tempoT3", "tempoT4"};
const char* const kIntens[4] = {"intens1", "intens2", "intens3", "intens4"};
}  // namespace

OpzioniSettings::OpzioniSettings(const std::string& path) : path_(path) {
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
  store_.load(path_);
  refresh();
  publishFuso();
}

OpzioniSettings::OpzioniSettings(const OpzioniSettings& other) { *this = other; }

OpzioniSettings& OpzioniSettings::operator=(const OpzioniSettings& other) {
  if (this == &other) return *this;
  store_ = other.store_;
  path_ = other.path_;
  for (int i = 0; i < 4; ++i) {
    tempoT_[i] = other.tempoT_[i];
    intens_[i] = other.intens_[i];
  }
  tempoSms_ = other.tempoSms_;
  contrast_ = other.contrast_;
  publishFuso();
  return *this;
}

void OpzioniSettings::load() {
  store_.load(path_);
  publishFuso();
}

void OpzioniSettings::save() const { store_.save(path_); }

void OpzioniSettings::restoreDefaults() {
  store_.restoreDefaults();
  publishFuso();
}

void OpzioniSettings::refresh() {
  for (int i = 0; i < 4; ++i) {
    tempoT_[i] = store_.getUInt(kTempoT[i]);
    intens_[i] = store_.getUInt(kIntens[i]);
  }
  tempoSms_ = store_.getUInt("tempoSms");
  contrast_ = store_.getUInt("contrast");
}

void OpzioniSettings::publishFuso() { fuso_.store(store_.getInt("fuso"), std::memory_order_relaxed); }

unsigned OpzioniSettings::getTempoT(int index) const { return index >= 0 && index < 4 ? tempoT_[index] : 0; }
unsigned OpzioniSettings::getIntens(int index) const { return index >= 0 && index < 4 ? intens_[index] : 0; }

void OpzioniSettings::setTempoT(int index, unsigned value) {
  if (index >= 0 && index < 4) store_.setUInt(kTempoT[index], value);
  refresh();
}

void OpzioniSettings::setIntens(int index, unsigned value) {
  if (index >= 0 && index < 4) store_.setUInt(kIntens[index], value);
  refresh();
}

unsigned OpzioniSettings::getContrast() const { return contrast_ < 12 ? contrast_ : 10; }

void OpzioniSettings::setContrast(unsigned value) {
  store_.setUInt("contrast", value);
  refresh();
}

unsigned OpzioniSettings::getTempoSms() const { return tempoSms_; }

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
  return hours <= 10 ? hours : 0;
}

void OpzioniSettings::setStandByTime(unsigned value) { store_.setUInt("standByTime", value); }

int OpzioniSettings::getFuso() const {
  const int fuso = fuso_.load(std::memory_order_relaxed);
  return fuso >= -12 && fuso <= 12 ? fuso : 1;
}

void OpzioniSettings::setFuso(int value) {
  store_.setInt("fuso", value);
  publishFuso();
}

unsigned OpzioniSettings::getTastoUpLungo() const { return store_.getUInt("tastoUpLungo"); }
unsigned OpzioniSettings::getTastoUpCorto() const { return store_.getUInt("tastoUpCorto"); }
unsigned OpzioniSettings::getTastoDnLungo() const { return store_.getUInt("tastoDnLungo"); }
void OpzioniSettings::setTastoUpLungo(int value) { store_.setInt("tastoUpLungo", value); }
void OpzioniSettings::setTastoUpCorto(int value) { store_.setInt("tastoUpCorto", value); }
void OpzioniSettings::setTastoDnLungo(int value) { store_.setInt("tastoDnLungo", value); }
