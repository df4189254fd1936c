#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class ExternalProgram;

// The video process beside the dashboard: a recorder of the quality the
// settings choose (/usr/bin/record_low, record_medium, record_high) or the
// live viewer (/usr/bin/play, play_flip), driven by command lines on its
// standard input: "setfn" with the working file /media/sd1/VIDEO/video.mkv
// after every start of a recorder, "start", "stop" and "end". A recording
// starts with the data recording and, once the recorder has ended after its
// "stop", its file is renamed circuit_ddmmyyyy_hhmmss.mkv after the circuit
// and the time of its start.
//
// Nothing here waits: every wait of the recorder is driven by its process's
// end, and bounded (kAttesaMs, then a kill). One process at a time: a start
// asked for while the previous one is still ending, and the command lines
// written meanwhile, go to the next one as soon as the previous has gone. A
// stop never starts a process; the one after a recording's stop is the one
// asked for by then (none once told "end"), and a recorder ending its file
// is not killed. The name of the recording the working file holds is kept
// beside it, so that a working file left without its name (a recorder that
// died, a power cut) is named before the next recorder is started and no
// recording overwrites another. GUI thread only.
class VideoRecorder : public QObject {
  Q_OBJECT
 public:
  static constexpr int kAttesaMs = 30000;

  struct Azioni {
    // The race screen's video-recording indicator, and the controller's
    // videoAttivo signal to the data logger.
    std::function<void(bool)> indicatore = [](bool) {};
    std::function<void(bool)> videoAttivo = [](bool) {};
    // The current circuit's name, "UNKNOWN" without one.
    std::function<QString()> nomeCircuito = [] { return QStringLiteral("UNKNOWN"); };
    // What the video index says may still be recorded, in KB.
    std::function<float()> memoriaLiberaKb = [] { return 0.0f; };
    // The system clock in ms (the date and time of a recording's name
    // follow it as Date and Time do), and the ms of the day of the log.
    std::function<std::int64_t()> orologioMs;
    std::function<int()> msDelGiorno = [] { return 0; };
  };

  explicit VideoRecorder(Azioni azioni, QObject* parent = nullptr);
  ~VideoRecorder() override;

  // Starts or restarts the process the settings choose; a process still
  // running is told "end" and killed first (not one only starting, unless
  // it was told "end" or is another program). During a stop, the process
  // starts once the recorder has ended its file.
  void avviaProcessoVideo();
  // "start" (to the process the settings choose, started or replaced when
  // that is not the one running) or "stop" (only to a process that runs),
  // then the recorder's end is awaited.
  void comandoVideo(bool avvia);
  // "end" to a process that runs; a start asked for is dropped, and none
  // follows the stop under way.
  void chiudiProcessoVideo();
  // Kills the process and drops what was booked for it; not a recorder
  // ending its file after "stop".
  void killProcessoVideo();
  // Starts a video recording when there is room and video recording is on:
  // the indicator, videoAttivo(true), the name from now, "start".
  void rinominaVideo();
  // Stops it: the indicator off and videoAttivo(false) in every case; for a
  // recording, "stop", and once the recorder has ended the rename and a new
  // recorder waiting for the next recording. A recording started during the
  // last stop has recorded nothing yet: it is dropped.
  void fermaVideo();
  // On every sensor packet: a recorder found ended during a recording ends
  // it, its file named.
  void controllaProcesso();

  bool isVideoInRegistrazione() const { return videoInRegistrazione_; }
  // A stop is waiting for the recorder to end or for the rename.
  bool isFermoInCorso() const { return fermoInCorso_; }
  // poi once the stop in progress has ended (at once when none is), or
  // after limiteMs whatever happened: shutdown unmounts the card after it.
  void dopoFermo(std::function<void()> poi, int limiteMs);
  // The final name of the recording in progress, as a board path; empty
  // before the first.
  QString comandoRinomina() const { return destinazione_; }
  // The process's program as started, empty when none runs; whether it
  // runs (started, and no longer only starting).
  QString programma() const;
  bool isInEsecuzione() const;

  // Tests shorten the waits.
  void setAttesaMs(int ms) { attesaStop_.setInterval(ms); }

  // Bytes from KB, saturated to what 32 bits hold: negatives are 0.
  static std::uint32_t byteSaturati(float kilobyte);

 private:
  bool vivo() const;
  // The program the settings choose now, as a board path.
  static std::string programmaScelto();
  // The process runs, was not told to end, and is the one the settings choose.
  bool comeRichiesto() const;
  void avvia();
  // "end" to the process, nothing booked for the next.
  void diciEnd();
  void uccidi();
  // The name of the recording in progress beside the working file.
  void scriviNomeInAttesa();
  void scrivi(const QByteArray& riga);
  void finito(ExternalProgram* processo);
  void completaFermo();
  // The working file to the board path given; true when it has it.
  bool rinomina(const QString& destinazione);
  // A working file left by a recording that never got its name.
  void nominaAvanzo();

  Azioni azioni_;
  ExternalProgram* processo_ = nullptr;
  bool riavvioPrenotato_ = false;
  // Told "end" (the video menu, stand-by, shutdown): no process until one
  // is asked for.
  bool chiuso_ = false;
  std::vector<QByteArray> righePrenotate_;
  bool uccisione_ = false;
  bool videoInRegistrazione_ = false;
  bool fermoInCorso_ = false;
  QString destinazione_;
  QString destinazioneFermo_;
  QTimer attesaStop_;
  std::vector<std::function<void()>> dopoFermo_;
};
