#pragma once

#include "ui/Page.h"

class CockpitAccess;
class PageRows;

// Page 72, the camera over Bluetooth LE: the camera connection on or off,
// the paired camera's name, the connection state, forgetting the pairing
// and searching and pairing a new camera. The camera client reports through
// the controller, which calls these slots while the page is current.
class MenuGopro : public Page {
  Q_OBJECT
 public:
  MenuGopro(QWidget* parent, GuiController* controller, CockpitAccess* cockpit);

 public slots:
  void handleKeyUpShort() override;
  void handleKeyUpLong() override;
  void handleKeyDownShort() override;
  void handleKeyDownLong() override;
  void loadPageData() override;
  void savePageData() override;

  void aggiornaMenu();
  void aggiornaNome();
  void aggiornaConnessione(bool connesso);
  void setConnecting();
  void setPairingFinito(bool riuscito);
  void setScansioneFinita();
  void erroreScansione();

 private:
  void resettaPairing();
  void avviaRicerca();
  // A 5-second notice, then the state of the link.
  void avvisoEStato(const QString& testo);

  CockpitAccess* cockpit;
  PageRows* rows;
  int riga = 0;
  bool modifica = false;
  bool goproAttiva = false;
};
