#pragma once

#include <QPixmap>
#include <QPoint>
#include <QSize>
#include <QString>
#include <vector>

#include "core/SensorDataPacket.h"
#include "ui/Page.h"

class CockpitAccess;
class SbkDisplay;

// What the superbike team's three data pages (62 to 64) share: their
// picture with the captions painted once, seven-digit displays showing 0
// until the first packet, the keys (UP the next page of the ring, UP long
// the race page disarmed, DN long the options) and the return to the race
// page once the motorcycle is fast again. Read only.
class SbkDataPage : public Page {
  Q_OBJECT
 public:
  // For tests: what display i shows.
  QString testo(int i) const;

 public slots:
  void handleKeyUpShort() override;
  void handleKeyUpLong() override;
  void handleKeyDownShort() override {}
  void handleKeyDownLong() override;
  void loadPageData() override {}
  void savePageData() override {}

 protected:
  struct Display {
    QPoint posto;
    QSize dimensione;
  };
  struct Didascalia {
    QPoint punto;
    const char* testo;
  };

  SbkDataPage(QWidget* parent, GuiController* controller, CockpitAccess* cockpit, const char* immagine,
              int prossima, const std::vector<Display>& display, const std::vector<Didascalia>& didascalie);

  void mostra(int i, const QString& testo);
  // After the refresh: back to the race page above 50.
  void controllaVelocita(const SensorDataPacket& p);
  // Two byte-sized words of consecutive samples, low first, as a signed sum.
  static int coppia(const SensorDataPacket& p, int campione, int parola);

 private:
  CockpitAccess* cockpit;
  int prossima;
  std::vector<SbkDisplay*> displays;
  QPixmap sfondo;
};

// Page 62: suspensions, oil and water temperatures, oil and fuel pressures.
class Sbk2Page : public SbkDataPage {
  Q_OBJECT
 public:
  Sbk2Page(QWidget* parent, GuiController* controller, CockpitAccess* cockpit);
 public slots:
  void aggiornaValori(SensorDataPacket dataPacket);
};

// Page 63: engine speed, throttle, water temperature and four lambdas.
class Sbk3Page : public SbkDataPage {
  Q_OBJECT
 public:
  Sbk3Page(QWidget* parent, GuiController* controller, CockpitAccess* cockpit);
 public slots:
  void aggiornaValori(SensorDataPacket dataPacket);
};

// Page 64: the tyres' pressures and temperatures (the picture carries the captions).
class Sbk4Page : public SbkDataPage {
  Q_OBJECT
 public:
  Sbk4Page(QWidget* parent, GuiController* controller, CockpitAccess* cockpit);
 public slots:
  void aggiornaValori(SensorDataPacket dataPacket);
};
