#pragma once

#include <string>
#include <vector>

#include "ui/Page.h"

class CockpitAccess;
class QTableWidget;

// Page 3, the circuit list: every circuit of the library with its best lap,
// its laps and its top speed; DN long makes the selected one the current
// circuit of the lap timing. The list is read anew at each showing, with no
// row selected; a circuit shown that the library no longer holds (the
// circuits were replaced under the page) is not loaded: the list is read
// anew instead.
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
  // The circuits of the rows, by name.
  std::vector<std::string> nomi;
};
