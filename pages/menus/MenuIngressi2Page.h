#pragma once

#include "ui/Page.h"

class CockpitAccess;
class I2C;
class PageRows;
class QLabel;

// Page 15, the inputs and special-functions menu: input configuration, live
// inputs, settings transfer, air/fuel analysis, corner-by-corner setting,
// clearing the ECU's error codes, and a seventh row for the models with a
// vehicle page of their own. Every show pushes all settings to the board.
class MenuIngressi2Page : public Page {
  Q_OBJECT
 public:
  MenuIngressi2Page(QWidget* parent, GuiController* controller, CockpitAccess* cockpit, I2C* i2c);

 public slots:
  void handleKeyUpShort() override;
  void handleKeyUpLong() override;
  void handleKeyDownShort() override;
  void handleKeyDownLong() override;
  void loadPageData() override;
  void savePageData() override {}

 private:
  // The last selectable row: the vehicle row when the model has one.
  int lastRow() const;
  void cancellaDtc();
  void apriVoceVeicolo();

  PageRows* rows;
  QLabel* vehicleCaption;
  QLabel* dtcCaption;
  int currentRow = 0;
  CockpitAccess* cockpit;
  I2C* i2c;
};
