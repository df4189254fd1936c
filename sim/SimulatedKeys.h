#pragma once

#include <string>

// The two keys as the board's GPIO value files under the root folder: "1"
// while released, "0" while pressed. Each level is one byte written in place
// at offset 0, so that a reader never finds the file empty.
class SimulatedKeys {
 public:
  enum Tasto { UP, DN };

  explicit SimulatedKeys(const std::string& root);
  // Creates both value files, both keys released. False when it cannot.
  bool prepara();
  void imposta(Tasto tasto, bool premuto);
  std::string percorso(Tasto tasto) const;

 private:
  std::string root_;
};
