#pragma once

#include "ui/Page.h"

class CockpitAccess;
class I2C;
class PageRows;

// Page 84, the Aprilia RSV4 2021 and RS660's settings that no riding mode
// holds (model codes 100 and 102): the group of riding modes the handlebar
// steps through, the pit limiter and its speed, the down shift; the
// Aprilia calibration; on the RSV4 the way to the suspension presets. They
// reach the motorcycle with the sentence the APRC page has sent on leaving.
class RSV421Page : public Page {
  Q_OBJECT
 public:
  RSV421Page(QWidget* parent, GuiController* controller, CockpitAccess* cockpit, I2C* i2c);

 public slots:
  void handleKeyUpShort() override;
  void handleKeyUpLong() override;
  void handleKeyDownShort() override;
  void handleKeyDownLong() override;
  void loadPageData() override;
  void savePageData() override;

 private:
  enum Riga { kModalita, kPit, kVelocita, kDownShift, kCalibrazione, kSospensioni };
  static constexpr int kVelocitaMinima = 30;
  static constexpr int kVelocitaMassima = 90;

  void aggiornaPagina();
  void setCursor(int riga);
  void evidenzia(int riga, bool acceso);
  void cambia(bool su);
  int ultimaRiga() const;

  CockpitAccess* cockpit;
  [[maybe_unused]] I2C* i2c;
  PageRows* rows;
  int rigaSelezionata = kModalita;
  bool inModifica = false;
  // "Race" (true) or "Road".
  bool modalitaRide = false;
  bool limiterAttivo = false;
  int velocitaLimiter = 50;
  bool downShiftAttivo = false;
  // Not shown: loaded and written back as it is.
  int livelloAbs = 1;
};
