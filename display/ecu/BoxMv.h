#pragma once

#include "display/ecu/EcuBox.h"

class QLabel;

// The MV Agusta F3 box: the map letter and the traction level (drawn by the
// 1198's level slot); on the F3 with a Mectronik ECU the work map, the
// trimmer value or the launch state.
class BoxMv : public EcuBox {
 public:
  explicit BoxMv(const Ambiente& ambiente);

  void setMappaMV(int mappa);
  void setParametriF3Mek(int work, int trimmer, bool launch);

  void dopoLayout(unsigned modello) override;

 private:
  int mappaMv_ = 0;
  bool launchF3_ = false;
  QLabel* ecu08_;
  QLabel* ecu09_;
};
