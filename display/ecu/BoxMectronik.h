#pragma once

#include "display/ecu/EcuBox.h"

class QLabel;

// The 2019 Mectronik box (Bike2019): two values of -20 to +20 under their
// captions, the one the rider is editing in red.
class BoxMectronik : public EcuBox {
 public:
  explicit BoxMectronik(const Ambiente& ambiente);

  void setParametriBike19(uint dato1, uint dato2, uint dato3);

  void dopoLayout(unsigned modello) override;

 private:
  QLabel* ecu17_;
  QLabel* ecu18_;
  QLabel* ecu33_;
  QLabel* ecu34_;
};
