#pragma once

#include <QPixmap>
#include <vector>

#include "core/SensorDataPacket.h"
#include "pages/live/LiveGrid.h"
#include "ui/Page.h"

class CockpitAccess;
class LCDNumber;
class QLabel;

// What the championship data set's three live pages (model code 89, pages
// 77 to 79) share: value cells on the live grid under captions painted once
// on their background, refreshed with every packet while shown; UP goes
// back, DN long to the next page. Read only.
class OnlinePageCivBase : public Page {
  Q_OBJECT
 public:
  // For tests: what cell k shows.
  const LCDNumber* cella(int k) const { return celle[std::size_t(k)]; }

 public slots:
  void handleKeyUpShort() override;
  void handleKeyUpLong() override;
  void handleKeyDownShort() override {}
  void handleKeyDownLong() override;
  void loadPageData() override {}
  void savePageData() override {}

 protected:
  OnlinePageCivBase(QWidget* parent, GuiController* controller, CockpitAccess* cockpit, int celle,
                    int prossima);
  // The captions painted and the cells moved to their places.
  void creaInterfaccia(const std::vector<LiveGrid::Didascalia>& didascalie, const std::vector<QPoint>& posti);
  float canale(int n) const;

  CockpitAccess* cockpit;
  std::vector<LCDNumber*> celle;

 private:
  int prossima;
  QPixmap sfondo;
};

// Page 77: engine, temperatures, pressures and speeds.
class OnlinePageCiv : public OnlinePageCivBase {
  Q_OBJECT
 public:
  OnlinePageCiv(QWidget* parent, GuiController* controller, CockpitAccess* cockpit);
 public slots:
  void aggiornaValori(SensorDataPacket dataPacket);
};

// Page 78: suspensions, brakes, switches, fuel used and diagnostics.
class OnlinePageCiv2 : public OnlinePageCivBase {
  Q_OBJECT
 public:
  OnlinePageCiv2(QWidget* parent, GuiController* controller, CockpitAccess* cockpit);
  const QLabel* etichettaPulsanti() const { return pulsanti; }
  const QLabel* etichettaVersione() const { return versione; }
 public slots:
  void aggiornaValori(SensorDataPacket dataPacket);

 private:
  QLabel* pulsanti = nullptr;
  QLabel* versione = nullptr;
};

// Page 79: the lean angle and the brake values; the packet is not read.
class OnlinePageCiv3 : public OnlinePageCivBase {
  Q_OBJECT
 public:
  OnlinePageCiv3(QWidget* parent, GuiController* controller, CockpitAccess* cockpit);
 public slots:
  void aggiornaValori(SensorDataPacket dataPacket);
};
