#pragma once

#include "ui/Page.h"

class CockpitAccess;
class QDialog;

// Page 39, the live camera image, drawn on the display by the live viewer
// that the controller runs as its video process: shown asks it for "start".
// With video recording on the process is the recorder, and the page shows a
// notice instead. Any key (short or long) hides the notice or has the viewer
// killed and a new one started waiting, and goes back: to the race screen
// when entered from it (recording goes on meanwhile), else to page 37.
class VideoViewPage : public Page {
  Q_OBJECT
 public:
  VideoViewPage(QWidget* parent, GuiController* controller, CockpitAccess* cockpit);

  void mostraAvviso(bool mostra);
  bool isAvvisoMostrato() const { return avviso; }

 public slots:
  void handleKeyUpShort() override { esci(); }
  void handleKeyUpLong() override { esci(); }
  void handleKeyDownShort() override { esci(); }
  void handleKeyDownLong() override { esci(); }
  void loadPageData() override;
  void savePageData() override {}

 private:
  void esci();

  CockpitAccess* cockpit;
  bool avviso = false;
  QDialog* dialogoAvviso = nullptr;
};
