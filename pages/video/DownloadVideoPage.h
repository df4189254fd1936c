#pragma once

#include "pages/DownloadListPage.h"

class CockpitAccess;
class VideoIndexAccess;

// Page 38: the videos recorded on the SD card, newest first, copied to the
// USB key or deleted (the keys as every download list has them). Every
// outcome is told as it is: a copy that failed names the file and why, a
// deletion that failed says so. While a copy or a deletion runs (the
// progress window and the notices let events through) the keys do nothing.
class DownloadVideoPage : public DownloadListPage {
  Q_OBJECT
 public:
  DownloadVideoPage(QWidget* parent, GuiController* controller, VideoIndexAccess* video,
                    CockpitAccess* cockpit);

  void copiaSuChiavetta(int posizione, bool tutto) override;

 public slots:
  void loadPageData() override;

 private:
  void mostraSelezione(int indice) override;
  QString testoCopia() const override;
  void cancellaConfermata() override;

  VideoIndexAccess* video;
  [[maybe_unused]] CockpitAccess* cockpit;
};
