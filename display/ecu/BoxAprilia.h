#pragma once

#include <array>

#include "display/ecu/EcuBox.h"

class QLabel;

// The Aprilia boxes: the RSV4 box (ABS, anti-wheelie and launch levels, the
// map with its number, launch and pit-limiter indicators, the calibration
// message the rider starts from a menu) and the 2021 box of the RSV4 2021
// and the RS660 (engine map, engine brake, wheelie, launch and ABS levels,
// the riding mode and its abbreviation, the quickshifter, launch lamp, pit
// limiter and the calibration messages).
class BoxAprilia : public EcuBox {
 public:
  explicit BoxAprilia(const Ambiente& ambiente);

  void setParametriAprilia(uint dato1, uint dato2, uint dato3);
  void setParametriAprilia2021(uint dato1, uint dato2, uint dato3);
  void setCalibrazioneAprilia(bool attiva);

  void dopoLayout(unsigned modello) override;

 private:
  bool calibrazione_ = false;
  QLabel* ecu01_;
  QLabel* ecu02_;
  QLabel* ecu08_;
  QLabel* ecu09_;
  QLabel* ecu21_;
  QLabel* ecu33_;
  QLabel* ecu34_;
  QLabel* ecu35_;
  QLabel* ecu36_;
  QLabel* ecu38_;
  QLabel* ecu39_;
  QLabel* ecu40_;
  QLabel* ecu41_;
  QLabel* ecu55_;
  QLabel* ecu56_;
  QLabel* ecu57_;
  QLabel* ecu58_;
  QLabel* aqsR_;
  // Grey, orange, red, white: quickshifter states 0 to 3.
  std::array<QLabel*, 4> aqs_;
  QLabel* luceArancio_;
  QLabel* pit_;
};
