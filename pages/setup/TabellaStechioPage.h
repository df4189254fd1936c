#pragma once

#include "ui/Page.h"

class AfrMatrix;
class CockpitAccess;
class QTableWidget;

// Page 23, the air/fuel matrix as a table: throttle bands from 100 % down,
// engine-speed bands of 1000 rpm across, each cell's mean coloured from
// green (the smallest) to red (the largest). A snapshot taken each time the
// page is shown; UP long goes back.
class TabellaStechioPage : public Page {
  Q_OBJECT
 public:
  TabellaStechioPage(QWidget* parent, GuiController* controller, CockpitAccess* cockpit, AfrMatrix* matrice);

 public slots:
  void handleKeyUpShort() override {}
  void handleKeyUpLong() override;
  void handleKeyDownShort() override {}
  void handleKeyDownLong() override {}
  void loadPageData() override;
  void savePageData() override {}

 private:
  AfrMatrix* matrice;
  QTableWidget* tabella;
};
