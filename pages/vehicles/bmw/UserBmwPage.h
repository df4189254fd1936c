#pragma once

#include "ui/Page.h"

class CockpitAccess;
class I2C;
class PageRows;

// Page 33, the user riding mode of the BMW S1000RR 2015 and 2018 (model
// codes 43 and 108): ABS, traction (DTC), suspension (DDC) and engine
// response, each one of the motorcycle's mode names; stored and sent to
// the board (command 0x88) when the page is left.
class UserBmwPage : public Page {
  Q_OBJECT
 public:
  UserBmwPage(QWidget* parent, GuiController* controller, CockpitAccess* cockpit, I2C* i2c);

 public slots:
  void handleKeyUpShort() override;
  void handleKeyUpLong() override;
  void handleKeyDownShort() override;
  void handleKeyDownLong() override;
  // The stored values, drawn at once.
  void loadPageData() override;
  void savePageData() override;

 private:
  enum Riga { kAbs, kDtc, kDdc, kMotore, kRighe };

  void inizializza();
  void aggiornaPagina();
  void evidenzia(int riga, bool acceso);
  void setCursor(int riga);
  void cambia(bool su);

  [[maybe_unused]] CockpitAccess* cockpit;
  I2C* i2c;
  PageRows* rows = nullptr;
  bool inModifica = false;
  int rigaSelezionata = kAbs;
  int abs = 1;
  int dtc = 0;
  int ddc = 1;
  int motore = 0;
  // Read and written back unchanged: no row shows it.
  int limiter = 0;
};
