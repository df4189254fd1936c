#pragma once

#include <string>

#include "core/SettingsFile.h"

// The stored counters of the Contatori record and the number of the next
// session data file. The data logger reads and advances the session number
// in its own thread while the GUI thread writes the counters and saves: every
// access takes the store lock, and two saves never overlap.
class ContatoriSettings : public SettingsFile {
 public:
  explicit ContatoriSettings(const std::string& path);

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

  // 1 to INT_MAX: a file's value outside that range reads as 1.
  int getNumeroSessione() const;
  // Both write the file at once; the next number after INT_MAX is 1.
  // setNumeroSessione answers whether the file was written.
  bool setNumeroSessione();
  void nextNumeroSessione();

  // A copy taken under the lock.
  SettingsStore store() const;

 private:
  float getFloat(const char* key) const;
  void setFloat(const char* key, float value);
  int getInt(const char* key) const;
  void setInt(const char* key, int value);
};

// The process's counters (defined in app/ with the other global objects).
extern ContatoriSettings contatoriSettings;
