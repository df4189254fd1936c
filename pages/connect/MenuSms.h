#pragma once

#include <string>

#include "ui/Page.h"

class CockpitAccess;
class PageRows;

// Page 55, the GSM message box: its connection, the enabled number, the
// confirmation text message and the minimum stand-by voltage as its
// "$INFOSMS" line gave them, and how long a rider message stays on the race
// screen (tempoSms, the only row to edit). Leaving with UP long stores it.
class MenuSms : public Page {
  Q_OBJECT
 public:
  MenuSms(QWidget* parent, GuiController* controller, CockpitAccess* cockpit);

  // The text of a display-time index on this page.
  static QString testoTempo(int indice);

 public slots:
  void handleKeyUpShort() override;
  void handleKeyUpLong() override;
  void handleKeyDownShort() override;
  void handleKeyDownLong() override;
  void loadPageData() override;
  void savePageData() override;

  void aggiornaMenu();
  // A "$INFOSMS" line: the values it carries are taken; the rows show them
  // once the line held all five fields.
  void estraiInformazioni(std::string info);

 private:
  [[maybe_unused]] CockpitAccess* cockpit;
  PageRows* rows;
  std::string numeroAbilitato = "---";
  bool conferma = false;
  bool connessioneGsm = false;
  float tensioneMinima = 0;
  int indiceTempo = 0;
  bool modifica = false;
};
