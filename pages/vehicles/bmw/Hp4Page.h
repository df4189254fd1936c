#pragma once

#include "ui/Page.h"

class CockpitAccess;
class I2C;
class PageRows;

// Page 27, the clicks of the BMW HP4's electronic suspension (model codes
// 19, 43 and 108): rear compression and rebound, and one front adjustment
// or front compression and rebound as the board reports the semi-active
// suspension off or on; the suspension calibration; on the 43 and 108 the
// way to the user map page. Each end of an edit stores the clicks and sends
// them to the board (command 0x8A).
class Hp4Page : public Page {
  Q_OBJECT
 public:
  Hp4Page(QWidget* parent, GuiController* controller, CockpitAccess* cockpit, I2C* i2c);

 public slots:
  void handleKeyUpShort() override;
  void handleKeyUpLong() override;
  void handleKeyDownShort() override;
  void handleKeyDownLong() override;
  void loadPageData() override;
  void savePageData() override;

 private:
  enum Riga {
    kCompressioneMono,
    kEstensioneMono,
    kForcella,
    kCompressioneForcella,
    kEstensioneForcella,
    kCalibrazione,
    kUserMap,
  };
  static constexpr int kClicMassimo = 7;

  void aggiornaPagina();
  void evidenzia(int riga, bool acceso);
  void setCursor(int riga);
  void calibrazione();
  // The value edited on a row 0..4.
  int& valore(int riga);

  CockpitAccess* cockpit;
  I2C* i2c;
  PageRows* rows;
  int rigaMassima = kCalibrazione;
  int rigaSelezionata = kCompressioneMono;
  bool inModifica = false;
  // The clicks as shown, -7..7 (stored 0..14).
  int compressioneMono = 0;
  int estensioneMono = 0;
  int forcella = 0;
  int compressioneForcella = 0;
  int estensioneForcella = 0;
};
