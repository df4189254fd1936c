#pragma once

#include "platform/ExternalProgram.h"
#include "ui/Page.h"

class CockpitAccess;

// Page 40: plays the recorded file the controller holds (getNomeVideo) with
// the board's GStreamer pipeline, which draws on the display itself. UP long
// kills the player, without waiting, and goes back to page 38; the other
// keys do nothing.
class VideoPlayerPage : public Page {
  Q_OBJECT
 public:
  VideoPlayerPage(QWidget* parent, GuiController* controller, CockpitAccess* cockpit);

  // The player's arguments for a file (a board path).
  static QStringList argomenti(const QString& file);
  bool isInRiproduzione() const { return !lettore.isNotRunning(); }

 public slots:
  void handleKeyUpShort() override {}
  void handleKeyUpLong() override;
  void handleKeyDownShort() override {}
  void handleKeyDownLong() override {}
  void loadPageData() override;
  void savePageData() override {}

 private:
  CockpitAccess* cockpit;
  ExternalProgram lettore;
};
