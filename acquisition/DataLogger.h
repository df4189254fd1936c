#pragma once

#include <QMutex>
#include <QObject>
#include <QString>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "acquisition/FileSessione.h"
#include "acquisition/ImpostazioniRegistrazione.h"
#include "acquisition/TabellaValoriCanali.h"
#include "can/DatiTempoT.h"
#include "core/Date.h"
#include "core/GPS_RMC.h"
#include "core/SensorDataPacket.h"
#include "core/Time.h"

class QTimer;

// Records a session into its data file: the header, then for every
// millisecond of each sensor packet the channel table brought up to date
// from the board samples and the CAN records of that millisecond, written as
// sample lines at 500, 200, 100 and 10 lines a second; GPS fixes and free
// texts in between; split parts on request. Lives in a thread of its own and
// is driven only by queued calls. Every line reaches the operating system
// when it is written, so a crash of the program loses nothing it was given;
// the system's buffers go to storage every 2 s, which bounds what a cut of
// the power loses. A full store gets whole lines only, and a session whose
// header it cannot take leaves no file and uses up no session number.
//
// The data logger also writes each session to the USB key, or to the key
// alone, as the memory type asks (tipoMemoria, taken once for the whole
// recording: 0 and 3 the internal file only, 2 the key only, any other the
// two): it mounts the key as a recording starts, leaves the current
// settings on it for every new data file, mirrors every line into one key
// file per data file (never split), and unmounts the key when the recording
// ends. A key that fails (full, pulled out, not there) is reported once a
// recording and never holds up the internal file.
class DataLogger : public QObject {
  Q_OBJECT
 public:
  static constexpr int PERIODO_SYNC_MS = 2000;
  // The farthest a CAN record may lie from its packet's time and be used.
  static constexpr std::int32_t DISTANZA_MASSIMA_CAN_MS = 10000;

  // Built in the controller's thread, before it moves the logger.
  DataLogger();
  ~DataLogger() override;

  // The channel values as the last packet left them.
  const TabellaValoriCanali& tabella() const { return valori_; }
  // The file being written, empty when none is open.
  std::string fileAperto() const;
  // The USB key's file being written, empty when none is open.
  std::string fileChiavettaAperto() const;
  // CAN records received and not yet applied.
  std::size_t recordCanInAttesa() const { return pacchettiCan_.size(); }

 signals:
  // The length of each sample line, without its line feed, as it is built.
  void bytesScritti(int numeroBytes);
  // The data file could not be opened or written: the recording is not
  // reaching storage.
  void erroreScrittura();
  // The USB key's file could not be had or written, or the key went away:
  // once a recording. The internal file goes on.
  void erroreChiavetta();
  // true when a session header is written to an open file; false when it
  // is not, and at the end of the recording.
  void confermaRegistrazione(bool conferma);
  void fineChiusuraFile();

 public slots:
  void inizializzaDatalogger();
  void setTrack(std::string name = "UNKNOWN");
  void setTrack(QString nome);
  void startSession();
  void logRMC(GPS_RMC rmc, Time time, float altezza);
  void logFraseX2(QString nome);
  void chiudiDatalogger();
  void faiSync();
  void setBattito(int battito);
  // The records and the list are the logger's from the call on.
  void aggiungiDatiCan(std::vector<DatiTempoT*>* nuoviPacchetti);
  void aggiungiDati(std::vector<DatiTempoT*>* nuoviPacchetti, SensorDataPacket dataPacket);
  void impostaValoriIniziali(std::vector<int> valori, std::vector<int> valoriCan);
  // Copies four settings files to the USB key, which the caller has mounted.
  void esportaSettaggiVosk();
  void spezzaFile();
  void chiudiFile();
  void azzeraCache();
  void videoAttivo(bool attivo);

 private:
  void elaboraPacchetto(const SensorDataPacket& pacchetto);
  void scriviVal(int indiceGruppo, std::uint32_t m);
  // Opens `percorso` for appending; on failure logs `messaggio` and reports it.
  bool apri(const std::string& percorso, const char* messaggio);
  // Closes the file, and forgets one still waiting for its header.
  void chiudi();
  // Writes whole lines to the open file, the lock held: a text the store
  // cannot take whole leaves no part of it, and closes the file. False then.
  bool scriviIntero(const std::string& testo);
  // The same to the key's file, when this recording writes one; its failure
  // reported once. False when the text did not reach it.
  bool scriviChiavetta(const std::string& testo);
  // scriviIntero and scriviChiavetta under the lock.
  void scrivi(const std::string& testo);
  void segnalaErrore();
  void segnalaErroreChiavetta();
  // This recording writes to the key: it is mounted and the memory type
  // asks for the key.
  bool scritturaChiavetta() const;
  // Closes the key's file, unmounts the key when this recording mounted it.
  void lasciaChiavetta();

  std::string nomeBase_;
  FileSessione dati_;
  // The session file named by setTrack, made only with its header.
  std::string inAttesa_;
  // The memory type of the running recording (always 0 in the dashboards).
  unsigned modalitaMemoria_ = 0;
  FileSessione chiavetta_;
  bool chiavettaMontata_ = false;
  bool erroreUsbSegnalato_ = false;
  Date dataSessione_;
  QMutex mutexScrittura_;
  int battito_ = 0;
  int numeroParte_ = 0;
  bool video_ = false;
  std::deque<std::unique_ptr<DatiTempoT>> pacchettiCan_;
  std::unique_ptr<ImpostazioniRegistrazione> impostazioni_;
  TabellaValoriCanali valori_;
  QTimer* timerSync_ = nullptr;
  // Reported once per file: the controller needs to hear it, not every line.
  bool erroreSegnalato_ = false;
  std::string riga_;
};
