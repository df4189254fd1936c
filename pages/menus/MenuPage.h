#pragma once

#include "ui/Page.h"

class CockpitAccess;
class PageRows;

// Page 1, the main menu: eight link rows, one per area of the system. It
// reopens on the row last used.
class MenuPage : public Page {
  Q_OBJECT
 public:
  MenuPage(QWidget* parent, GuiController* controller, CockpitAccess* cockpit);

 public slots:
  void handleKeyUpShort() override;
  void handleKeyUpLong() override;
  void handleKeyDownShort() override;
  void handleKeyDownLong() override;
  void loadPageData() override {}
  void savePageData() override {}

 private:
  PageRows* rows;
  int currentRow = 0;
  CockpitAccess* cockpit;
};
