#pragma once

#include <array>
#include <cstdint>

#include "display/ecu/EcuBox.h"

class QLabel;

// The Honda boxes: the CBR 2017 SP (riding mode, power, torque control,
// engine brake and suspension mode, the quickshifter, the field the rider
// is editing in red) and the CBR 2020 (the same with the wheelie control,
// the suspension as a group of its own, the launch lamp and, on the HRC
// models, the tyre picture and two information badges that stay lit for a
// second after the ECU stops reporting them).
class BoxHonda : public EcuBox {
 public:
  explicit BoxHonda(const Ambiente& ambiente);

  void setParametriCbr(uint dato1, uint dato2, uint dato3);
  void setParametriCbr2020(uint dato1, uint dato2, uint dato3, uint dato4, uint dato5, uint campoSelezionato);

  void dopoLayout(unsigned modello) override;

 private:
  // One badge: grey, green and red, and when the ECU last reported it.
  struct Badge {
    QLabel* grigio;
    QLabel* verde;
    QLabel* rosso;
    std::int64_t segnalatoMs;
  };

  // What both boxes show alike: the riding mode (its text when known) and
  // the power, torque control and engine brake, the edited field in red,
  // and the colour of the fourth row.
  void campiComuni(int campo, const char* modo, uint potenza, uint coppia, uint freno);
  // Green and red by their bits; grey a second after the last of them.
  void badge(Badge& b, bool verde, bool rosso, std::int64_t adesso);

  QLabel* ecu08_;
  QLabel* ecu17_;
  QLabel* ecu18_;
  QLabel* ecu19_;
  QLabel* ecu20_;
  QLabel* ecu33_;
  QLabel* ecu34_;
  QLabel* ecu35_;
  QLabel* ecu36_;
  // Quickshifter up, down, up and down.
  std::array<QLabel*, 3> qs_;
  QLabel* slick_;
  QLabel* rain_;
  QLabel* luceArancio_;
  QLabel* luceVerde_;
  QLabel* luceGrigia_;
  Badge badgeA_;
  Badge badgeB_;
};
