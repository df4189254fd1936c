#pragma once

#include <QString>
#include <functional>
#include <map>
#include <vector>

#include "core/Time.h"
#include "ui/CockpitAccess.h"

class QStackedWidget;
class QWidget;

// The controller as pages see it, for tests: flags to set, calls recorded,
// and a page factory that builds what the test registered for each id.
class FakeCockpit : public CockpitAccess {
 public:
  using Builder = std::function<QWidget*(QStackedWidget* stack)>;

  explicit FakeCockpit(QStackedWidget* stack);

  // The page built for an id; ids without a builder build nothing.
  void registerPage(int id, Builder build);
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

  // The race screen's accessors: the answers of a controller without laps,
  // channels or peripherals.
  Time getTempoCronometro() const override { return Time(); }
  const Contatori& getContatori() const override { return *contatori; }
  const Track* getTrackCorrente() const override { return nullptr; }
  QString getTempoGiroCorrenteTesto() const override { return "-:--:--"; }
  QString getUltimoGiroTesto() const override { return "-:--.--"; }
  QString getBestLapTesto() const override { return "-:--.--"; }
  QString getIdealLapTesto() const override { return "-:--.--"; }
  QString getDeltaPrecedenteTesto() const override { return "--.--"; }
  QString getDeltaBestTesto() const override { return "--.--"; }
  QString getDeltaIdealTesto() const override { return "--.--"; }
  int getNumeroGiri() const override { return 0; }
  QString getTestoDisplay() const override { return "-:--.--"; }
  float getValoreCanale(int) const override { return 0; }
  float getValoreCanaleCan(int) const override { return 0; }
  int calcolaMarcia() const override { return -1; }
  bool isGoproConnessa() const override { return false; }
  bool isImapAutenticato() const override { return false; }
  void fermaRegistrazione() override {}
  void salvaParametriMoto() override {}
  void calibraZeroAnalogici() override {}
  void inviaFraseMoto() override {}
  void inviaRsvOut() override {}
  void sospendiBluetooth(bool) override {}
  bool inviaRichiestaBox(const QString&) override { return false; }
  const Contatori* contatori = nullptr;

  // The menu pages' requests: recorded; the erase is taken while eraseAccepted.
  bool inviaErase() override {
    ++eraseRequests;
    return eraseAccepted;
  }
  void attivaCalibrazioneAprilia() override { ++calibrazioniAprilia; }
  void creaElencoIndirizzi() override { ++elenchiIndirizzi; }
  void factoryReset() override {
    ++factoryResets;
    if (onFactoryReset) onFactoryReset();
  }
  void setModalitaFirmware(bool attiva) override { modalitaFirmware.push_back(attiva); }
  void inviaRitorniCarrello() override { ++ritorniCarrello; }
  bool eraseAccepted = true;
  std::function<void()> onFactoryReset;
  int eraseRequests = 0;
  int calibrazioniAprilia = 0;
  int elenchiIndirizzi = 0;
  int factoryResets = 0;
  std::vector<bool> modalitaFirmware;
  int ritorniCarrello = 0;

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

 private:
  QStackedWidget* stack_;
  std::map<int, Builder> builders_;
};
