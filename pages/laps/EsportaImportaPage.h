#pragma once

#include <QString>
#include <string>

#include "ui/Page.h"

class CockpitAccess;
class PageRows;

// Page 19, circuits and lap times on the USB key: the library exported as
// the PC application's line file and as a copy of the circuits file, the
// library imported back from such a copy (keeping what the device knows of
// the circuits whose finish line did not move), and the current circuit's
// lap-times report. Each operation mounts the key, works, tells the rider
// and unmounts; a file that could not be written whole is told, never
// reported done.
class EsportaImportaPage : public Page {
  Q_OBJECT
 public:
  EsportaImportaPage(QWidget* parent, GuiController* controller, CockpitAccess* cockpit);

  static constexpr std::size_t kCircuiti = 20;

  void setCursor(int riga);
  void esportaCircuiti();
  void importaCircuiti();
  void esportaTempi();

 public slots:
  void handleKeyUpShort() override;
  void handleKeyUpLong() override;
  void handleKeyDownShort() override;
  void handleKeyDownLong() override;
  void loadPageData() override {}
  void savePageData() override {}

 private:
  // The row's label shows the work in yellow, and comes back.
  void segnaLavoro(const QString& testo);
  void ripristinaRiga();
  void esito(const QString& fatto, const QString& fallito, const std::string& errore);

  PageRows* rows;
  int currentRow = 0;
  QString testoSalvato;
  CockpitAccess* cockpit;
};
