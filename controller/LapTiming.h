#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "controller/ClockMs.h"
#include "controller/TimeWindow.h"
#include "gps/CircuitsFile.h"
#include "gps/Lap.h"
#include "gps/LapTimer.h"
#include "gps/Track.h"
#include "gps/TrackLine.h"

class SerialLine2;
class StopWatch;
class TrackManager;

// Lap timing on the current circuit: the lap timer over the GPS fixes (or
// the crossings a receiver or transponder reports) says which line was
// crossed when; this part makes sessions, laps and sectors of it, keeps the
// circuit's best, ideal and sector records and its map in the circuit
// library, drives the race screen's sector label and stopwatch, sends the
// "$BST" indications on serial line 2, emits the lap signals of the lap
// service, and answers the lap texts of the race screen. Times are
// hundredths; laps and sectors are crossing intervals, so a lap across
// midnight UTC is timed right. GUI thread only.
class LapTiming {
 public:
  static constexpr std::int32_t kNessunTempo = LapTimer::kNoTime;
  static constexpr int kGiriMassimi = static_cast<int>(kGiriPerCircuito);
  static constexpr int kPuntiMappa = static_cast<int>(kPuntiMappaPerCircuito);
  static constexpr std::int64_t kFermoMs = 3000;

  struct Azioni {
    // Times of day and the stamps of log lines.
    ClockMs adessoMs;
    // Intervals, time-outs and time windows.
    MonotonicMs trascorsoMs;
    // The lap service's signals. A sector whose line before was missed in
    // this lap has no time: no signal is sent for it.
    std::function<void()> nuovaSessione = [] {};
    std::function<void(int split, unsigned tempo)> nuovoSplit = [](int, unsigned) {};
    std::function<void(unsigned tempo, double velocita)> nuovoTragardo = [](unsigned, double) {};
    std::function<void(unsigned numero)> numeroIntertempi = [](unsigned) {};
    // The race screen.
    std::function<void(int settore)> etichettaSettore = [](int) {};
    std::function<void(const QString&)> nomeCircuito = [](const QString&) {};
    // The page controller.
    std::function<int()> pagina = [] { return 0; };
    std::function<void(int)> vaiAPagina = [](int) {};
    // The pit-page armed flag of the packet handling.
    std::function<bool()> pitArmato = [] { return false; };
    std::function<void(bool)> setPitArmato = [](bool) {};
    // A finish crossing restarts the distance of the corner settings.
    std::function<void()> azzeraDistanza = [] {};
    // A session ended by standing still: the sensor recording window goes too.
    std::function<void()> fineSessioneDaFermo = [] {};
    // The best-split event n of the alarm LEDs.
    std::function<void(int n)> bst = [](int) {};
    // Unloading the circuit makes the next valid fix look for one.
    std::function<void()> circuitoScaricato = [] {};
    // The current-position line of the GPS fixes, for the automatic finish line.
    std::function<TrackLine()> lineaPosizione = [] { return TrackLine(); };
    // The predictive lap: a finish crossing found on the fixes, before the
    // lap it ends is closed; then every fix the lap logic has timed.
    std::function<void(const LapTimer::Event&)> finishGps = [](const LapTimer::Event&) {};
    std::function<void()> fixTemporizzato = [] {};
  };

  // library: the controller's member, filled by the start-up thread.
  LapTiming(TrackManager* const* libreria, SerialLine2& seriale2, StopWatch& cronometro, Azioni azioni);

  // The fixes and the line crossings on them.
  LapTimer& timer() { return timer_; }

  // The circuit in use; null when none.
  const Track* circuito() const { return circuito_.get(); }
  // The same for the predictive lap, which keeps its references in it.
  Track* circuito() { return circuito_.get(); }
  // The circuit timed from now on, nothing else changed.
  void setCircuito(const Track& circuito);
  // A circuit of the library found near the first fix becomes the current
  // one: shown, its laps counted, stored into from now on.
  void caricaCircuito(const Track& circuito);
  void scaricaCircuito();
  // True while the circuit is the library's own: laps are stored only then.
  bool isCircuitoCaricato() const { return circuitoCaricato_; }
  void setCircuitoCaricato(bool caricato) { circuitoCaricato_ = caricato; }
  QString nomeCircuito() const;

  // The GPS lap logic on the last three fixes; fixValido: a fix with status
  // 'A' has come since the GPS was last lost.
  void logicaGiroGps(bool fixValido);
  // A finish crossing at a time of day that the receiver reported.
  void gestisciTempoFinish(const Time& tempo);
  // Crossings a transponder reported, in hundredths of the day: of the
  // finish line, and of split line 1..3 while a lap runs. Nothing without
  // a current circuit.
  void finishRiportato(std::int32_t c);
  void splitRiportato(int linea, std::int32_t c);
  void verificaFineSessione(unsigned kmh);
  void fineSessione();

  // 0 to 3 split lines in use; 3 while a transponder times them.
  int numeroLineeSplit();
  void emettiNumeroIntertempi();
  void aggiornaNumeroGiriCircuito();
  void calcolaIdealLap();

  bool isAutotraguardo() const { return autotraguardo_; }
  void setAutotraguardo(bool attivo);
  void creaAutotraguardo();

  void inviaBst(int n);
  void inviaFlag(bool acceso);

  // The running lap's top speed in the unit of the settings.
  void velocitaGiro(float velocita);
  int statoGiro() const { return statoGiro_; }
  int settoreMostrato() const { return settoreMostrato_; }
  int giriMemorizzati() const { return giriMemorizzati_; }
  const Lap& giroCorrente() const { return giro_; }

  // Lap texts.
  QString getTempoGiroCorrenteTesto() const;
  int getNumeroGiri() const { return statoGiro_ != 0 ? giriSessione_ : 0; }
  QString getUltimoGiroTesto() const;
  QString getBestLapTesto() const;
  QString getIdealLapTesto() const;
  QString getDeltaPrecedenteTesto() const;
  QString getDeltaBestTesto() const;
  QString getDeltaIdealTesto() const;

 private:
  TrackManager* libreria() const { return *libreria_; }
  // The circuit written back into the library while it is the library's
  // own; false when it is not stored.
  bool memorizza();
  void gestisciFinish(const LapTimer::Event& evento);
  void gestisciStart(std::int32_t c);
  void gestisciTraguardo(const LapTimer::Event& evento);
  void gestisciSplit(const LapTimer::Event& evento);
  // The last sector's best-sector check.
  void settoreMigliore(int n, std::int32_t tempo);
  void riavviaCronometro();
  QString testoDistacco(std::int32_t distacco, bool zeroPiu) const;
  // The gap to a reference: the lap gap at the finish, the split's after a split line.
  QString testoDistaccoRiferimento(const std::array<std::int32_t, 4>& distacchi) const;

  TrackManager* const* libreria_;
  SerialLine2& seriale2_;
  StopWatch& cronometro_;
  Azioni azioni_;
  LapTimer timer_;
  std::unique_ptr<Track> circuito_;
  bool circuitoCaricato_ = false;
  // A write-back of this circuit was dropped and logged.
  bool scartoSegnalato_ = false;
  bool autotraguardo_ = false;
  Lap giro_;

  int statoGiro_ = 0;
  int settoreMostrato_ = 0;
  int giriSessione_ = 0;
  // The session's start on the monotonic clock.
  std::int64_t inizioSessione_ = 0;
  int giriMemorizzati_ = 0;
  std::int32_t ultimoGiro_ = 0;
  std::array<std::int32_t, 4> settoriUltimoGiro_{};
  // [0] the lap, [1..3] at split lines 1 to 3.
  std::array<std::int32_t, 4> distaccoPrecedente_{};
  std::array<std::int32_t, 4> distaccoBest_{};
  std::array<std::int32_t, 4> distaccoIdeale_{};
  bool registraMappa_ = false;
  int puntiMappa_ = 0;
  std::int32_t ultimoPuntoMappa_ = 0;
  TimeWindow fermo_;
};
