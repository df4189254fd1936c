#pragma once

#include <QMetaObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "controller/ClockMs.h"
#include "controller/RecordingState.h"

class ChannelTable;

// Starts and stops recordings. A start couples the controller to the data
// logger with the recording connections, hands over the circuit name and
// the current channel values and opens a session; while recording it keeps
// an estimate of the free space, stops when it runs out, and has the session
// file split every 5,000,000 bytes. A stop sends the packets still queued,
// breaks the connections and has the logger flush and close its files. A
// logger that cannot write stops the recording for the rest of the run.
// Recording stopped or refused for lack of storage, or by a logger fault,
// lights the race screen's memory lamp.
// The automatic criteria decide when; this part only does it. GUI thread
// only.
class RecordingControl {
 public:
  static constexpr std::uint32_t kByteSpezzatura = 5000000;
  static constexpr std::uint32_t kFinestraSpezzatura = 100000;
  static constexpr std::uint32_t kFineFinestraSpezzatura = 150000;

  struct Azioni {
    ClockMs adessoMs;
    // The data storage's free kilobytes, and what the video quota still holds.
    std::function<float()> kilobyteLiberi = [] { return 0.0f; };
    std::function<float()> kilobyteVideoLiberi = [] { return 0.0f; };
    // Makes the recording connections of controller, logger and race screen.
    std::function<std::vector<QMetaObject::Connection>()> collega = [] {
      return std::vector<QMetaObject::Connection>();
    };
    // The packet queue of the CAN merge: emptied at a start, sent at a stop.
    std::function<void()> svuotaCoda = [] {};
    std::function<void()> scaricaCoda = [] {};
    // The current circuit's name, "UNKNOWN" without one.
    std::function<QString()> nomeCircuito = [] { return QStringLiteral("UNKNOWN"); };
    // The controller's signals to the logger and the camera.
    std::function<void()> azzeraCache = [] {};
    std::function<void()> inizializzaDatalogger = [] {};
    std::function<void(int)> beat = [](int) {};
    std::function<void(const std::vector<int>&, const std::vector<int>&)> valoriIniziali =
        [](const std::vector<int>&, const std::vector<int>&) {};
    std::function<void(const QString&)> setTrack = [](const QString&) {};
    std::function<void()> startSession = [] {};
    std::function<void()> spezzaFile = [] {};
    std::function<void()> faiSync = [] {};
    std::function<void()> chiudiDatalogger = [] {};
    std::function<void(bool)> registrazioneGopro = [](bool) {};
    // The race screen's indicators.
    std::function<void(bool)> indicatoreRegistrazione = [](bool) {};
    std::function<void(bool)> spiaMemoria = [](bool) {};
    std::function<void(bool)> indicatoreChiusuraFile = [](bool) {};
    // The video recording that goes with the data recording: started as
    // the start's last step, stopped first by the stop.
    std::function<void()> rinominaVideo = [] {};
    std::function<void()> fermaVideo = [] {};
    // A logger that could not be coupled or closed: the shutdown does no
    // SD-card work after it. A logger that cannot write is not such a fault.
    std::function<void()> erroreLogger = [] {};
  };

  RecordingControl(const ChannelTable& tabella, Azioni azioni);

  RecordingState& stato() { return stato_; }
  const RecordingState& stato() const { return stato_; }
  bool isRegistrazioneAttiva() const { return stato_.attiva; }

  void avviaRegistrazione();
  // Stopping twice does nothing.
  void fermaRegistrazione();
  // The free bytes from the data-file index, and the video quota's.
  void calcolaSpazioLibero();
  std::int64_t byteVideoLiberi() const { return byteVideoLiberi_; }

  // The logger's feedback.
  void aggiornaByteLiberi(int byteUsati);
  // A data file could not be opened or written.
  void setErroreLogger();
  // The USB key's file could not be had or written: the recording goes on
  // in the internal file; only the data logger's alarm sentence tells.
  void setErroreChiavetta() { stato_.erroreChiavetta = true; }
  // Shutdown: the recording stops, and none starts again.
  void fermaPerSpegnimento();
  void confermaRegistrazione(bool conferma) { conferma_ = conferma; }
  void fineChiusuraFile();

  void connettiChiavetta();
  void sconnettiChiavetta();
  bool isChiavettaPresente() const { return chiavetta_; }
  QString getNomeVideo() const { return nomeVideo_; }
  void setNomeVideo(const QString& nome) { nomeVideo_ = nome; }
  void setBattito(int battito) { battito_ = battito; }
  std::uint32_t byteScritti() const { return byteScritti_; }

 private:
  // Out of space: no recording until the rider switches recording on again;
  // the memory lamp says so until a recording starts again.
  void spegniRegistrazioneAutomatica();
  void accendiSpiaMemoria();
  // No automatic start for the rest of the run, and the lamp on.
  void segnaErroreLogger();
  void scollega();

  const ChannelTable& tabella_;
  Azioni azioni_;
  RecordingState stato_;
  std::vector<QMetaObject::Connection> connessioni_;
  std::uint32_t byteScritti_ = 0;
  std::int64_t byteVideoLiberi_ = 0;
  bool spezzaturaFatta_ = false;
  bool primaFinestra_ = true;
  bool conferma_ = false;
  bool chiavetta_ = false;
  bool spiaMemoria_ = false;
  int battito_ = 0;
  QString nomeVideo_;
};
