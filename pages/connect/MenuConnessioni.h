#pragma once

#include "ui/Page.h"

class CockpitAccess;
class PageRows;

// Page 67, the connections menu: the WiFi (45), the heart-rate strap (48),
// the camera (72) and the message system (81). Only the cursor moves; DN
// long opens the row's page, UP long goes back to the main menu.
class MenuConnessioni : public Page {
  Q_OBJECT
 public:
  MenuConnessioni(QWidget* parent, GuiController* controller, CockpitAccess* cockpit);

 public slots:
  void handleKeyUpShort() override;
  void handleKeyUpLong() override;
  void handleKeyDownShort() override;
  void handleKeyDownLong() override;
  void loadPageData() override {}
  void savePageData() override {}

 private:
  CockpitAccess* cockpit;
  PageRows* rows;
  int riga = 0;
};
