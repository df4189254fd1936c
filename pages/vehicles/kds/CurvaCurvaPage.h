#pragma once

#include <QString>

#include "ui/Page.h"

class CockpitAccess;
class PageRows;

// Page 42: the corner-by-corner dynamic setting switched on and off, the
// name of the setting loaded, and its file imported from the USB key
// (checked before it replaces the device's) and exported to it.
class CurvaCurvaPage : public Page {
  Q_OBJECT
 public:
  CurvaCurvaPage(QWidget* parent, GuiController* controller, CockpitAccess* cockpit);

 public slots:
  void handleKeyUpShort() override;
  void handleKeyUpLong() override;
  void handleKeyDownShort() override;
  void handleKeyDownLong() override;
  void loadPageData() override;
  void savePageData() override;

 private:
  enum Riga { kAttivazione, kNome, kImporta, kEsporta };

  void aggiornaValori();
  void importa();
  void esporta();

  CockpitAccess* cockpit;
  PageRows* rows;
  int riga = kAttivazione;
  bool inModifica = false;
  bool kdsAttiva = false;
  QString nomeSetting;
};
