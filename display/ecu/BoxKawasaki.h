#pragma once

#include <array>

#include "display/ecu/EcuBox.h"

class QDialog;
class QLabel;

// The Kawasaki boxes: the power-mode and traction strips of the ZX10R
// 2011-15 and ZX6R; the ZX10R 2016 box (power mode, KTRC, launch, KLCM,
// quickshifter up and down, the row the rider is editing) and its EWC
// variant with letters instead of lamps; the ZX10R 2021 box (riding mode,
// the rider modes' power and KTRC, KEBC, KQS and KLCM), whose rider-mode
// choices go into the vehicle settings. On a team display a change of
// power, KTRC or launch on the 2016 models shows briefly in large letters
// in a settings window, the one window of its own a box has.
class BoxKawasaki : public EcuBox {
 public:
  explicit BoxKawasaki(const Ambiente& ambiente);

  void setIndicatorePower(int livello);
  void setIndicatoreTC(int livello);
  void setParametriZX10R(uint dato1, uint dato2, uint dato3);
  void setParametriZX10R_21(uint dato1, uint dato2, uint dato3);
  void aggiornaBoxZx10r();
  void aggiornaBoxZx10rEwc();
  void aggiornaBoxZx10r21();
  // The controller hides the window 1.5 s after it was shown.
  void mostraFinestraKawa(bool mostra);

  void dopoLayout(unsigned modello) override;

  bool isFinestraVisibile() const { return finestraKawaVisibile_; }
  // The settings window, null until first shown.
  const QDialog* finestra() const { return finestraKawa_; }

 private:
  // Step 2 of the 2016 boxes: the row backgrounds, the edited one red.
  void righe2016();
  // The KTRC level and the KLCM and quickshifter texts of the 2016 boxes.
  void testi2016();
  void figura(QLabel* label, const char* nome);

  std::array<int, 3> ultimoZx10r_{-1, -1, -1};
  int potenzaKawa_ = 1;
  int launchKawa_ = 1;
  int ktrcKawa_ = 1;
  int klcmKawa_ = 1;
  int kqsKawa_ = 0;
  int selezioneKawa_ = -1;
  bool klcmAttivo_ = false;
  bool qsSuKawa_ = true;
  bool qsGiuKawa_ = true;
  int potenzaMostrata_ = -1;
  int tcMostrato_ = -1;
  int livelloTcKawa_ = 1;
  bool finestraKawaVisibile_ = false;
  // One window, shown again with new text on each change.
  QDialog* finestraKawa_ = nullptr;
  QLabel* testoFinestra_ = nullptr;
  int ultimaPotenzaFinestra_ = -1;
  int ultimoKtrcFinestra_ = -1;
  int ultimoLaunchFinestra_ = -1;

  QLabel* ecu01_;
  QLabel* ecu02_;
  QLabel* ecu04_;
  QLabel* ecu05_;
  QLabel* ecu09_;
  QLabel* ecu10_;
  QLabel* ecu11_;
  QLabel* ecu12_;
  // The row backgrounds: KLCM, then QS-U (KEBC on the 2021), then QS-D (KQS).
  std::array<QLabel*, 3> righe_;
  QLabel* ecu17_;
  QLabel* ecu21_;
  QLabel* ecu32_;
  // labelEcu22..26 (F, M, L, launch OFF, launch L) and their red twins 27..31.
  std::array<QLabel*, 5> lampade_;
  std::array<QLabel*, 5> lampadeRosse_;
};
