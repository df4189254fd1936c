#pragma once

#include "ui/Page.h"

class CockpitAccess;
class QTableWidget;

// Page 3, the circuit list: every circuit of the library with its best lap,
// its laps and its top speed; DN long makes the selected one the current
// circuit of the lap timing. The list is read anew at each showing, with no
// row selected.
class CircuitiPage : public Page {
  Q_OBJECT
 public:
  CircuitiPage(QWidget* parent, GuiController* controller, CockpitAccess* cockpit);

 public slots:
  void handleKeyUpShort() override;
  void handleKeyUpLong() override;
  void handleKeyDownShort() override;
  void handleKeyDownLong() override;
  void loadPageData() override;
  void savePageData() override {}

 private:
  void caricaCircuito();

  CockpitAccess* cockpit;
  QTableWidget* tabella;
};
