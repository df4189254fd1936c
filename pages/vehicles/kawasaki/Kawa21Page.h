#pragma once

#include "pages/vehicles/VehicleSettingsPage.h"

class CockpitAccess;
class I2C;

// Page 80, the Kawasaki ZX10R 2021's aids: the quick shifter (KQS), the
// engine brake control (KEBC), the launch control mode (KLCM) and the rider
// mode switch. Stored in the vehicle settings when the page is left, which
// also makes the controller send the model's sentence on serial line 2.
class Kawa21Page : public VehicleSettingsPage {
  Q_OBJECT
 public:
  Kawa21Page(QWidget* parent, GuiController* controller, CockpitAccess* cockpit, I2C* i2c);

 public slots:
  void handleKeyUpShort() override;
  void handleKeyDownShort() override;
  void loadPageData() override;
  void savePageData() override;

 private:
  enum Riga { kKqs, kKebc, kKlcm, kRider, kRighe };

  void creaInterfaccia();
  void creaRighe();
  void aggiornaEtichette();
  void modifica(bool su);

  CockpitAccess* cockpit;
  [[maybe_unused]] I2C* i2c;
  int kqs = 0;
  int kebc = 0;
  int klcm = 0;
  int riderMode = 0;
};
