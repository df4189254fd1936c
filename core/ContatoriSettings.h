#pragma once

#include <mutex>
#include <string>

#include "core/SettingsStore.h"

// The stored counters of the Contatori record and the number of the next
// session data file. The data logger reads and advances the session number
// in its own thread while the GUI thread writes the counters and saves: every
// access takes the object's lock, and two saves never overlap.
class ContatoriSettings {
 public:
  explicit ContatoriSettings(const std::string& path);
  ContatoriSettings(const ContatoriSettings& other);
  ContatoriSettings& operator=(const ContatoriSettings& other);

  void load();
  void save() const;
  void restoreDefaults();

  float getContA() const;
  void setContA(float value);
  float getContB() const;
  void setContB(float value);
  float getContC() const;
  void setContC(float value);
  float getContR() const;
  void setContR(float value);
  float getContBmw() const;
  void setContBmw(float value);
  float getContNR() const;
  void setContNR(float value);
  float getMot1Time() const;
  void setMot1Time(float value);
  float getMot2Time() const;
  void setMot2Time(float value);
  int getLap() const;
  void setLap(int value);
  int getKawaPower() const;
  void setKawaPower(int value);

  int getNumeroSessione() const;
  // Both write the file at once.
  void setNumeroSessione();
  void nextNumeroSessione();

  const std::string& path() const { return path_; }
  // A copy taken under the lock.
  SettingsStore store() const;

 private:
  float getFloat(const char* key) const;
  void setFloat(const char* key, float value);
  int getInt(const char* key) const;
  void setInt(const char* key, int value);

  mutable std::mutex mutex_;
  SettingsStore store_;
  std::string path_;
};

// The process's counters (defined in app/ with the other global objects).
extern ContatoriSettings contatoriSettings;
