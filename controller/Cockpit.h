#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "controller/OpenCloseJournal.h"
#include "controller/PageFactory.h"
#include "controller/PowerControl.h"
#include "controller/SerialLine2.h"
#include "core/Date.h"
#include "core/Time.h"
#include "ui/CockpitAccess.h"

class Contatori;
class DataAcquisitionThread;
class DataFileManager;
class DataLogger;
class GpsThread;
class GuiController;
class I2C;
class InputKeyReadingThread;
class PinStateReader;
class QStackedWidget;
class QThread;
class RaceWidgetQuor;
class StartupThread;
class StopWatch;
class Track;
class TrackManager;
class UsbKeyThread;
class gestorecanbus;

// The one controller of the program. Its constructor prepares the system
// (socket buffers, date, SD card), builds every long-lived object in a
// fixed order, the window and the race screen, and starts the worker
// threads; the start-up thread and three finishing stages do the slow rest.
// Its work is done by parts of one concern each (start-up, serial line 2,
// the journal, shutdown and stand-by, the page factory); it keeps the
// names, signals and slots that the rest of the system calls. Lives in the
// GUI thread; every worker signal reaches it queued. Never deleted while the
// program runs.
class Cockpit : public QObject, public CockpitAccess {
  Q_OBJECT
 public:
  Cockpit();
  ~Cockpit() override;

  void inizializzaVariabili();
  void creaInterfaccia();
  void configuraTasti();
  void verificaSpegnimento();
  void segnaChiusuraCorretta();
  // The local time of day in ms, without the GPS offset: the "START:" lines.
  static int msDelGiorno();

  // CockpitAccess.
  void creaPagina(int id) override;
  bool isAvvioInCorso() const override { return avvioInCorso_; }
  bool getFlagGui() const override { return circuitiCaricati_; }
  void mostraAvvioInCorso() override;
  void setPaginaCorrenteGui(bool paginaCorrente) override { paginaCorrenteGui_ = paginaCorrente; }
  bool isModalitaStrada() const override;
  bool isRegistrazioneAttiva() const override { return registrazioneAttiva_; }
  bool isChiusuraFileInCorso() const override { return chiusuraFileInCorso_; }
  void azzeraDistanzaPercorsa() override;
  void azzeraEndurance() override { oraRetroilluminazione_ = -1; }
  int getValoreV4() const override { return valoreV4_; }
  bool getFlagZx10r() const override { return power_->getFlagZx10r(); }
  bool getFlagSms() const override { return power_->isStandby(); }
  void reinviaFrasiSbk() override { frasiSbkDaReinviare_ = 0; }
  bool isAutotraguardo() const override { return autotraguardo_; }
  void setSplitInModifica(int split) override { splitInModifica_ = split; }
  int getSplitInModifica() const override { return splitInModifica_; }
  std::int32_t getDatiMenuConfigura() override;
  QString getElencoMenuConfigura() const override;
  void prenotaAggiornamentoSoftware() override;
  void avviaTimerFinestraKawa() override;
  bool isPcRemotoConnesso() const override { return false; }
  // What the race screen reads. Lap timing, the channel table, the gear,
  // the camera, the mail and the model commands come with their own parts:
  // until then these answer the states of a system without them.
  Time getTempoCronometro() const override;
  const Contatori& getContatori() const override { return *contatori_; }
  const Track* getTrackCorrente() const override { return currentTrack_; }
  QString getTempoGiroCorrenteTesto() const override { return QStringLiteral("-:--:--"); }
  QString getUltimoGiroTesto() const override { return QStringLiteral("-:--.--"); }
  QString getBestLapTesto() const override { return QStringLiteral("-:--.--"); }
  QString getIdealLapTesto() const override { return QStringLiteral("-:--.--"); }
  QString getDeltaPrecedenteTesto() const override { return QStringLiteral("--.--"); }
  QString getDeltaBestTesto() const override { return QStringLiteral("--.--"); }
  QString getDeltaIdealTesto() const override { return QStringLiteral("--.--"); }
  int getNumeroGiri() const override { return 0; }
  QString getTestoDisplay() const override { return QStringLiteral("-:--.--"); }
  float getValoreCanale(int) const override { return 0; }
  float getValoreCanaleCan(int) const override { return 0; }
  int calcolaMarcia() const override { return -1; }
  bool isGoproConnessa() const override { return false; }
  bool isImapAutenticato() const override { return false; }
  void fermaRegistrazione() override;
  void salvaParametriMoto() override {}
  void calibraZeroAnalogici() override {}
  void inviaFraseMoto() override {}
  void inviaRsvOut() override { seriale2_.invia(QStringLiteral("$RSVOUT\r")); }
  void sospendiBluetooth(bool) override {}
  bool inviaRichiestaBox(const QString&) override { return false; }

  // Serial line 2.
  bool isSeriale2Aperta() const { return seriale2_.isAperta(); }
  int getFdSeriale2() const { return seriale2_.descrittore(); }
  static QString paddaFrase(const QString& frase, int larghezza) {
    return SerialLine2::paddaFrase(frase, larghezza);
  }

  // CockpitAccess, menu pages.
  bool inviaErase() override;
  void attivaCalibrazioneAprilia() override;
  void creaElencoIndirizzi() override;
  void factoryReset() override;
  void setModalitaFirmware(bool muto) override { seriale2_.setMuto(muto); }
  void inviaRitorniCarrello() override { seriale2_.inviaRitorniCarrello(); }

  // CockpitAccess, CAN and live pages.
  void setCanaleCanInModifica(int canale) override { canaleCanInModifica_ = canale; }
  int getCanaleCanInModifica() const override { return canaleCanInModifica_; }
  void forzaRiavvioCan() override;
  // The channel table comes with the packet handling: until then there is
  // no value to zero.
  void azzeraValoriCanali() override {}
  // GPS fixes come with their own part: until then the system clock.
  Time getTempoMeccanico() const override;

  // The window and the page controller, for the tools that look at pages.
  QStackedWidget* finestra() const { return stackedWidget_; }
  GuiController* guiController() const { return guiController_; }
  DataAcquisitionThread* acquisizione() const { return dataAcquisitionThread_; }

 signals:
  void chiudiDatalogger();
  void faiSync();
  void impostaValoriInizialiLogger(std::vector<int>, std::vector<int>);
  void inizializzaDatalogger();
  void spezzaFile();
  void chiudiFile();
  void azzeraCache();
  void videoAttivo(bool attivo);

 public slots:
  void setCircuitiCaricati() { circuitiCaricati_ = true; }
  void setFileManagerCaricati() { fileManagerCaricati_ = true; }
  void fineCaricamento();
  void fineCaricamentoSecondaParte();
  void fineCaricamentoTerzaParte();
  void aggiornaStatoSeriale(int dev);
  void aggiornaStatoSeriale2(int dev);
  void shutdown();
  void sospendi(bool sospendi);
  void aggiornaSfondo() override;
  bool montaChiavetta();
  bool smontaChiavetta();
  void fineChiusuraFile() { chiusuraFileInCorso_ = false; }
  void inviaSettaggi();

 private:
  // Steps of the constructor that take more than a line.
  void montaSd();
  void creaLogger();
  void creaPowerControl();

  // Objects the controller owns; created once, in the constructor's order.
  I2C* i2c_ = nullptr;
  DataFileManager* dataFileManager_ = nullptr;
  GpsThread* gpsThread_ = nullptr;
  TrackManager* trackManager_ = nullptr;
  StartupThread* startupThread_ = nullptr;
  DataAcquisitionThread* dataAcquisitionThread_ = nullptr;
  Contatori* contatori_ = nullptr;
  StopWatch* stopWatch_ = nullptr;
  QStackedWidget* stackedWidget_ = nullptr;
  GuiController* guiController_ = nullptr;
  RaceWidgetQuor* raceWidget_ = nullptr;
  PinStateReader* pinUp_ = nullptr;
  PinStateReader* pinDn_ = nullptr;
  InputKeyReadingThread* keyUp_ = nullptr;
  InputKeyReadingThread* keyDn_ = nullptr;
  QThread* loggerThread_ = nullptr;
  DataLogger* dataLogger_ = nullptr;
  gestorecanbus* gestoreCan_ = nullptr;
  Track* currentTrack_ = nullptr;
  UsbKeyThread* usbKeyThread_ = nullptr;

  // The parts.
  SerialLine2 seriale2_;
  OpenCloseJournal journal_;
  std::unique_ptr<PowerControl> power_;
  std::unique_ptr<PageFactory> pagine_;

  // Status members.
  bool avvioInCorso_ = true;
  bool circuitiCaricati_ = false;
  bool fileManagerCaricati_ = false;
  bool montaggioSdFallito_ = false;
  bool processoreDual_ = false;
  bool serialeGpsAperta_ = false;
  int fdSerialeGps_ = -1;
  bool paginaCorrenteGui_ = false;
  bool registrazioneAttiva_ = false;
  bool chiusuraFileInCorso_ = false;
  bool autotraguardo_ = false;
  bool aggiornamentoSoftwarePrenotato_ = false;
  bool finestraKawa_ = false;
  int splitInModifica_ = 0;
  int canaleCanInModifica_ = 0;
  int valoreV4_ = 0;
  int oraRetroilluminazione_ = -1;
  int frasiSbkDaReinviare_ = 6;
  float distanzaPercorsa_ = 0;
  std::int64_t byteLiberi_ = 0;
  Date data_;
};
