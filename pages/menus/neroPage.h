#pragma once

#include "ui/Page.h"

class CockpitAccess;

// The black page of stand-by and shutdown: empty, deaf to every key, until
// the controller shows another page.
class neroPage : public Page {
  Q_OBJECT
 public:
  neroPage(QWidget* parent, GuiController* controller, CockpitAccess* cockpit);

 public slots:
  void handleKeyUpShort() override;
  void handleKeyUpLong() override;
  void handleKeyDownShort() override;
  void handleKeyDownLong() override;
  void loadPageData() override;
  void savePageData() override;

 private:
  CockpitAccess* cockpit;
};
