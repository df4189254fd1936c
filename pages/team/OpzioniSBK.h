#pragma once

#include "ui/Page.h"

class CockpitAccess;
class I2C;
class PageRows;
class QDialog;

// Page 65, the superbike team's options: the program and board versions,
// the stand-by time, the luminosity, the rider, the motorcycle model and the
// LED power, the return to the generic dashboard (a factory reset, after a
// confirmation) and an update of the program or the board's firmware from
// the USB key. Everything is stored and pushed to the board when the page
// is left with a long UP.
class OpzioniSBK : public Page {
  Q_OBJECT
 public:
  OpzioniSBK(QWidget* parent, GuiController* controller, CockpitAccess* cockpit, I2C* i2c);

  // The rider names of the team's two riders.
  static const char* const kPilota1;
  static const char* const kPilota2;

 public slots:
  void handleKeyUpShort() override;
  void handleKeyUpLong() override;
  void handleKeyDownShort() override;
  void handleKeyDownLong() override;
  void loadPageData() override;
  void savePageData() override;

 private:
  enum Riga { kStandby = 1, kLuminosita, kPilota, kModello, kLed, kRipristino, kAggiornamento };

  void creaInterfaccia();
  void creaRighe();
  void aggiornaEtichette();
  void setCursore(int r);
  void evidenziaValore(int r, bool acceso);
  void mostraConferma(bool mostra);
  void ripristina();
  void aggiornaDaUsb();
  // The row of the page's rows for a row index (the two version rows first).
  static int linea(int r) { return r + 1; }

  CockpitAccess* cockpit;
  I2C* i2c;
  PageRows* rows = nullptr;
  QDialog* conferma = nullptr;
  bool pilota1 = false;
  int stato = 0;
  int riga = kStandby;
  int tipoMoto = 8;
  int tipoMotoIniziale = 8;
  int potenzaLed = 2;
  int luminosita = 0;
  int oreStandby = 0;
};
