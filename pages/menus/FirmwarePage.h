#pragma once

#include "ui/Page.h"

class CockpitAccess;
class FirmwareUpload;
class I2C;
class QLabel;
class QTimer;

// Page 21: the board firmware upload from the USB key. Each show starts one
// upload of the key's HEX file through the board's bootloader on serial
// line 2 (FirmwareUpload), once every record of the file has been checked;
// the progress shows as a percentage. UP short aborts, DN short sends the
// next item by hand. While it runs the controller keeps every other
// sentence off the line, the board link reads no packets and the keys use
// the fast short press; every end of the upload restores the three,
// unmounts the key and goes back. A board that stops answering ends the
// upload with the failure notice.
class FirmwarePage : public Page {
  Q_OBJECT
 public:
  // The serial line's state given here is the factory's; each upload asks
  // the controller again, as the line may open after the page was built.
  FirmwarePage(QWidget* parent, GuiController* controller, CockpitAccess* cockpit, I2C* board, int serialFd,
               bool serialOpen);

  static constexpr int kStartCheckMs = 6000;

 public slots:
  void handleKeyUpShort() override;
  void handleKeyUpLong() override {}
  void handleKeyDownShort() override;
  void handleKeyDownLong() override {}
  void loadPageData() override;
  void savePageData() override {}
  void avanzaRiga();
  void controllaBootloader();

 private:
  void step(bool manual);
  void showProgress(int sent, int total);
  void failed(const QString& reason);
  void finish();
  // Notice, firmware mode off, back: no upload started.
  void refuse(const QString& text);

  CockpitAccess* cockpit;
  I2C* board;
  bool serialOpen;
  int serialFd;
  int lineCount = 0;
  int sentCount = 0;
  QLabel* progressLabel;
  FirmwareUpload* upload;
  QTimer* startCheck;
  bool awaitingFirstRequest = true;
};
