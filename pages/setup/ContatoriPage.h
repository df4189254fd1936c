#pragma once

#include "ui/Page.h"

class CockpitAccess;
class Contatori;
class PageRows;

// Page 7, the counters: the trip distances A, B and C, the distance ridden
// on reserve, the two engine-running times and the laps of every circuit.
// DN long resets the selected counter in the controller's record (saved with
// the counters); UP long leaves. The captions and formats follow the
// motorcycle model: fuel used, the ECU's odometer or its running time stand
// in for distance A (and B) on some models, and there counter A cannot be
// selected.
class ContatoriPage : public Page {
  Q_OBJECT
 public:
  ContatoriPage(QWidget* parent, GuiController* controller, Contatori* contatori, CockpitAccess* cockpit);

 public slots:
  void handleKeyUpShort() override;
  void handleKeyUpLong() override;
  void handleKeyDownShort() override;
  void handleKeyDownLong() override;
  void loadPageData() override;
  void savePageData() override {}

 private:
  void aggiorna();
  void mostraCursore();

  Contatori* contatori;
  CockpitAccess* cockpit;
  PageRows* righe;
  int rigaCorrente = 0;
};
