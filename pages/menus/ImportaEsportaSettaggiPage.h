#pragma once

#include <string>

#include "ui/Page.h"

class CockpitAccess;
class I2C;
class PageRows;
class QLabel;

// Page 44: the dashboard's whole configuration, its ten settings files, to
// and from the folder KelvraSettings on the USB key. DN long runs the
// selected row at once: the import (row 0) or the export (row 1). An import
// takes every file or none: each file is read from the key, checked and
// prepared beside the device file first, and only when all are good do they
// take their places, the settings objects are rebuilt and the board, the
// CAN list, the WiFi client, the mail and the race screen follow. The device keeps its camera pairing,
// its unclean-shutdown count and, when the key has none, its passwords,
// which no export writes.
class ImportaEsportaSettaggiPage : public Page {
  Q_OBJECT
 public:
  ImportaEsportaSettaggiPage(QWidget* parent, GuiController* controller, CockpitAccess* cockpit, I2C* board);

 public slots:
  void handleKeyUpShort() override;
  void handleKeyUpLong() override;
  void handleKeyDownShort() override;
  void handleKeyDownLong() override;
  void loadPageData() override {}
  void savePageData() override {}

 public:
  void esportaSettaggi();
  void importaSettaggi();

 private:
  // The selected row's caption while an operation runs, and back.
  void startWorking(const QString& text);
  void restoreRow();
  // The notice of an import that did not take the key's whole set.
  void warnIncomplete(const std::string& failure);
  // After new settings files: connman's service file for the WiFi client
  // written again, and the mail clients on the account now stored.
  void applyConnections();

  PageRows* rows;
  QLabel* importLabel;
  QLabel* exportLabel;
  int currentRow = 0;
  CockpitAccess* cockpit;
  I2C* board;
  QString savedCaption;
};
