#pragma once

#include "ui/Page.h"

class CockpitAccess;
class PageRows;

// Page 2, the lap-timer menu: nine link rows to the lap-time and circuit
// pages. The rows of the pages that work on the current circuit refuse
// while none is loaded. It reopens on the row last used.
class MenuCronoPage : public Page {
  Q_OBJECT
 public:
  MenuCronoPage(QWidget* parent, GuiController* controller, CockpitAccess* cockpit);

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
