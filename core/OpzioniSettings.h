#pragma once

#include <atomic>
#include <string>

#include "core/SettingsStore.h"

// General options: language, stand-by time, brightness and its time-of-day
// bands, time zone, key actions and the race-screen message time-out.
class OpzioniSettings {
 public:
  explicit OpzioniSettings(const std::string& path);
  OpzioniSettings(const OpzioniSettings& other);
  OpzioniSettings& operator=(const OpzioniSettings& other);

  void load();
  void save() const;
  void restoreDefaults();

  unsigned getTempoT(int index) const;
  unsigned getIntens(int index) const;
  void setTempoT(int index, unsigned value);
  void setIntens(int index, unsigned value);

  unsigned getContrast() const;
  void setContrast(unsigned value);
  unsigned getTempoSms() const;
  void setTempoSms(unsigned value);

  unsigned getLanguage() const;
  void setLanguage(unsigned value);
  unsigned getStandByTime() const;
  void setStandByTime(unsigned value);
  // Read by the time and date types from any thread.
  int getFuso() const;
  void setFuso(int value);

  unsigned getTastoUpLungo() const;
  unsigned getTastoUpCorto() const;
  unsigned getTastoDnLungo() const;
  void setTastoUpLungo(int value);
  void setTastoUpCorto(int value);
  void setTastoDnLungo(int value);

  const std::string& path() const { return path_; }
  const SettingsStore& store() const { return store_; }

 private:
  void refresh();
  void publishFuso();

  SettingsStore store_;
  std::string path_;
  unsigned tempoT_[4] = {};
  unsigned intens_[4] = {};
  unsigned tempoSms_ = 0;
  unsigned contrast_ = 0;
  // The stored time zone, mirrored so that other threads never read the store
  // while the options page writes it.
  std::atomic<int> fuso_{1};
};

// The process's options (defined in app/ with the other global objects).
extern OpzioniSettings opzioniSettings;
