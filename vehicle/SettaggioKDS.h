#pragma once

#include <string>

// One section of the corner-by-corner setting: where it begins, in metres
// from the finish line, and the five values the motorcycle's electronics
// are to take in it (their meaning is the motorcycle family's). A plain
// value, copied freely.
class SettaggioKDS {
 public:
  SettaggioKDS(int inizio, int valore1, int valore2, int valore3, int valore4, int valore5)
      : inizio_(inizio), valori_{valore1, valore2, valore3, valore4, valore5} {}

  int getInizio() const { return inizio_; }
  int getValore1() const { return valori_[0]; }
  int getValore2() const { return valori_[1]; }
  int getValore3() const { return valori_[2]; }
  int getValore4() const { return valori_[3]; }
  int getValore5() const { return valori_[4]; }

  // The section line of the file: "KDS_S,start,start,v1,v2,v3,v4,v5," and a
  // line feed; the start is written twice.
  std::string toString() const;

  bool operator==(const SettaggioKDS& altro) const;

 private:
  int inizio_;
  int valori_[5];
};
