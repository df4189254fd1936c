#pragma once

#include "ui/Page.h"

class CockpitAccess;
class I2C;
class PageRows;

// Page 83, the Aprilia RSV4 2021 and RS660's APRC levels (model codes 100
// and 102): for each of the six riding modes the seven electronic-control
// levels packed into one word of the vehicle settings, one mode shown at a
// time and changed where the mode allows it. Leaving the page saves the six
// words and has the controller send the PAR-RSV4 sentence of the
// motorcycle's current mode. The last row leads to the settings page.
class Aprc21Page : public Page {
  Q_OBJECT
 public:
  Aprc21Page(QWidget* parent, GuiController* controller, CockpitAccess* cockpit, I2C* i2c);

 public slots:
  void handleKeyUpShort() override;
  void handleKeyUpLong() override;
  void handleKeyDownShort() override;
  void handleKeyDownLong() override;
  void loadPageData() override;
  void savePageData() override;

 private:
  enum Riga { kModo, kAem, kAeb, kAtc, kAwc, kAlc, kAbs, kAsc, kMenu, kRighe };
  enum Campo { kCampoAem, kCampoAeb, kCampoAtc, kCampoAwc, kCampoAlc, kCampoAbs, kCampoAsc, kCampi };
  static constexpr int kModi = 6;

  void decodificaAprc(int modo);
  void codificaAprc(int modo);
  void aggiornaPagina();
  void setCursor(int riga);
  void evidenzia(int riga, bool acceso);
  bool rs660() const;
  bool modoFisso(int modo) const;
  int minimo(int riga) const;
  int massimo(int riga) const;
  int& valore(int riga);

  CockpitAccess* cockpit;
  [[maybe_unused]] I2C* i2c;
  PageRows* rows;
  int rigaSelezionata = kModo;
  bool inModifica = false;
  // The riding mode shown: the page's own, not the motorcycle's.
  int modoSelezionato = 0;
  int valoriAprc[kCampi][kModi];
};
