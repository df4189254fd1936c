#pragma once

#include "pages/vehicles/VehicleSettingsPage.h"

class CockpitAccess;
class I2C;

// Page 34, the Yamaha R1's YRC settings: the four riding modes A to D, each
// with power, traction, slide, launch, quick shift and lift control and the
// ERS preset (or, by model, the blip, the engine brake and the ABS), and
// whether the race screen shows the YEC map. The links to the ERS page (36)
// and the error codes (35) where the model has them. Leaving the page
// stores the modes and pushes every setting to the board; which mode the
// motorcycle uses is the ECU's, and the mode row only chooses the one shown.
class R1Page : public VehicleSettingsPage {
  Q_OBJECT
 public:
  R1Page(QWidget* parent, GuiController* controller, CockpitAccess* cockpit, I2C* i2c);

 public slots:
  void handleKeyUpShort() override;
  void handleKeyDownShort() override;
  void handleKeyDownLong() override;
  void loadPageData() override;
  void savePageData() override;

 private:
  enum Riga { kModo, kPotenza, kTcs, kScs, kLcs, kQss, kLif, kErs, kPagina1, kPagina2, kYec, kRighe };
  static constexpr int kModi = 4;

  void creaInterfaccia();
  void creaRighe();
  void aggiornaEtichette();
  void modifica(bool su);
  // What the model has in place of the ERS preset and the two page links.
  static bool senzaErs(unsigned modello);
  static bool conBlip(unsigned modello);
  static bool conFrenoMotore(unsigned modello);

  [[maybe_unused]] CockpitAccess* cockpit;
  I2C* i2c;
  int modo = 0;
  int potenza[kModi];
  int tcs[kModi];
  int scs[kModi];
  int lcs[kModi];
  int qss[kModi];
  int lif[kModi];
  int ers[kModi];
  int blip[kModi];
  int frenoMotore[kModi];
  int abs[kModi];
  bool mostraYec = false;
};
