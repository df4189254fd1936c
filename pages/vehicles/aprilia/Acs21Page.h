#pragma once

#include "ui/Page.h"

class CockpitAccess;
class I2C;
class PageRows;

// Page 85, the six suspension presets of the Aprilia RSV4 2021 (model code
// 100): three active ones, A1..A3, and three manual ones, M1..M3, each one
// packed word of six values in the vehicle settings, one preset shown at a
// time; saved when the page is left. A riding mode names its preset; the
// preset's word goes out in that mode's sentence.
class Acs21Page : public Page {
  Q_OBJECT
 public:
  Acs21Page(QWidget* parent, GuiController* controller, CockpitAccess* cockpit, I2C* i2c);

 public slots:
  void handleKeyUpShort() override;
  void handleKeyUpLong() override;
  void handleKeyDownShort() override;
  void handleKeyDownLong() override;
  void loadPageData() override;
  void savePageData() override;

 private:
  static constexpr int kPreset = 6;
  static constexpr int kValori = 6;
  static constexpr int kUltimaRiga = kValori;

  void decodificaAsc(int preset);
  void codificaAsc(int preset);
  void aggiornaPagina();
  void setCursor(int riga);
  void evidenzia(int riga, bool acceso);
  // Whether the shown preset has the value of a row 1..6, and its largest.
  bool haValore(int riga) const;
  int massimo(int riga) const;

  [[maybe_unused]] CockpitAccess* cockpit;
  [[maybe_unused]] I2C* i2c;
  PageRows* rows;
  int rigaSelezionata = 0;
  bool inModifica = false;
  // The preset shown: the page's own.
  int presetSelezionato = 0;
  int valoriAsc[kPreset][kValori] = {};
};
