#pragma once

#include "ui/Page.h"

class CockpitAccess;
class PageRows;
class QLabel;

// Page 12, deleting the current circuit's times by kind (the best lap, the
// list of laps, the ideal lap, or all of them) after a confirmation on the
// page; the library and the circuits file take the change at once.
class CancellaPage : public Page {
  Q_OBJECT
 public:
  CancellaPage(QWidget* parent, GuiController* controller, CockpitAccess* cockpit);

 public slots:
  void handleKeyUpShort() override;
  void handleKeyUpLong() override;
  void handleKeyDownShort() override;
  void handleKeyDownLong() override;
  void loadPageData() override {}
  void savePageData() override {}

 private:
  void mostraConferma(bool conferma);
  void cancella();

  CockpitAccess* cockpit;
  PageRows* rows;
  QLabel* aiuto;
  QLabel* avviso;
  QLabel* conferma;
  int currentRow = 0;
  bool inConferma = false;
};
