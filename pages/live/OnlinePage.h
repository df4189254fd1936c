#pragma once

#include <QPixmap>
#include <array>

#include "pages/live/LiveGrid.h"
#include "ui/Page.h"

class CockpitAccess;
class LCDNumber;

// Page 16, the live acquisition values: twelve value cells under painted
// captions, refreshed with every sensor packet while the page is shown. It
// shows the analog inputs 1 to 8, the engine speed and the two wheel
// speeds; for a few racing models engine speed, water and oil and the
// analog inputs in an arrangement of their own.
class OnlinePage : public Page {
  Q_OBJECT
 public:
  OnlinePage(QWidget* parent, GuiController* controller, CockpitAccess* cockpit);

  void aggiornaValori();

  // For tests: the captions painted on the background and what a cell shows.
  const std::vector<LiveGrid::Didascalia>& getDidascalie() const { return didascalie; }
  const LCDNumber* cella(int k) const { return celle[k]; }
  bool isLayoutSpeciale() const { return layoutSpeciale; }

 public slots:
  void handleKeyUpShort() override;
  void handleKeyUpLong() override;
  void handleKeyDownShort() override;
  void handleKeyDownLong() override;
  void loadPageData() override;
  void savePageData() override;

 private:
  void disegnaSfondo();
  QString formattaValore(int indice, float valore) const;

  CockpitAccess* cockpit;
  std::array<LCDNumber*, 12> celle;
  std::array<int, 12> decimali{};
  bool layoutSpeciale = false;
  std::vector<LiveGrid::Didascalia> didascalie;
  QPixmap sfondo;
};
