#pragma once

#include <array>

#include "display/ecu/EcuBox.h"

class QLabel;

// The Yamaha boxes: the R1 box (riding mode; power, traction, slide and
// engine-brake levels with the field the rider is editing in red; the
// quickshifter, lift and launch pictures, the engine-brake control picture
// of the 2020 R1, the suspension mode of the R1M and the YEC kit ECU's
// mode), with the GMT94 team's mode names on its models and whenever the
// team setting is on; and two labels for the R6 2017, power mode and
// traction level.
class BoxYamaha : public EcuBox {
 public:
  explicit BoxYamaha(const Ambiente& ambiente);

  void setParametriYamaha(uint dato1, uint dato2, uint dato3);
  void setYec(bool attivo);
  void aggiornaBoxYamaha();

  void dopoLayout(unsigned modello) override;

 private:
  int yamahaPwr_ = 1;
  int yamahaTcs_ = 2;
  int yamahaScs_ = 1;
  int yamahaEbm_ = 0;
  int yamahaSospensione_ = 2;
  int yamahaBc_ = 0;
  bool yamahaLif_ = true;
  bool yamahaLcs_ = true;
  bool yamahaLcsB_ = false;
  bool yecAttivo_ = false;

  QLabel* ecu01_;
  QLabel* ecu02_;
  QLabel* ecu03_;
  QLabel* ecu04_;
  QLabel* ecu08_;
  QLabel* ecu17_;
  QLabel* ecu21_;
  // Quickshifter up, down, up and down.
  std::array<QLabel*, 3> qs_;
  // Engine-brake control BC1 and BC2.
  std::array<QLabel*, 2> bc_;
  QLabel* ecu50_;
  QLabel* ecu51_;
  QLabel* ecu52_;
  QLabel* ecu53_;
  QLabel* ecu54_;
  QLabel* ecu55_;
  QLabel* ecu56_;
  QLabel* ecu57_;
  QLabel* ecu58_;
};
