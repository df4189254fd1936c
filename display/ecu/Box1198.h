#pragma once

#include "display/ecu/EcuBox.h"

class QLabel;

// The Ducati 1198 indicators: the DTC level, DQS and DDA. The level slot
// also draws the MV Agusta traction level, in the same label.
class Box1198 : public EcuBox {
 public:
  explicit Box1198(const Ambiente& ambiente);

  // Limited to 0..8; drawn when it changed.
  void setLivelloDtc(int livello);
  void setDda(bool attivo);
  void setDqs(bool attivo);

  void dopoLayout(unsigned modello) override;

 private:
  bool ddaAttivo_ = false;
  bool dqsAttivo_ = false;
  QLabel* ecu09_;
  QLabel* ddaLabel_;
  QLabel* dqsLabel_;
};
