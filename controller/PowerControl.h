#pragma once

#include <functional>

class Contatori;
class DataLogger;
class I2C;
class OpenCloseJournal;
class TrackManager;

// Shutdown and stand-by, on the board's requests. Shutdown saves what must
// survive, marks the clean end in the journal, releases the SD card, stops
// the board link and powers off. Stand-by saves the same, shows the black
// page and keeps running; leaving it brings the race screen back and
// resends the board's settings. The session file is closed first, and
// power goes off only once the logger has said its file is closed (or
// after kAttesaChiusuraMs). GUI thread only.
class PowerControl {
 public:
  static constexpr int kAttesaChiusuraMs = 2000;
  static constexpr int kVerificaCanDopoRipresaMs = 1000;

  // What the other parts of the controller do for these two sequences.
  struct Azioni {
    std::function<void(int id)> mostraPagina;
    std::function<bool()> avvioInCorso;
    std::function<void()> fermaRegistrazione;
    std::function<void(bool accesa)> spiaMemoria;
    // After a resume: the CAN check starts afresh, the shift-light
    // sentences are sent again.
    std::function<void()> ripresa;
    // The CAN check, that many ms after a resume.
    std::function<void(int ms)> verificaCanDopo;
    // The Bluetooth clients' supervision suspended or not; the camera
    // connection off, or back as the setting has it.
    std::function<void(bool sospendi)> sospendiBluetooth = [](bool) {};
    std::function<void()> spegniCamera = [] {};
    std::function<void()> riprendiCamera = [] {};
    // The video process: told to end as shutdown and stand-by begin,
    // started again on resume. dopoVideo runs its function once the
    // recording's video has been stopped and named (at once when none was
    // being stopped): shutdown releases the SD card only after it.
    std::function<void()> chiudiProcessoVideo = [] {};
    std::function<void()> avviaProcessoVideo = [] {};
    std::function<void(std::function<void()>)> dopoVideo = [](std::function<void()> poi) { poi(); };
    // Shutdown has begun: no recording may start while it lets events
    // through.
    std::function<void()> spegnimentoIniziato = [] {};
    // The data logger's copy of the sessions the USB key lacks (memory
    // type 3), once the recording is closed.
    std::function<void()> copiaSessioniSuChiavetta = [] {};
    // The ECU states that must not outlive a stand-by or the run: the Aprilia
    // calibration running, the Motec traction level waiting to be kept.
    std::function<void()> azzeraCalibrazioneAprilia = [] {};
    std::function<void()> annullaDtcMotec = [] {};
  };

  // libreria: the controller's member, filled by the start-up thread.
  PowerControl(Contatori* contatori, TrackManager* const* libreria, I2C* link, DataLogger* logger,
               const OpenCloseJournal& journal, Azioni azioni);

  // Ends with the power-off: on the board the process ends; in simulation
  // the simulated power-off has ended the event loop. Everything is saved
  // before the wait for the video; a request while it waits (or while the
  // data logger copies its sessions) is ignored: it runs once.
  void shutdown();
  void sospendi(bool sospendi);

  bool isStandby() const { return standby_; }
  bool getFlagZx10r() const { return zx10r_; }
  void setFlagZx10r(bool flag) { zx10r_ = flag; }
  bool isErroreLogger() const { return erroreLogger_; }
  // A recording that could not start or stop: no more SD-card work at the end.
  void setErroreLogger() { erroreLogger_ = true; }
  int riprese() const { return riprese_; }

 private:
  // After the video's stop: the journal's mark, the SD card, the board
  // link and the power.
  void completaShutdown();
  void entraInStandby();
  void esciDaStandby();
  // Asks the logger to close its files and waits for its confirmation.
  void chiudiRegistrazione();
  // The SD backup of the library when it holds exactly the factory count;
  // answers false when the save threw.
  bool salvaBackup(const char* messaggioErrore);
  // The circuit library, or nullptr while start-up still runs or none is loaded.
  TrackManager* libreriaCaricata() const;

  Contatori* contatori_;
  TrackManager* const* libreria_;
  I2C* link_;
  DataLogger* logger_;
  const OpenCloseJournal& journal_;
  Azioni azioni_;
  bool standby_ = false;
  bool spegnimento_ = false;
  bool sdRilasciata_ = false;
  bool erroreLogger_ = false;
  bool zx10r_ = false;
  int riprese_ = 0;
};
