#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "vehicle/DiagnosiGsxr.h"
#include "vehicle/SettaggioKDS.h"

// Types of the race screen's accessors (the block at the end).
class Contatori;
class StrapClientAccess;
class Time;
class Track;
// Types of the lap-time and circuit pages' accessors.
class Date;
class TrackLine;
class TrackManager;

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

  // race screen: what its refresh pulls, its layout reads and its keys ask.
  // The running-lap clock's time (0 when not running, at most 9 minutes).
  virtual Time getTempoCronometro() const = 0;
  virtual const Contatori& getContatori() const = 0;
  // The circuit in use; null before one is loaded and after it is dropped.
  virtual const Track* getTrackCorrente() const = 0;
  // Lap texts: the running lap "-:--:--" before the first crossing; last,
  // best and ideal "-:--.--" when there is none; gaps "--.--" when not
  // available, "-----" beyond 59.99 s, "-" when ahead.
  virtual QString getTempoGiroCorrenteTesto() const = 0;
  virtual QString getUltimoGiroTesto() const = 0;
  virtual QString getBestLapTesto() const = 0;
  virtual QString getIdealLapTesto() const = 0;
  virtual QString getDeltaPrecedenteTesto() const = 0;
  virtual QString getDeltaBestTesto() const = 0;
  virtual QString getDeltaIdealTesto() const = 0;
  virtual int getNumeroGiri() const = 0;
  // The text prepared for the predictive display item.
  virtual QString getTestoDisplay() const = 0;
  // Engineering value of logical channel 0..23 (0 for any other index).
  virtual float getValoreCanale(int indice) const = 0;
  // Engineering value of user CAN channel 0..127 (0 above 127).
  virtual float getValoreCanaleCan(int k) const = 0;
  // The gear, -1 when none can be determined.
  virtual int calcolaMarcia() const = 0;
  virtual bool isGoproConnessa() const = 0;
  virtual bool isImapAutenticato() const = 0;
  virtual void fermaRegistrazione() = 0;
  virtual void salvaParametriMoto() = 0;
  virtual void calibraZeroAnalogici() = 0;
  virtual void inviaFraseMoto() = 0;
  virtual void inviaRsvOut() = 0;
  virtual void sospendiBluetooth(bool sospendi) = 0;
  // Mails the rider's box request to the configured mail account's own
  // address (its user name, "@" and the account's domain); true only when
  // the mail sender accepted it for sending.
  virtual bool inviaRichiestaBox(const QString& testo) = 0;
  // The position line of the replies to rider messages: "Position: NO GPS
  // FIX" before the first fix, else a link to the last position on the maps
  // service.
  virtual QString testoPosizione() const = 0;
  // Race control: the board's flag lamp on or off ("$FLAG_ON" / "$FLAG_OFF"
  // on serial line 2, while the line is open and not muted).
  virtual void inviaFlag(bool acceso) = 0;
  // The quick session copy runs (true) or has ended: the data-exchange
  // server is told.
  virtual void setDownloadInCorso(bool inCorso) = 0;
  // After new acquisition settings: the lap-service credentials and the
  // file-name prefix announced again to the links that use them.
  virtual void inviaCredenziali() = 0;
  virtual void inviaPrefisso() = 0;

  // Mail pages: the WiFi connection the mail works over, and the controller's
  // mail clients taking the stored account again and reading on or off.
  virtual bool isWifiConnesso() const = 0;
  virtual void ricaricaCredenzialiMail() = 0;
  virtual void abilitaImap(bool on) = 0;

  // WiFi pages: connman's service file rewritten at the path (board text)
  // from the stored network name and passphrase (1 when written, 0 when
  // not: a text a line break could split, or a file that cannot be
  // written); the access point switched on (false when it could not be:
  // its name or passphrase would be refused) or off; the announcement on
  // or off.
  virtual int scriviConfigurazioneWifi(const char* path) = 0;
  virtual bool abilitaHotspot(bool on) = 0;
  virtual void abilitaTrasmissioneBroadcast(bool attiva) = 0;

  // menu pages: what the main, options, configuration and inputs menus ask.
  // "$ERASE," to the board on serial line 2; true only when the line took
  // it (open, no firmware upload running, written whole).
  virtual bool inviaErase() = 0;
  // The Aprilia calibration: the flag, the race screen's notice and the
  // board command.
  virtual void attivaCalibrazioneAprilia() = 0;
  // The CAN manager rebuilds its channel lists from the CAN settings.
  virtual void creaElencoIndirizzi() = 0;
  // Every settings file but the vehicle's back to its defaults, counters,
  // data files, videos and pairings gone, the factory circuits in place;
  // false when a file the reset writes was not written.
  virtual bool factoryReset() = 0;
  // While on, nothing but the firmware upload is written to serial line 2.
  virtual void setModalitaFirmware(bool attiva) = 0;
  // Fifteen carriage returns on serial line 2 before a software update.
  virtual void inviaRitorniCarrello() = 0;
  // The race screen's race-direction flag and message cleared (the options
  // page's save).
  virtual void testComunicazioniX2() = 0;

  // USB-key pages: the board firmware upload drives serial line 2 itself
  // and wants the fast short press of both keys while it runs.
  virtual void setTastiVeloci(bool veloci) = 0;
  virtual bool isSeriale2Aperta() const = 0;
  virtual int getFdSeriale2() const = 0;

  // Motorcycle models: what the ECU boxes and the model pages ask of the
  // controller. The Panigale ride-mode group to the board (A: Panigale, B:
  // V4 and V2).
  virtual void inviaModoPanigaleA() = 0;
  virtual void inviaModoPanigaleB() = 0;
  // BMW HP4: the suspension flag the ECU raised, and its reset.
  virtual bool getFlagHp4() const = 0;
  virtual void azzeraSospensioniHp4() = 0;
  // The BMW parameter sentence, sent once serial line 2 takes it.
  virtual void setFlagBmw() = 0;
  // The keys of the RSV4 page (the seventh, inviaRsvOut, is above).
  virtual void inviaRsvUp() = 0;
  virtual void inviaRsvPit() = 0;
  virtual void inviaRsvAbs() = 0;
  virtual void inviaRsvQs() = 0;
  virtual void inviaRsvSpeed() = 0;
  virtual void inviaRsvDn() = 0;
  virtual int getValoreSospV4() const = 0;
  virtual void setValoreSospV4(int valore) = 0;
  // The superbike team display: the race page (60) with its speed check
  // disarmed (true) or the pit page (61); the superbike flag the race page
  // raises when it arms its check; the STOP latch (clear at start and on
  // leaving a stand-by). The board link takes the model code again.
  virtual void mostraPaginaSbk(bool gara) = 0;
  virtual void setFlagSbk(bool flag) = 0;
  virtual bool getValoreSbk() const = 0;
  virtual void setValoreSbk(bool valore) = 0;
  virtual void aggiornaTipoMotoI2C() = 0;
  // What the ECU last reported for the diagnosis pages: the Ducati error
  // words and text, the Panigale record, the MV Agusta error words.
  virtual std::array<std::uint32_t, 8> getErroriDucati() const = 0;
  virtual QString getTestoDucati() const = 0;
  virtual std::array<std::uint32_t, 15> getRecordPanigale() const = 0;
  virtual std::array<std::uint32_t, 8> getErroriMv() const = 0;
  // The GSX-R's diagnosis words as last changed.
  virtual DiagnosiGsxr getDiagnosiGsxr() const = 0;
  // The corner-by-corner setting: its table again from the device's file
  // (a refused file leaves it empty), the name of the file's name line into
  // the vehicle settings, and a copy of the table.
  virtual void caricaFileKds() = 0;
  virtual void leggiNomeKds() = 0;
  virtual std::vector<SettaggioKDS> copiaDatiKds() const = 0;

  // CAN and live pages.
  // The CAN channel (0..135) the CAN options page is to edit, as the CAN
  // channel page stored it; not checked.
  virtual void setCanaleCanInModifica(int canale) = 0;
  virtual int getCanaleCanInModifica() const = 0;
  // The CAN manager restarts both buses with the bitrates now stored.
  virtual void forzaRiavvioCan() = 0;
  // The CAN values and the raw and CAN-derived channels back to 0, before a
  // new CAN configuration takes effect.
  virtual void azzeraValoriCanali() = 0;
  // The box pages' clock in UTC: the latest GPS fix's time, or the clock's
  // time of day when no fix arrived in the last 2 s.
  virtual Time getTempoMeccanico() const = 0;

  // Lap-time and circuit pages.
  // The circuit library: one object for the whole run (an import replaces
  // its contents), null until the start-up thread has loaded it. Pages ask
  // for it each time and keep no pointer of their own.
  virtual TrackManager* getTrackManager() const = 0;
  // The circuit-loaded flag: set while the current circuit is a library
  // circuit chosen on the circuit list or found near the position; laps
  // are stored only then, and clearing it lets the next fix look for one.
  virtual bool getRegistraMappa() const = 0;
  virtual void setRegistraMappa(bool caricato) = 0;
  // The current circuit becomes a copy of this one (a page changed it, or a
  // circuit was chosen); nothing else changes.
  virtual void setTrackCorrente(const Track& circuito) = 0;
  // No current circuit: the race screen shows "circuito non trovato" and
  // the circuit-loaded flag is cleared.
  virtual void scaricaCircuito() = 0;
  // The automatic finish line on (the race screen says so) or off (the
  // race screen shows the current circuit's name).
  virtual void setAutotraguardo(bool attivo) = 0;
  // The controller's count of the current circuit's stored laps, from the library.
  virtual void aggiornaNumeroGiriCircuito() = 0;
  // The number of the current circuit's split lines, to the lap service.
  virtual void emettiNumeroIntertempi() = 0;
  // The circuit name on the race screen.
  virtual void setTrackName(const QString& nome) = 0;
  // The latest fix's position with the heading from the fix before, while
  // both were valid and faster than 5 knots; else a zero position.
  virtual TrackLine getLineaPosizioneAttuale() const = 0;
  // Whether a valid fix has given a date since the start, and that date.
  virtual bool getFlagPredictive() const = 0;
  virtual Date getValorePredictive() const = 0;
  // Bluetooth pages: the strap connection on or off (its race-screen icon
  // in every case), the strap client itself (null before it exists), the
  // camera connection on or off, forgetting the camera, searching a new one.
  virtual void abilitaBluetooth(bool abilita) = 0;
  virtual StrapClientAccess* getFascia() const = 0;
  virtual void abilitaGopro(bool abilita) = 0;
  virtual void emettiResetPairing() = 0;
  virtual void emettiRicercaGopro() = 0;

  // Setup pages. The raw value of channel 0..31 (0 for any other): analog
  // inputs 1..8 on 0..1023, the oil level 12, the fuel level 13.
  virtual int getValoreIntero(unsigned canale) const = 0;
  // The analog input (0..7) the auto-calibration page hands to the
  // potentiometer page; not checked.
  virtual void setValoreAutocalibrazione(int indice) = 0;
  virtual int getValoreAutocalibrazione() const = 0;
  // The free space of the session and video stores computed again, and the
  // memory-full flag with it.
  virtual void calcolaSpazioLibero() = 0;

  // Video pages. The video process: started (or restarted) as the video
  // settings now say; "start" to it (started first when none runs) or
  // "stop"; "end" to it; killed. None of them waits.
  virtual void avviaProcessoVideo() = 0;
  virtual void comandoVideo(bool avvia) = 0;
  virtual void chiudiProcessoVideo() = 0;
  virtual void killProcessoVideo() = 0;
  // The recorded file the player is to play.
  virtual QString getNomeVideo() const = 0;

 protected:
  ~CockpitAccess() = default;
};
