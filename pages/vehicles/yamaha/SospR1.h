#pragma once

#include "pages/vehicles/VehicleSettingsPage.h"

class CockpitAccess;
class I2C;

// Page 36, the Yamaha R1's electronic suspension (ERS): six presets, the
// automatic A-1 to A-3 (steps 0..10 shown around their reference) and the
// manual M-1 to M-3 (steps 0..31 shown 1..32), each with the front and rear
// compression and rebound. Stored in the vehicle settings when the page is
// left; the board gets the preset of the active riding mode with the R1
// page's push.
class SospR1 : public VehicleSettingsPage {
  Q_OBJECT
 public:
  SospR1(QWidget* parent, GuiController* controller, CockpitAccess* cockpit, I2C* i2c);

 public slots:
  void handleKeyUpShort() override;
  void handleKeyDownShort() override;
  void loadPageData() override;
  void savePageData() override;

 private:
  static constexpr int kPreset = 6;
  static constexpr int kRighe = 5;

  void creaInterfaccia();
  void creaRighe();
  void aggiornaEtichette();
  int& valore(int r);
  bool automatico() const { return preset < 3; }

  [[maybe_unused]] CockpitAccess* cockpit;
  [[maybe_unused]] I2C* i2c;
  int preset = 0;
  int compressioneAnteriore[kPreset];
  int estensioneAnteriore[kPreset];
  int compressionePosteriore[kPreset];
  int estensionePosteriore[kPreset];
};
