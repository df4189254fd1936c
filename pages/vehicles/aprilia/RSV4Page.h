#pragma once

#include "ui/Page.h"

class CockpitAccess;
class I2C;
class PageRows;
class SensorDataPacket;

// Page 58, the Aprilia RSV4 2017 and 1100 2019's (model codes 64 and 75):
// ABS, pit limiter, pit-limiter speed and quick shift as the board reports
// them in the packets, changed through the motorcycle's own menu with
// short sentences on serial line 2; and the Aprilia calibration. The page
// stores nothing.
class RSV4Page : public Page {
  Q_OBJECT
 public:
  RSV4Page(QWidget* parent, GuiController* controller, CockpitAccess* cockpit, I2C* i2c);

 public slots:
  // The states the board reports in every packet while the page is shown.
  void aggiornaValori(const SensorDataPacket& pacchetto);
  void handleKeyUpShort() override;
  void handleKeyUpLong() override;
  void handleKeyDownShort() override;
  void handleKeyDownLong() override;
  void loadPageData() override;
  void savePageData() override;

 private:
  enum Riga { kAbs, kPit, kVelocita, kQuickShift, kCalibrazione };

  void setCursor(int riga);
  void evidenzia(int riga, bool acceso);
  // A short press in editing: the step the row asks of the motorcycle.
  void passo(bool su);

  CockpitAccess* cockpit;
  [[maybe_unused]] I2C* i2c;
  PageRows* rows;
  int rigaSelezionata = kAbs;
  bool inModifica = false;
  bool absAttivo = false;
  bool pitAttivo = false;
  bool quickShiftAttivo = false;
};
