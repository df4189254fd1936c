#pragma once

#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Contatori.h"
#include "core/Date.h"
#include "core/Time.h"
#include "gps/Track.h"
#include "gps/TrackLine.h"
#include "gps/TrackManager.h"
#include "ui/CockpitAccess.h"

class QStackedWidget;
class QWidget;

// The controller as pages see it, for tests: flags to set, calls recorded,
// and a page factory that builds what the test registered for each id.
class FakeCockpit final : public CockpitAccess {
 public:
  using Builder = std::function<QWidget*(QStackedWidget* stack)>;

  explicit FakeCockpit(QStackedWidget* stack);

  // The page built for an id; ids without a builder build nothing.
  void registerPage(int id, Builder build);
  // The id builds nothing from now on.
  void forgetPage(int id);
  bool hasPage(int id) const;

  void creaPagina(int id) override;
  bool isAvvioInCorso() const override { return avvioInCorso; }
  bool getFlagGui() const override { return flagGui; }
  void mostraAvvioInCorso() override { ++avvioInCorsoNotices; }
  void setPaginaCorrenteGui(bool paginaCorrente) override { paginaCorrenteGui.push_back(paginaCorrente); }
  void aggiornaSfondo() override { ++aggiornaSfondoCalls; }

  bool isModalitaStrada() const override { return modalitaStrada; }
  bool isRegistrazioneAttiva() const override { return registrazioneAttiva; }
  bool isChiusuraFileInCorso() const override { return chiusuraFileInCorso; }
  void azzeraDistanzaPercorsa() override { ++azzeraDistanzaCalls; }
  void azzeraEndurance() override { ++azzeraEnduranceCalls; }
  int getValoreV4() const override { return valoreV4; }
  bool getFlagZx10r() const override { return flagZx10r; }
  bool getFlagSms() const override { return flagSms; }
  void reinviaFrasiSbk() override { ++reinviaFrasiSbkCalls; }
  bool isAutotraguardo() const override { return autotraguardo; }
  void setSplitInModifica(int split) override { splitInModifica = split; }
  int getSplitInModifica() const override { return splitInModifica; }
  std::int32_t getDatiMenuConfigura() override { return datiMenuConfigura; }
  QString getElencoMenuConfigura() const override { return elencoMenuConfigura; }
  void prenotaAggiornamentoSoftware() override { ++aggiornamentoSoftwareBookings; }
  void avviaTimerFinestraKawa() override { ++finestraKawaTimers; }
  bool isPcRemotoConnesso() const override { return false; }

  // The menu pages' requests: recorded; the erase is taken while eraseAccepted.
  bool inviaErase() override {
    ++eraseRequests;
    return eraseAccepted;
  }
  void attivaCalibrazioneAprilia() override { ++calibrazioniAprilia; }
  void creaElencoIndirizzi() override { ++elenchiIndirizzi; }
  // Counted; answers factoryResetWritten, which onFactoryReset may set.
  bool factoryReset() override {
    ++factoryResets;
    if (onFactoryReset) onFactoryReset();
    return factoryResetWritten;
  }
  void setModalitaFirmware(bool attiva) override { modalitaFirmware.push_back(attiva); }
  void inviaRitorniCarrello() override { ++ritorniCarrello; }
  void testComunicazioniX2() override { ++testComunicazioniX2Calls; }
  // The USB-key pages: serial line 2 as the test sets it, key speed recorded.
  void setTastiVeloci(bool veloci) override { tastiVeloci.push_back(veloci); }
  bool isSeriale2Aperta() const override { return seriale2Aperta; }
  int getFdSeriale2() const override { return fdSeriale2; }
  std::vector<bool> tastiVeloci;
  bool seriale2Aperta = false;
  int fdSeriale2 = -1;

  // The CAN and live pages' requests: recorded, or answering what is set.
  void setCanaleCanInModifica(int canale) override { canaleCanInModifica = canale; }
  int getCanaleCanInModifica() const override { return canaleCanInModifica; }
  void forzaRiavvioCan() override {
    ++riavviiCanForzati;
    if (onForzaRiavvioCan) onForzaRiavvioCan();
  }
  void azzeraValoriCanali() override { ++azzeramentiValoriCanali; }
  Time getTempoMeccanico() const override { return tempoMeccanico; }
  // The Bluetooth pages' requests: recorded; the strap client is the test's.
  void abilitaBluetooth(bool abilita) override { abilitaBluetoothCalls.push_back(abilita); }
  StrapClientAccess* getFascia() const override { return fascia; }
  void abilitaGopro(bool abilita) override { abilitaGoproCalls.push_back(abilita); }
  void emettiResetPairing() override { ++resetPairingCalls; }
  void emettiRicercaGopro() override { ++ricercaGoproCalls; }
  std::vector<bool> abilitaBluetoothCalls;
  StrapClientAccess* fascia = nullptr;
  std::vector<bool> abilitaGoproCalls;
  int resetPairingCalls = 0;
  int ricercaGoproCalls = 0;

  // The setup pages: raw channels by index (0 when not set), the analog
  // input handed between the calibration pages, the calls recorded.
  int getValoreIntero(unsigned canale) const override;
  void setValoreAutocalibrazione(int indice) override { valoreAutocalibrazione = indice; }
  int getValoreAutocalibrazione() const override { return valoreAutocalibrazione; }
  // Counted, and among the video calls for the video pages' tests.
  void calcolaSpazioLibero() override {
    ++calcoliSpazioLibero;
    video.push_back("spazio");
  }
  std::map<unsigned, int> valoriInteri;
  int valoreAutocalibrazione = 0;
  int calcoliSpazioLibero = 0;

  // The video pages' requests, in order: "avvia", "start", "stop", "chiudi",
  // "kill", "spazio".
  void avviaProcessoVideo() override { video.push_back("avvia"); }
  void comandoVideo(bool avvia) override { video.push_back(avvia ? "start" : "stop"); }
  void chiudiProcessoVideo() override { video.push_back("chiudi"); }
  void killProcessoVideo() override { video.push_back("kill"); }
  QString getNomeVideo() const override { return nomeVideo; }
  std::vector<std::string> video;
  QString nomeVideo;
  int canaleCanInModifica = 0;
  int riavviiCanForzati = 0;
  std::function<void()> onForzaRiavvioCan;
  int azzeramentiValoriCanali = 0;
  Time tempoMeccanico;

  bool eraseAccepted = true;
  std::function<void()> onFactoryReset;
  bool factoryResetWritten = true;
  int eraseRequests = 0;
  int calibrazioniAprilia = 0;
  int elenchiIndirizzi = 0;
  int factoryResets = 0;
  std::vector<bool> modalitaFirmware;
  int ritorniCarrello = 0;
  int testComunicazioniX2Calls = 0;

  // Flags and values the pages read; start-up over by default.
  bool avvioInCorso = false;
  bool flagGui = true;
  bool modalitaStrada = false;
  bool registrazioneAttiva = false;
  bool chiusuraFileInCorso = false;
  int valoreV4 = 0;
  bool flagZx10r = false;
  bool flagSms = false;
  bool autotraguardo = false;
  int splitInModifica = 0;
  std::int32_t datiMenuConfigura = 0;
  QString elencoMenuConfigura;

  // What was asked.
  std::vector<int> built;
  int avvioInCorsoNotices = 0;
  std::vector<bool> paginaCorrenteGui;
  int aggiornaSfondoCalls = 0;
  int azzeraDistanzaCalls = 0;
  int azzeraEnduranceCalls = 0;
  int reinviaFrasiSbkCalls = 0;
  int aggiornamentoSoftwareBookings = 0;
  int finestraKawaTimers = 0;

  // race screen: values its refresh reads (channels by index, 0 when not
  // set), lap texts as the controller gives them with no lap yet, and the
  // actions it asks for.
  Time getTempoCronometro() const override { return tempoCronometro; }
  const Contatori& getContatori() const override { return contatori; }
  const Track* getTrackCorrente() const override { return trackCorrente; }
  QString getTempoGiroCorrenteTesto() const override { return tempoGiroCorrente; }
  QString getUltimoGiroTesto() const override { return ultimoGiro; }
  QString getBestLapTesto() const override { return bestLap; }
  QString getIdealLapTesto() const override { return idealLap; }
  QString getDeltaPrecedenteTesto() const override { return deltaPrecedente; }
  QString getDeltaBestTesto() const override { return deltaBest; }
  QString getDeltaIdealTesto() const override { return deltaIdeal; }
  int getNumeroGiri() const override { return numeroGiri; }
  QString getTestoDisplay() const override { return testoDisplay; }
  float getValoreCanale(int indice) const override;
  float getValoreCanaleCan(int k) const override;
  int calcolaMarcia() const override { return marcia; }
  bool isGoproConnessa() const override { return goproConnessa; }
  bool isImapAutenticato() const override { return imapAutenticato; }
  void fermaRegistrazione() override;
  void salvaParametriMoto() override { ++salvaParametriMotoCalls; }
  void calibraZeroAnalogici() override { ++calibraZeroCalls; }
  void inviaFraseMoto() override { ++inviaFraseMotoCalls; }
  void inviaRsvOut() override { ++inviaRsvOutCalls; }
  void sospendiBluetooth(bool sospendi) override { sospendiBluetoothCalls.push_back(sospendi); }
  bool inviaRichiestaBox(const QString& testo) override;
  QString testoPosizione() const override { return posizione; }
  void inviaFlag(bool acceso) override { flagInviati.push_back(acceso); }
  void setDownloadInCorso(bool inCorso) override { downloadInCorso.push_back(inCorso); }
  void inviaCredenziali() override { ++inviaCredenzialiCalls; }
  void inviaPrefisso() override { ++inviaPrefissoCalls; }

  Time tempoCronometro;
  Contatori contatori;
  const Track* trackCorrente = nullptr;
  QString tempoGiroCorrente = "-:--:--";
  QString ultimoGiro = "-:--.--";
  QString bestLap = "-:--.--";
  QString idealLap = "-:--.--";
  QString deltaPrecedente = "--.--";
  QString deltaBest = "--.--";
  QString deltaIdeal = "--.--";
  int numeroGiri = 0;
  QString testoDisplay;
  std::map<int, float> valoriCanale;
  std::map<int, float> valoriCanaleCan;
  int marcia = -1;
  bool goproConnessa = false;
  bool imapAutenticato = false;
  // Whether the mail sender takes the box request.
  bool mailAccettata = false;
  QString posizione = "Position: NO GPS FIX";

  // The mail pages: the WiFi state as set, the controller's clients' calls.
  bool isWifiConnesso() const override { return wifiConnesso; }
  void ricaricaCredenzialiMail() override { mailCalls.push_back("ricaricaCredenzialiMail"); }
  void abilitaImap(bool on) override { mailCalls.push_back(on ? "abilitaImap(1)" : "abilitaImap(0)"); }
  bool wifiConnesso = false;
  std::vector<std::string> mailCalls;
  // The WiFi pages' requests, in order: "config PATH", "hotspot(1)",
  // "hotspot(0)", "broadcast(1)", "broadcast(0)"; the hotspot's answer.
  int scriviConfigurazioneWifi(const char* path) override {
    wifiCalls.push_back(std::string("config ") + path);
    return 1;
  }
  bool abilitaHotspot(bool on) override {
    wifiCalls.push_back(on ? "hotspot(1)" : "hotspot(0)");
    return hotspotAccettato;
  }
  void abilitaTrasmissioneBroadcast(bool attiva) override {
    wifiCalls.push_back(attiva ? "broadcast(1)" : "broadcast(0)");
  }
  std::vector<std::string> wifiCalls;
  bool hotspotAccettato = true;

  int fermaRegistrazioneCalls = 0;
  int salvaParametriMotoCalls = 0;
  int calibraZeroCalls = 0;
  int inviaFraseMotoCalls = 0;
  int inviaRsvOutCalls = 0;
  std::vector<bool> sospendiBluetoothCalls;
  std::vector<QString> richiesteBox;
  std::vector<bool> flagInviati;
  std::vector<bool> downloadInCorso;
  int inviaCredenzialiCalls = 0;
  int inviaPrefissoCalls = 0;

  // Motorcycle models: the calls of the ECU boxes and model pages, by name
  // (the Aprilia calibration is counted with the menu pages' requests).
  void inviaModoPanigaleA() override { modelCalls.push_back("inviaModoPanigaleA"); }
  void inviaModoPanigaleB() override { modelCalls.push_back("inviaModoPanigaleB"); }
  bool getFlagHp4() const override { return flagHp4; }
  void azzeraSospensioniHp4() override { modelCalls.push_back("azzeraSospensioniHp4"); }
  void setFlagBmw() override { modelCalls.push_back("setFlagBmw"); }
  void inviaRsvUp() override { modelCalls.push_back("inviaRsvUp"); }
  void inviaRsvPit() override { modelCalls.push_back("inviaRsvPit"); }
  void inviaRsvAbs() override { modelCalls.push_back("inviaRsvAbs"); }
  void inviaRsvQs() override { modelCalls.push_back("inviaRsvQs"); }
  void inviaRsvSpeed() override { modelCalls.push_back("inviaRsvSpeed"); }
  void inviaRsvDn() override { modelCalls.push_back("inviaRsvDn"); }
  int getValoreSospV4() const override { return valoreSospV4; }
  void setValoreSospV4(int valore) override { valoreSospV4 = valore; }
  // The superbike team display: the page moves recorded (and run by the
  // test's hook), the flag's values in order, the latch as the test sets it.
  void mostraPaginaSbk(bool gara) override {
    modelCalls.push_back(gara ? "mostraPaginaSbk(true)" : "mostraPaginaSbk(false)");
    if (onMostraPaginaSbk) onMostraPaginaSbk(gara);
  }
  void setFlagSbk(bool flag) override { flagSbk.push_back(flag); }
  bool getValoreSbk() const override { return valoreSbk; }
  void setValoreSbk(bool valore) override { valoreSbk = valore; }
  void aggiornaTipoMotoI2C() override { modelCalls.push_back("aggiornaTipoMotoI2C"); }
  std::function<void(bool)> onMostraPaginaSbk;
  std::vector<bool> flagSbk;
  bool valoreSbk = false;
  std::array<std::uint32_t, 8> getErroriDucati() const override { return erroriDucati; }
  QString getTestoDucati() const override { return testoDucati; }
  std::array<std::uint32_t, 15> getRecordPanigale() const override { return recordPanigale; }
  std::array<std::uint32_t, 8> getErroriMv() const override { return erroriMv; }
  DiagnosiGsxr getDiagnosiGsxr() const override { return diagnosiGsxr; }
  void caricaFileKds() override {
    modelCalls.push_back("caricaFileKds");
    if (onCaricaFileKds) onCaricaFileKds();
  }
  void leggiNomeKds() override {
    modelCalls.push_back("leggiNomeKds");
    if (onLeggiNomeKds) onLeggiNomeKds();
  }
  std::vector<SettaggioKDS> copiaDatiKds() const override { return tabellaKds; }

  bool flagHp4 = false;
  int valoreSospV4 = 0;
  std::vector<SettaggioKDS> tabellaKds;
  QString testoDucati = "Diagnosi Ducati ";
  std::array<std::uint32_t, 8> erroriDucati{};
  std::array<std::uint32_t, 15> recordPanigale{};
  std::array<std::uint32_t, 8> erroriMv{};
  DiagnosiGsxr diagnosiGsxr{};
  // The corner-by-corner setting's file operations, run after being recorded.
  std::function<void()> onCaricaFileKds;
  std::function<void()> onLeggiNomeKds;
  std::vector<std::string> modelCalls;

  // The lap-time and circuit pages: a library of the fake's own (none while
  // libreriaCaricata is false), the circuit in use as a copy it owns, the
  // GPS line and date the test sets, and what the pages asked.
  TrackManager* getTrackManager() const override { return libreriaCaricata ? libreria.get() : nullptr; }
  bool getRegistraMappa() const override { return registraMappa; }
  void setRegistraMappa(bool caricato) override { registraMappa = caricato; }
  void setTrackCorrente(const Track& circuito) override;
  void scaricaCircuito() override;
  void setAutotraguardo(bool attivo) override { autotraguardo = attivo; }
  void aggiornaNumeroGiriCircuito() override { ++numeroGiriAggiornato; }
  void emettiNumeroIntertempi() override { ++numeroIntertempiEmesso; }
  void setTrackName(const QString& nome) override { nomiCircuito.push_back(nome); }
  TrackLine getLineaPosizioneAttuale() const override { return lineaPosizione; }
  bool getFlagPredictive() const override { return flagPredictive; }
  Date getValorePredictive() const override { return valorePredictive; }

  std::unique_ptr<TrackManager> libreria = std::make_unique<TrackManager>();
  bool libreriaCaricata = true;
  std::unique_ptr<Track> circuito;
  bool registraMappa = false;
  int numeroGiriAggiornato = 0;
  int numeroIntertempiEmesso = 0;
  int circuitiScaricati = 0;
  std::vector<QString> nomiCircuito;
  TrackLine lineaPosizione;
  bool flagPredictive = false;
  Date valorePredictive;

 private:
  QStackedWidget* stack_;
  std::map<int, Builder> builders_;
};
