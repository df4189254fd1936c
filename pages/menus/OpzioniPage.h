#pragma once

#include <QString>

#include "ui/Page.h"

class CockpitAccess;
class I2C;
class PageRows;
class QDialog;
class QLabel;

// Page 14, the general options: the program and board firmware versions,
// seven settings (language, stand-by, backlight, time zone, finish-line
// source, pit-lane time, model), the factory reset and the update from the
// USB key. Each value is stored when its edit ends and all of them when the
// page is left; the board is told of the change.
class OpzioniPage : public Page {
  Q_OBJECT
 public:
  OpzioniPage(QWidget* parent, GuiController* controller, CockpitAccess* cockpit, I2C* i2c);

 public slots:
  void handleKeyUpShort() override;
  void handleKeyUpLong() override;
  void handleKeyDownShort() override;
  void handleKeyDownLong() override;
  void loadPageData() override;
  void savePageData() override;

 private:
  // savePageData's work; false (and told) when a settings file was not written.
  bool storeSettings();
  void refreshValues();
  void step(bool up);
  void setHighlight(bool editing);
  void startFactoryResetConfirmation();
  void aggiornaDaUsb();

  CockpitAccess* cockpit;
  I2C* i2c;
  PageRows* rows;
  QLabel* languageValue;
  QLabel* standbyValue;
  QLabel* timeZoneValue;
  QLabel* brightnessValue;
  QLabel* updateCaption;
  QString languageNames[2];
  QDialog* confirmDialog = nullptr;
  QLabel* softwareVersionValue;
  QLabel* firmwareVersionValue;
  QLabel* finishLineSourceValue;
  QLabel* modelValue;
  QLabel* pitLaneTimeValue;
  int editState = 0;
  int currentRow = 1;
  int selectedModel = 8;
  int modelAtLoad = 8;
  unsigned pitLaneTime = 0;
  int brightness = 0;
  int languageCode = 0;
  int standbyHours = 0;
  int timeZone = 0;
  int finishLineSource = 0;
};
