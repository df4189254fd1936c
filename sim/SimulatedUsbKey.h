#pragma once

#include <string>

// The USB key's first partition as its device node under the root folder:
// present while the key is plugged in.
class SimulatedUsbKey {
 public:
  explicit SimulatedUsbKey(const std::string& root);
  void inserisci();
  void estrai();
  std::string percorso() const { return percorso_; }

 private:
  std::string percorso_;
};
