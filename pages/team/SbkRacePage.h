#pragma once

#include <QFont>
#include <QPixmap>

#include "core/SensorDataPacket.h"
#include "pages/team/SbkOverlay.h"
#include "ui/Page.h"

class CockpitAccess;
class SbkDisplay;
class QLabel;
class RevCounter;

// Page 60, the superbike team's race page (model code 65) in place of the
// race screen: rev counter, lap time and best lap, water temperature, the
// two switch values, the team's 16-character message, one race-direction
// message at a time, the indicators and the pit time. It hands over to the
// pit page when the motorcycle slows down while its speed check is armed,
// and opens the STOP page once per latch when the motorcycle sends a stop
// code. Nothing is stored.
class SbkRacePage : public Page {
  Q_OBJECT
 public:
  SbkRacePage(QWidget* parent, GuiController* controller, CockpitAccess* cockpit);

  // For tests.
  bool isControlloVel() const { return controlloVel; }
  bool isLayoutRidotto() const { return layoutRidotto; }
  const SbkOverlay& overlay() const { return sopra; }
  QString testoTempoGiro() const;
  QString testoMigliorGiro() const;
  QString testoAcqua() const;
  bool isLogoVisibile() const;

 public slots:
  void aggiornaValori(SensorDataPacket dataPacket);
  // The speed check off until the motorcycle is fast again.
  void evitaControlloVel();
  void handleKeyUpShort() override {}
  void handleKeyUpLong() override;
  void handleKeyDownShort() override {}
  void handleKeyDownLong() override;
  void loadPageData() override {}
  void savePageData() override {}

 private:
  void creaLayout();
  void layoutCompatto(bool compatto);

  CockpitAccess* cockpit;
  SbkDisplay* tempoGiro = nullptr;
  SbkDisplay* migliorGiro = nullptr;
  SbkDisplay* acqua = nullptr;
  RevCounter* contagiri = nullptr;
  QLabel* logo = nullptr;
  QLabel* didascaliaA = nullptr;
  QLabel* didascaliaD = nullptr;
  SbkOverlay sopra;
  QPixmap sfondo;
  bool controlloVel = true;
  bool layoutRidotto = false;
};
