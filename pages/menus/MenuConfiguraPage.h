#pragma once

#include "ui/Page.h"

class CockpitAccess;
class I2C;
class PageRows;
class QDialog;

// Page 43, the inputs and gears configuration menu: five rows open a setup
// page, the sixth computes the gear ratios from the one session recorded
// today, after a confirmation, and pushes them to the board.
class MenuConfiguraPage : public Page {
  Q_OBJECT
 public:
  MenuConfiguraPage(QWidget* parent, GuiController* controller, CockpitAccess* cockpit, I2C* i2c);

 public slots:
  void handleKeyUpShort() override;
  void handleKeyUpLong() override;
  void handleKeyDownShort() override;
  void handleKeyDownLong() override;
  void loadPageData() override {}
  void savePageData() override {}

 private:
  void calcolaMarce();

  PageRows* rows;
  int editState = 0;
  int currentRow = 0;
  QDialog* confirmDialog = nullptr;
  CockpitAccess* cockpit;
  I2C* i2c;
};
