#pragma once

#include <QString>

#include "ui/Page.h"

class AfrMatrix;
class CockpitAccess;
class PageRows;

// Page 22, the air/fuel analysis: the analysis on or off, the throttle and
// mixture channels that feed the controller's matrix, whether analog input
// 5 is the built-in lambda input, the Zr5 switch of the second CAN bus
// (shown only), the result table (page 23), clearing the matrix and its
// export to the USB key as a CSV file. The settings reach their files when
// the rider leaves with UP long or opens the table.
class StechioPage : public Page {
  Q_OBJECT
 public:
  StechioPage(QWidget* parent, GuiController* controller, CockpitAccess* cockpit, AfrMatrix* matrice);

 public slots:
  void handleKeyUpShort() override;
  void handleKeyUpLong() override;
  void handleKeyDownShort() override;
  void handleKeyDownLong() override;
  void loadPageData() override;
  void savePageData() override;

  void esportaDati();

 private:
  static constexpr int kCanali = 141;

  void aggiornaValori();
  void modifica(bool su);
  // False, with the rider's reason, when the file is not on the key whole.
  bool scriviTabellaCsv(QString& motivo);

  AfrMatrix* matrice;
  PageRows* righe;
  QString nomiCanali[kCanali];
  int rigaCorrente = 0;
  bool inModifica = false;
  int canaleTps = 0;
  int canaleLambda = 0;
  int analisi = 0;
  bool lambdaInterna = false;
  bool lambdaInternaCaricata = false;
  bool zr5 = false;
};
