#pragma once

#include <QPixmap>
#include <QString>

#include "ui/Page.h"

class CockpitAccess;
class EditableNumericLabel;
class I2C;
class PageRows;
class QLabel;

// Page 86, the rev-light thresholds per gear: for each gear 1..6 the engine
// speed at which each of the seven top-row LEDs lights, the switch that
// makes the board use the table, and the downshift indication. DN long
// edits a line, UP long ends the edit and saves; UP long while browsing
// saves and leaves. The page sends nothing to the board: the table goes
// with the controller's shift-light sentence the next time it is sent.
class AllarmiMarcia : public Page {
  Q_OBJECT
 public:
  AllarmiMarcia(QWidget* parent, GuiController* controller, I2C* i2c, CockpitAccess* cockpit);

 public slots:
  void handleKeyUpShort() override;
  void handleKeyUpLong() override;
  void handleKeyDownShort() override;
  void handleKeyDownLong() override;
  void loadPageData() override;
  void savePageData() override;

 private:
  static constexpr int kMarce = 6;
  static constexpr int kLed = 7;

  void aggiorna();
  void modifica(bool su);

  PageRows* righe;
  EditableNumericLabel* valore;
  QLabel* figura;
  QPixmap figure[kLed];
  QString soglie[kMarce][kLed];
  int marcia = 0;
  int led = 0;
  int rigaCorrente = 0;
  bool inModifica = false;
  bool gearDown = false;
  bool tabellaAttiva = false;
};
