#pragma once

#include "ui/Page.h"

class CockpitAccess;
class EditableAddress;
class PageRows;

// Page 73, the further decoding options of the CAN channel that the CAN
// channel page opened it for: the bit mask, the division, the multiplex
// byte and value, and the bus. The values are kept in the page until the
// rider leaves it, which stores the five and writes the CAN settings file.
// A signed channel is decoded without mask and division: those rows are
// grey and cannot be reached.
class CanOptionPage : public Page {
  Q_OBJECT
 public:
  CanOptionPage(QWidget* parent, GuiController* controller, CockpitAccess* cockpit);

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

  CockpitAccess* cockpit;
  PageRows* righe = nullptr;
  EditableAddress* maschera = nullptr;
  int rigaCorrente = 0;
  bool inModifica = false;
  int divisione = 0;
  int byteMultiplex = 8;
  int valoreMultiplex = 0;
  int primaRiga = 0;
  int lineaCan = 1;
};
