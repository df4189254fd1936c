#pragma once

#include "ui/Page.h"

class CockpitAccess;
class PageRows;
class VideoIndexAccess;

// Page 37, the on-board video: video recording on or off, the recording
// quality, the mirrored live view, the share of the video quota the
// recordings take and the minutes left at the quality, the live view (page
// 39) and the recorded videos (page 38). The cursor goes 0, 3, 4, 5, 6 and
// round; DN long edits rows 0, 3 and 4 (UP/DN short change the value, UP
// long ends the edit and saves) or opens a page. While the page is shown no
// video process runs: it is told "end" at every show and started again, on
// the settings now saved, when UP long leaves the page.
class VideoMenuPage : public Page {
  Q_OBJECT
 public:
  VideoMenuPage(QWidget* parent, GuiController* controller, CockpitAccess* cockpit, VideoIndexAccess* video);

  void aggiornaValori();
  void evidenziaValore(int riga, bool acceso);
  void setCursor(int riga);

 public slots:
  void handleKeyUpShort() override;
  void handleKeyUpLong() override;
  void handleKeyDownShort() override;
  void handleKeyDownLong() override;
  void loadPageData() override;
  void savePageData() override;

 private:
  void cambiaValore(bool su);

  CockpitAccess* cockpit;
  VideoIndexAccess* video;
  PageRows* rows;
  int rigaCorrente = 0;
  bool inModifica = false;
  bool registrazione = false;
  int qualita = 2;
  bool specchio = false;
};
