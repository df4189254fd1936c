#pragma once

#include <QPixmap>

#include "core/SensorDataPacket.h"
#include "pages/team/SbkOverlay.h"
#include "ui/Page.h"

class CockpitAccess;
class SbkDisplay;
class QLabel;
class RevCounter;

// Page 61, the superbike team's pit page: rev counter, oil pressure or
// engine speed in the big display, water temperature, battery, the switch
// values, the team's message, the indicators, the pit time and the
// suspension messages. UP walks the ring of the data pages; the race page
// comes back as soon as the motorcycle is fast again.
class Sbk1Page : public Page {
  Q_OBJECT
 public:
  Sbk1Page(QWidget* parent, GuiController* controller, CockpitAccess* cockpit);

  // For tests.
  bool isMostraOlio() const { return mostraOlio; }
  const SbkOverlay& overlay() const { return sopra; }
  QString testoGrande() const;
  QString didascalia() const;
  QString testoBatteria() const;
  bool isPannelloVisibile() const;

 public slots:
  void aggiornaValori(SensorDataPacket dataPacket);
  void handleKeyUpShort() override;
  void handleKeyUpLong() override;
  // Oil pressure or engine speed in the big display, from the next packet.
  void handleKeyDownShort() override;
  void handleKeyDownLong() override;
  void loadPageData() override {}
  void savePageData() override {}

 private:
  void creaLayout();

  CockpitAccess* cockpit;
  SbkDisplay* grande = nullptr;
  SbkDisplay* acqua = nullptr;
  SbkDisplay* batteria = nullptr;
  RevCounter* contagiri = nullptr;
  QLabel* pannello = nullptr;
  QLabel* didascaliaGrande = nullptr;
  SbkOverlay sopra;
  QPixmap sfondo;
  bool mostraOlio = true;
};
