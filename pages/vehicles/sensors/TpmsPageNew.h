#pragma once

#include <QLabel>
#include <array>

#include "core/SensorDataPacket.h"
#include "pages/vehicles/sensors/TyreReadings.h"
#include "ui/Page.h"

class CockpitAccess;
class EditablePinLabel;
class I2C;
class LCDNumber;
class PageRows;

// Page 52, the tyre-pressure sensors: each wheel keeps four sensor
// identifiers (sets A to D); the page chooses the set in use on each wheel,
// lets the rider type its 7-digit identifier, and shows live the pressure,
// temperature and battery level of the two sensors in use. Confirming an
// identifier or leaving the page stores the identifiers and sends the two
// in use to the board. In the Bluetooth-only edition the sensors are a
// switch of the rider's (UP past set D turns them off) and their readings
// come from CAN channels, shown only for the identifiers in use.
class TpmsPageNew : public Page {
  Q_OBJECT
 public:
  TpmsPageNew(QWidget* parent, GuiController* controller, I2C* i2c, CockpitAccess* cockpit);

  // For tests: what a display and a set label show.
  QString display(int ruota, int grandezza) const;
  QString set(int ruota) const;
  bool isSpento() const { return tpmsSpento; }

 public slots:
  // The readings of one packet while the page is shown.
  void aggiornaValori(SensorDataPacket dataPacket);
  void handleKeyUpShort() override;
  void handleKeyUpLong() override;
  void handleKeyDownShort() override;
  void handleKeyDownLong() override;
  void loadPageData() override;
  void savePageData() override;

 private:
  enum Riga { kSetAnteriore, kIdAnteriore, kSetPosteriore, kIdPosteriore, kRighe };
  enum Grandezza { kPressione, kTemperatura, kBatteria };

  void creaInterfaccia();
  void creaDisplay();
  void azzeraDisplay();
  void mostraLetture(const TyreReadings& letture);
  void disegnaSfondo();
  void setCursore(int r);
  void evidenziaValore(int r, bool acceso);
  void aggiornaSet();
  // One set step of a wheel: up to D, down to A.
  void cambiaSet(int& sensore, bool su);

  I2C* i2c;
  CockpitAccess* cockpit;
  PageRows* rows = nullptr;
  QLabel* setAnteriore = nullptr;
  QLabel* setPosteriore = nullptr;
  EditablePinLabel* idAnteriore = nullptr;
  EditablePinLabel* idPosteriore = nullptr;
  // [wheel][quantity]
  std::array<std::array<LCDNumber*, 3>, 2> displays{};
  int riga = 0;
  bool inModifica = false;
  bool tpmsSpento = false;
  int sensoreAnteriore = 0;
  int sensorePosteriore = 0;
};
