#pragma once

#include "ui/Page.h"

class CockpitAccess;
class I2C;
class PageRows;

// Page 51, the backlight schedule: four change hours T1 <= T2 <= T3 <= T4
// split the day into four bands, each with its own intensity; the
// controller applies it while the options' backlight is "variabile".
class endurancePage : public Page {
  Q_OBJECT
 public:
  endurancePage(QWidget* parent, GuiController* controller, CockpitAccess* cockpit, I2C* i2c);

 public slots:
  void handleKeyUpShort() override;
  void handleKeyUpLong() override;
  void handleKeyDownShort() override;
  void handleKeyDownLong() override;
  void loadPageData() override;
  void savePageData() override;

 private:
  static constexpr int kChanges = 4;

  void refreshValues();

  CockpitAccess* cockpit;
  [[maybe_unused]] I2C* i2c;
  PageRows* rows;
  int editState = 0;
  int currentRow = 0;
  unsigned tempoT[kChanges] = {24, 24, 24, 24};
  unsigned intens[kChanges] = {1, 1, 1, 1};
};
