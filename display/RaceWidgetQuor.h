#pragma once

#include <QFont>
#include <QPalette>
#include <QPixmap>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>

#include "core/SensorDataPacket.h"
#include "core/Time.h"
#include "ui/KeyInputHandler.h"
#include "ui/RaceScreenSettings.h"

class CockpitAccess;
class DataFileManager;
class GpsStrengthIndicator;
class GuiController;
class QDialog;
class QLCDNumber;
class QLabel;
class RevCounter;

// The race screen, page 0 of the page stack: the rev counter, the centre
// value, the four display areas, the status icons and lamps, in the style
// and layout the rider chose. The controller builds one and feeds it
// through its slots; it refreshes itself from every sensor packet at most
// once per 90 ms, pulling lap texts, channel values and counters from the
// controller. GUI thread only.
class RaceWidgetQuor : public QWidget, public KeyInputHandler, public RaceScreenSettings {
  Q_OBJECT

 public:
  // Milliseconds since the epoch; the refresh throttle reads it.
  using Orologio = std::function<std::int64_t()>;

  RaceWidgetQuor(GuiController* controller, CockpitAccess* cockpit, DataFileManager* fileManager,
                 QWidget* parent);
  ~RaceWidgetQuor() override;

  // Tests and benchmarks drive the throttle with their own clock.
  void setOrologio(Orologio orologio);

 signals:
  void nuoviDatiCircuiti(QString nome, int latitudine, int longitudine, int verso);
  void nuovaSessione();
  void nuovoSplit1(uint tempoAttraversamento);
  void nuovoSplit2(uint tempoAttraversamento);
  void nuovoTragardo(uint tempoAttraversamento, double speed);
  void smsReceived(QString s);
  void infoSmsReceived(QString s);
  void flagReceived(QString s);
  void loopReceived(QString s);
  void x2Connected();
  void pitEnter();
  void logString(QString s);
  // The first argument carries the recipient, the second the mail text.
  void smtpReply(QString testo, QString to);

 public slots:
  void setDisplayValue(int area, QString val);
  void setRpm(uint rpm);
  void setSpeed(uint speed);
  float arrotonda(float value, int decimali);
  void loadSettings() override;

  void updateDisplayAreas(const CockpitAccess* cockpit, SensorDataPacket dataPacket, Time gpsTime);

  void handleKeyUpShort() override;
  void handleKeyUpLong() override;
  void handleKeyDownShort() override;
  void handleKeyDownLong() override;
  // Runs the key action of the given code (its name notwithstanding).
  void scegliPagina(int tipoMoto);

  void aggiornaSfondo();

  void setGopro(bool attiva);
  void setBatteriaGopro(uint percentuale);
  void setRicercaBt(bool attiva);
  void setBattito(int batt);
  void setErroreBt();
  void setErroreGopro();
  void setRicercaGopro(bool ricerca);
  void setCavoConnesso();
  void setCavoDisconnesso();
  void setGpsStrength(uint strength);
  void setGpsScollegato(bool collegato);
  void setWifi(bool attiva);
  void setImapAttivo();
  void setGoproAttiva(bool attiva);
  void setFasciaAttiva(bool attiva);
  void setFileClosing(bool attiva);
  void setRecording(bool b);
  void setVideoRecording(bool registra);
  void setTrackName(QString trackName);
  void setSplitLabel(int numSplit);
  void setSpiaBatteria(bool accesa);
  void setSpiaBenzina(bool accesa);
  void setSpiaAcqua(bool accesa);
  void setSpiaOlio(bool accesa);
  void setSPiaMemory(bool accesa);
  void mostraStartup(bool mostra);

 private:
  GuiController* controller;
  CockpitAccess* cockpit;
  DataFileManager* fileManager;
  Orologio orologio;
};
