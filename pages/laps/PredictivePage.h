#pragma once

#include <QPixmap>

#include "ui/Page.h"

class CockpitAccess;
class PageRows;
class QLabel;

// Page 82, the predictive lap's settings: what the race screen shows (the
// gap or the predicted lap) and against which reference (the best lap's or
// the day's best lap's checkpoint times), and whether the current circuit
// can give one: its map coloured where the chosen reference has times, the
// finish line across the joint of the map's end and start, the reference's
// data. Showing the page drops a reference that no longer fits the
// circuit's finish line, map or day.
class PredictivePage : public Page {
  Q_OBJECT
 public:
  PredictivePage(QWidget* parent, GuiController* controller, CockpitAccess* cockpit);

 public slots:
  void handleKeyUpShort() override;
  void handleKeyUpLong() override;
  void handleKeyDownShort() override;
  void handleKeyDownLong() override;
  void loadPageData() override;
  void savePageData() override;
  void controllaPosizioneTraguardo();

 private:
  void cambia();
  void mostraValori();
  void disegnaMappa();
  void statoReference();

  CockpitAccess* cockpit;
  PageRows* rows;
  QLabel* mappa;
  QPixmap picture;
  int currentRow = 0;
  bool inModifica = false;
  int modo = 0;
  int riferimento = 0;
};
