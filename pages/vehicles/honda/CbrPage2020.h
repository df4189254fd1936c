#pragma once

#include "pages/vehicles/VehicleSettingsPage.h"

class CockpitAccess;
class I2C;

// Page 76, the Honda CBR 2020 and 2022's: the quick shifter, the blip, the
// six suspension modes (A1 to A3 with their track, sport or rain setting and
// five values around the middle; M1 to M3 with four values in steps of
// 5 %), the steering damper, the ABS and the start mode, stored in the
// vehicle settings when the page is left, and the ECU's DTC value live. On
// the HRC kits (codes 90 and 101) only the suspension rows can be reached.
class CbrPage2020 : public VehicleSettingsPage {
  Q_OBJECT
 public:
  CbrPage2020(QWidget* parent, GuiController* controller, CockpitAccess* cockpit, I2C* i2c);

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
    kBlip,
    kModo,
    kSettaggio,
    kRegolazione1,
    kRegolazione2,
    kRegolazione3,
    kRegolazione4,
    kRegolazione5,
    kSterzo,
    kAbs,
    kPartenza,
    kDtc,
  };
  static constexpr int kModi = 6;
  static constexpr int kUltimaRiga = kPartenza;

  void creaInterfaccia();
  void creaRighe();
  void aggiornaEtichette();
  void modificaValore(bool su);
  bool manuale() const { return modoSospensioni >= 3; }
  // An automatic mode set to sport or rain leaves acceleration and corner to the ECU.
  bool automaticoRidotto() const { return !manuale() && settaggio[modoSospensioni] != 0; }
  int* regolazione(int r);
  static bool soloSospensioni();

  [[maybe_unused]] CockpitAccess* cockpit;
  [[maybe_unused]] I2C* i2c;
  int quickShift = 0;
  int blip = 0;
  int modoSospensioni = 0;
  int settaggio[kModi] = {};
  int regolazione1[kModi] = {};
  int regolazione2[kModi] = {};
  int regolazione3[kModi] = {};
  int regolazione4[kModi] = {};
  int regolazione5[kModi] = {};
  int ammortizzatoreSterzo = 0;
  int abs = 0;
  int modoPartenza = 0;
};
