#pragma once

#include "display/NoticeWindow.h"
#include "gps/CircuitsFile.h"
#include "ui/LoadingNotice.h"
#include "ui/Page.h"

class CockpitAccess;
class QLabel;
class QTableWidget;
class QTimer;

// Page 5, the lap times of the current circuit: each session, newest first,
// with its laps, their sectors and top speeds, and the circuit's ideal and
// best lap below. Filling the table takes long on a circuit with many laps:
// the page shows a loading notice at once and the controller loads it in an
// event of its own once the notice is on screen.
class TempiPage : public Page, public LoadingNotice {
  Q_OBJECT
 public:
  static constexpr int kGiriMassimi = static_cast<int>(kGiriPerCircuito);

  TempiPage(QWidget* parent, GuiController* controller, CockpitAccess* cockpit);

  void mostraCaricamento(bool mostra) override;
  // Laps over all sessions of the table last filled.
  int totaleGiri() const { return totale; }

 public slots:
  void handleKeyUpShort() override;
  void handleKeyUpLong() override;
  void handleKeyDownShort() override;
  void handleKeyDownLong() override {}
  // Only the controller's booked load calls it: the page controller shows
  // the notice instead.
  void loadPageData() override;
  void savePageData() override {}

 private:
  void riempi();

  NoticeWindow caricamento;
  NoticeWindow memoria;
  QTimer* chiusuraMemoria;
  QTableWidget* tabella;
  QLabel* ideal;
  QLabel* best;
  CockpitAccess* cockpit;
  int totale = 0;
};
