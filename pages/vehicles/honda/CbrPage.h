#pragma once

#include "pages/vehicles/VehicleSettingsPage.h"

class CockpitAccess;
class I2C;

// Page 59, the Honda CBR 2017's: the quick shifter and the blip with their
// levels and the six suspension modes (A1 to A3 automatic, around their
// default; M1 to M3 manual, in steps of 5 %), stored in the vehicle settings
// when the page is left, and the ECU's DTC value live. The board and the
// ECU get the values with the settings push and the controller's sentence.
class CbrPage : public VehicleSettingsPage {
  Q_OBJECT
 public:
  CbrPage(QWidget* parent, GuiController* controller, CockpitAccess* cockpit, I2C* i2c);

 public slots:
  // The DTC value of each packet while the page is shown.
  void aggiornaValori(int valore);
  void handleKeyUpShort() override;
  void handleKeyDownShort() override;
  void loadPageData() override;
  void savePageData() override;

 private:
  enum Riga {
    kQuickShift,
    kLivelloQuickShift,
    kBlip,
    kLivelloBlip,
    kModo,
    kRegolazione1,
    kRegolazione2,
    kRegolazione3,
    kRegolazione4,
    kDtc,
  };
  static constexpr int kModi = 6;
  static constexpr int kUltimaRiga = kRegolazione4;

  void creaInterfaccia();
  void creaRighe();
  void aggiornaEtichette();
  void modificaValore(bool su);
  bool manuale() const { return modoSospensioni >= 3; }
  // A2 and A3 leave acceleration and corner to the ECU.
  bool soloFrenoEGenerale() const { return modoSospensioni == 1 || modoSospensioni == 2; }
  int* regolazione(int r);

  [[maybe_unused]] CockpitAccess* cockpit;
  [[maybe_unused]] I2C* i2c;
  int quickShift = 0;
  int livelloQuickShift = 0;
  int blip = 0;
  int livelloBlip = 0;
  int modoSospensioni = 0;
  int regolazione1[kModi] = {};
  int regolazione2[kModi] = {};
  int regolazione3[kModi] = {};
  int regolazione4[kModi] = {};
};
