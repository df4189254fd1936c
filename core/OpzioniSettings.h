#pragma once

#include <atomic>
#include <string>

#include "core/SettingsFile.h"

// General options: language, stand-by time, brightness and its time-of-day
// bands, time zone, key actions and the race-screen message time-out.
// load and restoreDefaults leave the cache as it was until the next
// refreshing setter; the time zone alone follows them at once.
class OpzioniSettings : public SettingsFile {
 public:
  explicit OpzioniSettings(const std::string& path);
  OpzioniSettings(const OpzioniSettings& other);
  OpzioniSettings& operator=(const OpzioniSettings& other);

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

 private:
  struct Cache {
    unsigned tempoT[4] = {};
    unsigned intens[4] = {};
    unsigned tempoSms = 0;
    unsigned contrast = 0;
  };

  void onStoreReplaced() override { publishFuso(); }
  void refresh();
  void publishFuso();

  Cache cache_;
  // The stored time zone, mirrored so that other threads never read the store
  // while the options page writes it.
  std::atomic<int> fuso_{1};
};

// The process's options (defined in app/ with the other global objects).
extern OpzioniSettings opzioniSettings;
