#pragma once

#include "pages/vehicles/ducati/AiutiModo.h"
#include "ui/Page.h"

class CockpitAccess;
class I2C;
class PageRows;

// Page 56, the Ducati V4's and V2's: ABS, traction, engine brake, power,
// quick shift, wheelie and slide control of each riding mode, and the pit
// limiter; each store sends the motorcycle's current riding mode to the
// board and the model sentence on serial line 2. Also the calibration and,
// on the V4 S, the semi-active suspension page.
class V4Page : public Page {
  Q_OBJECT
 public:
  V4Page(QWidget* parent, GuiController* controller, CockpitAccess* cockpit, I2C* i2c);

 public slots:
  void handleKeyUpShort() override;
  void handleKeyUpLong() override;
  void handleKeyDownShort() override;
  void handleKeyDownLong() override;
  void loadPageData() override;
  void savePageData() override;

 private:
  enum Riga { kMappa, kAbs, kDtc, kEbc, kAps, kDqs, kDwc, kDsc, kCalibrazione, kDes, kLimiter, kRighe };

  void caricaModo();
  void salvaModo();
  void aggiornaPagina();
  void evidenzia(int r, bool acceso);
  void setCursor(int r);
  void creaRighe();
  void creaLayout();
  void calibra();
  void su();
  void giu();
  // The highest riding-mode index: four modes on the 2022 models.
  int ultimoModo() const;
  bool saltata(int r) const;

  CockpitAccess* cockpit;
  I2C* i2c;
  PageRows* rows = nullptr;
  bool inModifica = false;
  int rigaSelezionata = kMappa;
  int modoSelezionato = 0;
  AiutiModo aiuti;
  int dsc = 0;
  int limiter = 0;
};
