#pragma once

#include <array>

#include "display/ecu/EcuBox.h"

class QLabel;

// The Suzuki GSX-R 1000 2017 box: traction level, riding mode, the
// quickshifter or fuel-injection indication and the quickshifter level,
// with the menu the rider is in drawn red.
class BoxSuzuki : public EcuBox {
 public:
  explicit BoxSuzuki(const Ambiente& ambiente);

  void setParametriGsxr(uint menuDato, uint qsDdato, uint tcDato, uint modeDato);

  void dopoLayout(unsigned modello) override;

 private:
  // The four arguments of the last call: menu, quickshifter, traction, mode.
  std::array<int, 4> ultimi_{0, 1, 1, 1};
  QLabel* ecu03_;
  QLabel* ecu05_;
  QLabel* ecu06_;
  QLabel* ecu07_;
};
