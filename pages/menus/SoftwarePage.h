#pragma once

#include "ui/Page.h"

class CockpitAccess;

// Page 29: the program update from the USB key. No controls: it shows its
// picture while aggiorna stages the new program and the translation
// (started by the controller about a second after the options page booked
// it), tells the result, unmounts the key and goes back.
class SoftwarePage : public Page {
  Q_OBJECT
 public:
  SoftwarePage(QWidget* parent, GuiController* controller, CockpitAccess* cockpit);

 public slots:
  void handleKeyUpShort() override {}
  void handleKeyUpLong() override {}
  void handleKeyDownShort() override {}
  void handleKeyDownLong() override {}
  void loadPageData() override {}
  void savePageData() override {}
  bool copyFile(const char* SRC, const char* DEST);
  void aggiorna();

 private:
  CockpitAccess* cockpit;
};
