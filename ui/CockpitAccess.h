#pragma once

#include <QString>
#include <cstdint>

// What the page controller, the pages and the race screen may ask of the
// controller object. They hold it through this interface and never include
// the controller itself; the controller implements every operation.
class CockpitAccess {
 public:
  // The page factory: builds the page of an id from 1 to 86 with the page
  // stack as its parent and appends it to the stack. Any other id, or an id
  // whose page is not built into this program, appends nothing.
  virtual void creaPagina(int id) = 0;

  // Start-up: in progress until the third finishing stage has run; the
  // circuits flag is set once the start-up thread has loaded the library.
  virtual bool isAvvioInCorso() const = 0;
  virtual bool getFlagGui() const = 0;
  // The two-second "start-up in progress" notice; returns when it closes.
  virtual void mostraAvvioInCorso() = 0;

  // The page controller books the deferred load of the lap-times page: the
  // controller loads it with the next sensor packet.
  virtual void setPaginaCorrenteGui(bool paginaCorrente) = 0;

  // Reloads the race screen's settings and background, re-applies the CAN
  // defaults of the model and pushes every setting to the board.
  virtual void aggiornaSfondo() = 0;

  virtual bool isModalitaStrada() const = 0;
  virtual bool isRegistrazioneAttiva() const = 0;
  virtual bool isChiusuraFileInCorso() const = 0;
  virtual void azzeraDistanzaPercorsa() = 0;
  virtual void azzeraEndurance() = 0;
  virtual int getValoreV4() const = 0;
  virtual bool getFlagZx10r() const = 0;
  virtual bool getFlagSms() const = 0;
  virtual void reinviaFrasiSbk() = 0;
  virtual bool isAutotraguardo() const = 0;
  virtual void setSplitInModifica(int split) = 0;
  virtual int getSplitInModifica() const = 0;
  // Today's data files: their number and a copy of their list.
  virtual std::int32_t getDatiMenuConfigura() = 0;
  virtual QString getElencoMenuConfigura() const = 0;
  virtual void prenotaAggiornamentoSoftware() = 0;
  virtual void avviaTimerFinestraKawa() = 0;
  virtual bool isPcRemotoConnesso() const = 0;

 protected:
  ~CockpitAccess() = default;
};
