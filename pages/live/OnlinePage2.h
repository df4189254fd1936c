#pragma once

#include <QPixmap>
#include <array>

#include "core/SensorDataPacket.h"
#include "pages/live/LiveGrid.h"
#include "ui/Page.h"

class CockpitAccess;
class LCDNumber;
class QLabel;

// Page 24, the live ECU data: twelve value cells under painted captions,
// refreshed with every sensor packet while the page is shown. Most models
// see four analog inputs, battery, water, fuel and oil and the tyres; the
// racing ECUs that stream their diagnosis through the board (models 59, 78,
// 71, 91, 99) see throttle, air temperature, speed, pressures, battery and
// six decoded state texts instead.
class OnlinePage2 : public Page {
  Q_OBJECT
 public:
  OnlinePage2(QWidget* parent, GuiController* controller, CockpitAccess* cockpit);

  void aggiornaValori(const SensorDataPacket& pacchetto);

  // For tests: the captions painted on the background and what a cell and
  // a state label show.
  const std::vector<LiveGrid::Didascalia>& getDidascalie() const { return didascalie; }
  const LCDNumber* cella(int k) const { return celle[k]; }
  const QLabel* etichettaStato(int i) const { return etichetteStato[i]; }
  bool isLayoutEcu() const { return layoutEcu; }

 public slots:
  void handleKeyUpShort() override;
  void handleKeyUpLong() override;
  void handleKeyDownShort() override;
  void handleKeyDownLong() override;
  void loadPageData() override;
  void savePageData() override;

 private:
  static constexpr int kStati = 6;

  void creaLayout();
  void posizionaCelle();
  QString formattaValore(int indice, float valore) const;
  void aggiornaStandard();
  void aggiornaEcu(const SensorDataPacket& pacchetto);

  CockpitAccess* cockpit;
  std::array<LCDNumber*, 12> celle;
  std::array<int, 12> decimali{};
  std::array<QLabel*, kStati> etichetteStato{};
  bool layoutEcu = false;
  std::vector<LiveGrid::Didascalia> didascalie;
  QPixmap sfondo;
};
