#pragma once

#include "ui/Page.h"

class CockpitAccess;
class DataFileManager;
class EditableLabel;
class PageRows;

// Page 10, the recording settings: recording on or off, the sample rate,
// the minimum speed and the channel of the automatic start, the data-file
// prefix and whether sessions are listed one by one; the memory the data
// files take, the ways to the video menu and the download page, and the
// reset of the session numbering. DN long edits a value, UP long ends the
// edit and saves; UP long while browsing leaves without saving.
class AcquisizionePage : public Page {
  Q_OBJECT
 public:
  AcquisizionePage(QWidget* parent, GuiController* controller, CockpitAccess* cockpit,
                   DataFileManager* fileManager);

 public slots:
  void handleKeyUpShort() override;
  void handleKeyUpLong() override;
  void handleKeyDownShort() override;
  void handleKeyDownLong() override;
  void loadPageData() override;
  void savePageData() override;

 private:
  void aggiornaValori();
  void modifica(bool su);
  void resetSessioni();

  CockpitAccess* cockpit;
  DataFileManager* fileManager;
  PageRows* righe;
  EditableLabel* prefisso;
  int rigaCorrente = 0;
  bool inModifica = false;
  bool registrazioneAttiva = false;
  int frequenza = 0;
  int velocitaMinima = 0;
  int autostart = 0;
  bool mostraSessioni = false;
  bool compresso = false;
};
