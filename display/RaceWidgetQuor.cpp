#include "display/RaceWidgetQuor.h"

#include <QDateTime>

// The first form of the race screen: its construction signature and slots,
// so that the controller can build and feed it. The widgets, the refresh,
// the layout and the keys follow.

RaceWidgetQuor::RaceWidgetQuor(GuiController* controller, CockpitAccess* cockpit,
                               DataFileManager* fileManager, QWidget* parent)
    : QWidget(parent),
      controller(controller),
      cockpit(cockpit),
      fileManager(fileManager),
      orologio(&QDateTime::currentMSecsSinceEpoch) {
  setAutoFillBackground(true);
  setFixedSize(800, 480);
}

RaceWidgetQuor::~RaceWidgetQuor() = default;

void RaceWidgetQuor::setOrologio(Orologio o) { orologio = std::move(o); }

void RaceWidgetQuor::setDisplayValue(int, QString) {}
void RaceWidgetQuor::setRpm(uint) {}
void RaceWidgetQuor::setSpeed(uint) {}
float RaceWidgetQuor::arrotonda(float value, int) { return value; }
void RaceWidgetQuor::loadSettings() {}
void RaceWidgetQuor::updateDisplayAreas(const CockpitAccess*, SensorDataPacket, Time) {}
void RaceWidgetQuor::handleKeyUpShort() {}
void RaceWidgetQuor::handleKeyUpLong() {}
void RaceWidgetQuor::handleKeyDownShort() {}
void RaceWidgetQuor::handleKeyDownLong() {}
void RaceWidgetQuor::scegliPagina(int) {}
void RaceWidgetQuor::aggiornaSfondo() {}
void RaceWidgetQuor::setGopro(bool) {}
void RaceWidgetQuor::setBatteriaGopro(uint) {}
void RaceWidgetQuor::setRicercaBt(bool) {}
void RaceWidgetQuor::setBattito(int) {}
void RaceWidgetQuor::setErroreBt() {}
void RaceWidgetQuor::setErroreGopro() {}
void RaceWidgetQuor::setRicercaGopro(bool) {}
void RaceWidgetQuor::setCavoConnesso() {}
void RaceWidgetQuor::setCavoDisconnesso() {}
void RaceWidgetQuor::setGpsStrength(uint) {}
void RaceWidgetQuor::setGpsScollegato(bool) {}
void RaceWidgetQuor::setWifi(bool) {}
void RaceWidgetQuor::setImapAttivo() {}
void RaceWidgetQuor::setGoproAttiva(bool) {}
void RaceWidgetQuor::setFasciaAttiva(bool) {}
void RaceWidgetQuor::setFileClosing(bool) {}
void RaceWidgetQuor::setRecording(bool) {}
void RaceWidgetQuor::setVideoRecording(bool) {}
void RaceWidgetQuor::setTrackName(QString) {}
void RaceWidgetQuor::setSplitLabel(int) {}
void RaceWidgetQuor::setSpiaBatteria(bool) {}
void RaceWidgetQuor::setSpiaBenzina(bool) {}
void RaceWidgetQuor::setSpiaAcqua(bool) {}
void RaceWidgetQuor::setSpiaOlio(bool) {}
void RaceWidgetQuor::setSPiaMemory(bool) {}
void RaceWidgetQuor::mostraStartup(bool) {}
