#pragma once

#include "display/ecu/EcuBox.h"

class QLabel;

// The championship ECU box (MOTEC CIV 2021): the traction level, four A/B
// switches, the quickshifter and rain pictures, the launch lamp, and a
// traction-control error in the middle of the screen.
class BoxCampionato : public EcuBox {
 public:
  explicit BoxCampionato(const Ambiente& ambiente);

  void setParametriCIV2020(uint dato1, uint dato2, uint dato3);

  void dopoLayout(unsigned modello) override;

 private:
  QLabel* ecu01_;
  QLabel* ecu02_;
  QLabel* ecu33_;
  QLabel* ecu43_;
  QLabel* ecu51_;
  QLabel* ecu56_;
  QLabel* ecu57_;
  QLabel* luceArancio_;
  QLabel* luceGrigia_;
  QLabel* luceVerde_;
  QLabel* diagnosi_;
  QLabel* erroreDiagnosi_;
};
