#pragma once

#include <QFont>
#include <QPalette>
#include <QPixmap>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "core/MonotonicClock.h"
#include "core/SensorDataPacket.h"
#include "core/Time.h"
#include "display/NoticeWindow.h"
#include "display/RaceControlDisplay.h"
#include "display/RiderMessageBox.h"
#include "ui/KeyInputHandler.h"
#include "ui/RaceScreenSettings.h"

class CockpitAccess;
class DataFileManager;
class EcuBoxes;
class FreshBoxLabels;
class GpsStrengthIndicator;
class GuiController;
class ModelLayout;
class LcdReadout;
class QLabel;
class QuickSessionCopy;
class RevCounter;

// The race screen, page 0 of the page stack: the rev counter, the centre
// value, the four display areas, the status icons and lamps, in the style
// and layout the rider chose. The controller builds one and feeds it
// through its slots; it refreshes itself from every sensor packet at most
// once per 90 ms, pulling lap texts, channel values and counters from the
// controller. Every widget carries its member name as its object name.
// GUI thread only.
class RaceWidgetQuor : public QWidget, public KeyInputHandler, public RaceScreenSettings {
  Q_OBJECT

 public:
  // A monotonic clock in ms: the refresh throttle, the pit countdown, the
  // copy's wait and the boxes' hold times run on it, never on the system
  // clock, which the GPS sets.
  using Orologio = std::function<std::int64_t()>;

  // Tests give their own clock, read from the first stamp on (the boxes
  // take theirs while the screen is built).
  RaceWidgetQuor(GuiController* controller, CockpitAccess* cockpit, DataFileManager* fileManager,
                 QWidget* parent, Orologio orologioMs = &monotonicClockMs);
  ~RaceWidgetQuor() override;

  // A benchmark drives the throttle of the controller's own screen with its
  // clock: the screen's time goes on from where it is, so that no stamp
  // taken before moves, and the last refresh counts as done now.
  void setOrologio(Orologio orologio);

  // Refresh cycles done.
  unsigned cicliRefresh() const { return contatoreCiclo; }
  // The last text written into display area 1..4 (empty for any other).
  QString testoArea(int area) const;
  // The title text of display area 0..3 by the current settings.
  QString titoloArea(int i) const;
  bool isAttesaAzzeramento() const { return attesaAzzeramento; }
  // Race control: what the rider messages give way to.
  bool isBandieraVisibile() const;
  bool isComunicazioneX2Visibile() const;
  // The quick session copy: booked, and from the mount to the copy's end.
  bool isCopiaRichiesta() const;
  bool isCopiaInCorso() const;
  const std::array<int, 12>& getDecimaliAnalogici() const { return decimaliAnalogici; }
  // The ECU mode boxes and the state they share.
  const EcuBoxes& boxEcu() const { return *ecu; }
  // The pit box's message box.
  const RiderMessageBox& boxMessaggio() const { return *messaggi; }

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
  // Writes area 1..4 only when the text differs from its last one.
  void setDisplayValue(int area, QString val);
  void setRpm(uint rpm);
  // 1000 means no speed.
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
  // The memory lamp: recording stopped, or refused, for lack of storage or
  // by a logger that could not write.
  void setSPiaMemory(bool accesa);
  void mostraStartup(bool mostra);
  // The launch-procedure notice, while the ECU's launch control waits.
  void mostraIstruzioniLaunch(bool mostra);

  // Race control: flag and message of race direction, and the pit countdown.
  void setComunicazioneX2Doppia(bool doppia);
  void mostraBandieraX2(tipiBandiera tipo);
  void mostraComunicazioneX2(bool visibile, QString testo);
  void mostraFrameX2(bool attiva);
  void mostraTempoPitX2(bool attiva);
  bool isPitVisibile() const;
  // The PC cable (or the USB key, which shares the icon) is connected.
  bool isCavoConnesso() const { return cavoConnesso; }

  // A pit box message shown (visibile) or closed; testo is UTF-8, from the
  // sender that the replies go to.
  void mostraMessaggioSmsAdattato(bool visibile, std::string testo, QString from);

  // The quick copy of the newest session to the USB key (key action 0).
  void downloadRapido();
  void mostraCopiaInCorso(bool mostra);

  // ECU mode boxes: the controller's decoded ECU words, and the refresh
  // routines that redraw a box from what it stored.
  void setMappaV4(int mappa);
  void setParametriV4(uint dato1, uint dato2, uint dato3, uint dato4, uint dato5, uint dato6, uint dato7,
                      uint dato8);
  void setMappaPanigale(int mappa);
  void setMappaPanigaleTemporanea(bool temporanea);
  void setParametriPanigale(uint dato1, uint dato2, uint dato3);
  void setLivelloDtc(int livello);
  void setDda(bool attivo);
  void setDqs(bool attivo);
  void aggiornaBoxV4();
  void aggiornaBoxPanigale();
  void setMappaAttuale(int mappa);
  void setMappaSelezionata(int mappa);
  void setLanchBmw(int livello);
  void setLivelloBmw(int livello);
  void aggiornaBoxBmw();
  void aggiornaBoxBmw2019();
  void setMappaMV(int mappa);
  void setParametriF3Mek(int work, int trimmer, bool launch);
  void setParametriAprilia(uint dato1, uint dato2, uint dato3);
  void setParametriAprilia2021(uint dato1, uint dato2, uint dato3);
  void setCalibrazioneAprilia(bool attiva);
  void setIndicatorePower(int livello);
  void setIndicatoreTC(int livello);
  void setParametriZX10R(uint dato1, uint dato2, uint dato3);
  void setParametriZX10R_21(uint dato1, uint dato2, uint dato3);
  // The Kawasaki settings window; the controller hides it 1.5 s after it was shown.
  void mostraFinestraKawa(bool mostra);
  void aggiornaBoxZx10r();
  void aggiornaBoxZx10rEwc();
  void aggiornaBoxZx10r21();
  void setParametriCbr(uint dato1, uint dato2, uint dato3);
  void setParametriCbr2020(uint dato1, uint dato2, uint dato3, uint dato4, uint dato5, uint campoSelezionato);
  void setParametriGsxr(uint menuDato, uint qsDdato, uint tcDato, uint modeDato);
  void setParametriYamaha(uint dato1, uint dato2, uint dato3);
  void setYec(bool attivo);
  void aggiornaBoxYamaha();
  void setParametriCIV2020(uint dato1, uint dato2, uint dato3);
  void setParametriBike19(uint dato1, uint dato2, uint dato3);
  void setLivelloMotec(SensorDataPacket dataPacket);
  // Emits nuoviDatiCircuiti with the circuit shown now.
  void inviaDatiCircuito();

 private:
  QLabel* nuovaLabel(const char* nome, bool visibile = false);
  QLabel* immagineLabel(const char* nome, const char* immagine, bool visibile = false);
  void creaEtichetteModello();

  // Forgets the four areas' last texts and makes the rev counter repaint.
  void azzeraAree();
  // Hides every model and ECU label and shows the sector label.
  void nascondiIndicatori();
  QString formatoAnalogico(int canale, float valore) const;
  // The KDS indicator by the feature switch and the model rules.
  void aggiornaKds();
  void aggiornaCuore();
  // Shows a text in the centre value, only when it changed.
  void mostraCentrale(const QString& testo);
  // The per-model readouts of a packet.
  void lettureModello(const SensorDataPacket& p);
  // Recording stops first, unless the action leaves it running.
  void fermaRegistrazionePer(int azione);
  void cambiaPaginaVisualizzazione();
  void commutaKds();
  void richiestaBox();
  void aggiornaIconeRegistrazione();
  void mostraAzzeramentoPotenziometri(bool mostra);
  // Closes the rider message box.
  void chiudiMessaggio();
  void coloreConnessione(bool rosso);

  GuiController* controller;
  CockpitAccess* cockpit;
  DataFileManager* fileManager;
  Orologio orologio;

  // Value widgets.
  LcdReadout* lcdCentrale = nullptr;
  GpsStrengthIndicator* indicatoreGps = nullptr;
  std::array<LcdReadout*, 4> lcdArea{};  // lcdArea1 .. lcdArea4
  RevCounter* contagiri = nullptr;
  LcdReadout* lcdTempoPit = nullptr;

  // Labels with a fixed role, in creation (stacking) order.
  QLabel* labelCuore = nullptr;
  QLabel* labelMotore = nullptr;
  QLabel* labelMotoreTesto = nullptr;
  QLabel* labelMessaggio = nullptr;
  QLabel* labelMessaggioX2 = nullptr;
  QLabel* labelBandiera = nullptr;
  QLabel* labelTestoMessaggio = nullptr;
  QLabel* labelTestoPit = nullptr;
  QLabel* labelGopro = nullptr;
  QLabel* labelDiagEwc = nullptr;
  QLabel* labelErroreDiagnosi = nullptr;
  QLabel* labelSpiaBatteria = nullptr;
  QLabel* labelSpiaOlio = nullptr;
  QLabel* labelSpiaAcqua = nullptr;
  QLabel* labelSpiaBenzina = nullptr;
  QLabel* labelSpiaMemoria = nullptr;
  QLabel* labelUnitaCentrale = nullptr;
  QLabel* labelRec = nullptr;
  QLabel* labelVideoCompatto = nullptr;
  QLabel* labelVideoGoproRec = nullptr;
  QLabel* labelVideoRec = nullptr;
  QLabel* labelGoproRec = nullptr;
  QLabel* labelBatteriaGoproTesto = nullptr;
  QLabel* labelBatteriaGopro = nullptr;
  QLabel* labelCircuito = nullptr;
  QLabel* labelSettore = nullptr;
  QLabel* labelConnessione = nullptr;
  std::array<QLabel*, 4> labelTitoloArea{};  // labelTitoloArea1 .. 4
  std::array<QLabel*, 3> labelBarra{};       // labelBarra1 .. 3
  QLabel* labelKds = nullptr;
  QLabel* labelIconaTemperatura = nullptr;
  QLabel* labelTemperatura = nullptr;
  QLabel* labelTitoloMessaggio = nullptr;
  QLabel* labelStartup = nullptr;
  QLabel* labelChiusuraFile = nullptr;
  QLabel* labelComunicazioneX2 = nullptr;

  // Model and ECU labels, placed and filled by the model layouts.
  std::array<QLabel*, 8> labelModello{};  // labelModello1 .. 8
  std::array<QLabel*, 61> labelEcu{};     // labelEcu01 .. 61
  QLabel* labelTc = nullptr;
  QLabel* labelDda = nullptr;
  QLabel* labelDqs = nullptr;
  QLabel* labelDyn = nullptr;
  std::array<QLabel*, 4> labelModo{};  // labelModo1 .. 4
  QLabel* labelLivello = nullptr;
  QLabel* labelLuceArancio = nullptr;
  QLabel* labelLuceGrigia = nullptr;
  QLabel* labelLuceVerde = nullptr;
  QLabel* labelTc20 = nullptr;
  QLabel* labelWc20 = nullptr;
  QLabel* labelInfoAGrigio = nullptr;
  QLabel* labelInfoBGrigio = nullptr;
  QLabel* labelInfoAVerde = nullptr;
  QLabel* labelInfoBVerde = nullptr;
  QLabel* labelInfoARosso = nullptr;
  QLabel* labelInfoBRosso = nullptr;
  QLabel* labelAqsBianco = nullptr;
  QLabel* labelAqsGrigio = nullptr;
  QLabel* labelAqsArancio = nullptr;
  QLabel* labelAqsRosso = nullptr;
  QLabel* labelAqsR = nullptr;
  QLabel* labelPitAprilia = nullptr;
  QLabel* labelPitV4Pronto = nullptr;
  QLabel* labelPitV4Attivo = nullptr;
  QLabel* labelPitV4Errore = nullptr;

  QFont carattere10;
  QFont carattere12;
  QFont carattere14;
  QFont carattere15;
  QFont carattere20;
  QFont carattere30;
  QPalette paletta1;
  QPalette paletta2;
  QPalette paletta3;
  QPixmap pixmapSfondo;
  int posMessaggioX = 0;
  int posMessaggioY = 0;

  std::array<QString, 4> ultimoValoreArea;  // ultimoValoreArea1 .. 4
  QString ultimoValoreCentrale;             // the last text of lcdCentrale
  std::int64_t ultimoAggiornamento = 0;
  unsigned contatoreCiclo = 0;
  unsigned velocita = 0;
  bool velocitaNuova = false;
  unsigned forzaGps = 0;
  bool gpsNuovo = false;
  int battito = 0;
  bool fasciaAttiva = false;
  bool ricercaBt = false;
  bool erroreBt = false;
  bool cuoreGrande = true;
  QString immagineCuore = QStringLiteral("cuoreTrasp.png");  // the picture labelCuore shows
  bool spiaBenzinaAccesa = false;
  QString titoloArea2;
  bool attesaAzzeramento = false;
  bool cavoConnesso = false;
  bool wifiAttiva = false;
  bool videoInRegistrazione = false;
  bool goproCollegata = false;
  bool goproInRegistrazione = false;
  int percentualeBatteriaGopro = -1;
  // The potentiometer-zeroing and copy notices share one window.
  NoticeWindow dialogoAvviso{this, "dialogoAvviso"};
  NoticeWindow dialogoCalibrazione{this, "dialogoCalibrazione"};
  bool istruzioniLaunchVisibili = false;
  std::unique_ptr<RaceControlDisplay> controlloGara;
  std::unique_ptr<RiderMessageBox> messaggi;
  std::unique_ptr<QuickSessionCopy> copia;
  std::array<int, 12> decimaliAnalogici{0, 0, 0, 0, 0, 0, 0, 0, 3, 3, 3, 3};

  // The boxes write into the model and ECU labels above; the model layout
  // places those labels for the current model.
  std::unique_ptr<EcuBoxes> ecu;
  std::unique_ptr<ModelLayout> layoutModelli;
  // The box labels as made, and the model code whose layout they carry (-1: none yet).
  std::unique_ptr<FreshBoxLabels> etichetteFresche;
  int layoutApplicato = -1;
};
