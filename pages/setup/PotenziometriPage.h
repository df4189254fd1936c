#pragma once

#include "ui/Page.h"

class CockpitAccess;
class I2C;
class PageRows;
class QDialog;

// Page 74, the calibration of a linear suspension potentiometer on the
// analog input the auto-calibration page handed over: the rider gives its
// nominal and measured length, then three raw readings (fully compressed,
// fully extended, the zero position), each confirmed by DN (UP cancels).
// The input's scale is set so that it reads 0 mm at the zero position and
// the measured stroke over the raw span between the two ends, and saved.
class PotenziometriPage : public Page {
  Q_OBJECT
 public:
  PotenziometriPage(QWidget* parent, GuiController* controller, I2C* i2c, CockpitAccess* cockpit);

 public slots:
  void handleKeyUpShort() override;
  void handleKeyUpLong() override;
  void handleKeyDownShort() override;
  void handleKeyDownLong() override;
  void loadPageData() override;
  void savePageData() override {}

 private:
  void aggiornaValori();
  void passo();
  void annulla();
  float lettura() const;

  CockpitAccess* cockpit;
  PageRows* righe;
  QDialog* richiesta = nullptr;
  int rigaCorrente = 0;
  // 0 browsing, 1 editing a length, 2 compress, 3 extend, 4 zero prompt.
  int stato = 0;
  int nominale = 0;
  float misurata = 50.0f;
  float compresso = 0.0f;
  float esteso = 1023.0f;
  float fondoScala = 150.0f;
};
