#pragma once

#include <QString>

#include "ui/Page.h"

class CockpitAccess;
class PageRows;

// Page 48, the heart-rate strap: the strap connection on or off, the
// address of the strap chosen on page 49, the strap type, and while shown
// the connection state and the heart rate. Every edit is saved when it is
// confirmed; leaving saves nothing.
class MenuFascia : public Page {
  Q_OBJECT
 public:
  MenuFascia(QWidget* parent, GuiController* controller, CockpitAccess* cockpit);

 signals:
  // To the strap client: look for this strap with the type now stored.
  void connectToFascia(QString address);

 public slots:
  void handleKeyUpShort() override;
  void handleKeyUpLong() override;
  void handleKeyDownShort() override;
  void handleKeyDownLong() override;
  void loadPageData() override;
  void savePageData() override;

  // The controller's relays, while this page is the current one.
  void aggiornaBattito(int battito);
  void aggiornaConnessione(bool connesso);
  void setConnecting();
  // Rows 0 and 3 from the values as edited.
  void aggiornaMenu();

 private:
  void confermaModifica();

  CockpitAccess* cockpit;
  PageRows* rows;
  int cursore = 0;
  bool modifica = false;
  bool fasciaAttiva = false;
  unsigned tipoFascia = 0;
  bool saturaBT = true;
  QString indirizzoFascia;
  bool collegatoAlClient = false;
};
