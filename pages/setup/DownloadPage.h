#pragma once

#include "pages/DownloadListPage.h"

class DataFileManager;

// Page 9: the recorded data, one row per session or per day as the
// acquisition setting mostraSessioni chooses, copied to the USB key or
// deleted (the keys as every download list has them). A copy tells the
// rider which session failed and why; nothing partial is left on the key.
class DownloadPage : public DownloadListPage {
  Q_OBJECT
 public:
  DownloadPage(QWidget* parent, GuiController* controller, DataFileManager* fileManager);

  void impostaModalita(bool sessioni);
  void copiaSuChiavetta(int indice, bool tutto) override;

 public slots:
  void loadPageData() override;

 private:
  void mostraSelezione(int indice) override;
  QString testoCopia() const override;
  void cancellaConfermata() override;

  DataFileManager* fileManager;
  bool mostraSessioni = false;
};
