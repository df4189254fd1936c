#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "controller/ClockMs.h"
#include "core/Date.h"
#include "core/GPS_GSA.h"
#include "core/GPS_RMC.h"
#include "core/Time.h"
#include "gps/TrackLine.h"

class GPS_GGA;
class LapTimer;
class SerialLine2;
class Track;
class TrackManager;
struct RecordingState;

// What the GPS thread sends, one record at a time: every fix moves the
// three kept fixes on, gives the course, and on the first valid fix takes
// the date and the GPS-minus-clock offset and looks for a circuit near it;
// fixes switch the variable backlight by the hour, start and stop automatic
// recording by GPS speed, reach the data logger as "$GPS" lines, show the
// speed and run lap timing. Dilution-of-precision records give the signal
// level, and the GPS counts as lost 2 s after its last sentence. The
// records belong to this part once handed over. GUI thread only.
class GpsFixes {
 public:
  static constexpr std::int64_t kGpsPersoMs = 2000;
  static constexpr std::int64_t kFinestraMs = 3000;
  static constexpr std::int64_t kFinestraDravokMs = 30000;
  static constexpr std::int64_t kByteRigaGps = 58;
  // Beyond this the GPS time and the clock part because the clock was set,
  // not by the fix's fraction of a second and its delivery.
  static constexpr std::int64_t kOrologioSpostatoMs = 2000;

  struct Azioni {
    // Times of day and the stamps of log lines.
    ClockMs adessoMs;
    // Intervals, time-outs and time windows.
    MonotonicMs trascorsoMs;
    std::function<int()> pagina = [] { return 0; };
    std::function<bool()> videoDaGara = [] { return false; };
    std::function<bool()> pitVisibile = [] { return false; };
    std::function<bool()> avvioInCorso = [] { return false; };
    std::function<bool()> circuitiCaricati = [] { return true; };
    std::function<void(const QString&)> logString = [](const QString&) {};
    // The controller's signals to the logger.
    std::function<void(const QString&)> setTrack = [](const QString&) {};
    std::function<void()> startSession = [] {};
    std::function<void(const GPS_RMC&, const Time&, float)> rmcDaSalvare = [](const GPS_RMC&, const Time&,
                                                                              float) {};
    std::function<void()> avviaRegistrazione = [] {};
    std::function<void()> fermaRegistrazione = [] {};
    // The race screen.
    std::function<void(unsigned)> velocita = [](unsigned) {};
    std::function<void(unsigned)> forzaSegnale = [](unsigned) {};
    std::function<void(bool)> gpsCollegato = [](bool) {};
    std::function<void(bool)> spiaMemoria = [](bool) {};
    // Lap timing.
    std::function<bool()> autotraguardo = [] { return false; };
    std::function<void()> creaAutotraguardo = [] {};
    std::function<bool()> circuitoCaricato = [] { return false; };
    std::function<void(bool)> setCircuitoCaricato = [](bool) {};
    std::function<void(const Track&)> circuitoTrovato = [](const Track&) {};
    std::function<QString()> nomeCircuito = [] { return QStringLiteral("UNKNOWN"); };
    std::function<void(float)> velocitaGiro = [](float) {};
    std::function<bool()> giroInCorso = [] { return false; };
    std::function<void(bool fixValido)> logicaGiroGps = [](bool) {};
    std::function<void(const Time&)> tempoFinish = [](const Time&) {};
  };

  // libreria: the controller's member, filled by the start-up thread.
  GpsFixes(LapTimer& timer, TrackManager* const* libreria, SerialLine2& seriale2,
           RecordingState& registrazione, Azioni azioni);
  ~GpsFixes();

  // The slots of the GPS thread's records; each takes the record.
  void handleRMC(GPS_RMC* rmc);
  void handleGSA(GPS_GSA* gsa);
  void handleGGA(GPS_GGA* gga);
  void handleError(const QString& testo);
  void handleFinish(const Time& tempo);

  // Signal strength 0..5 from a dilution of precision.
  void livelloSegnaleGps(float dop);
  // On every packet: the last GSA record's fix type and PDOP, once each
  // record, as the signal level (at most once a second).
  void qualitaSegnale();
  // On every packet on the race screen: 2 s without a sentence is a lost GPS.
  void controllaPerdita();

  // A GPS sentence came in the last 2 s (as the race screen last checked),
  // and the last dilution of precision was 20 or less.
  bool isGpsRicevuto() const { return datiGps_; }
  bool isGpsPreciso() const { return livelloMostrato_; }
  const TrackLine& getLineaPosizioneAttuale() const { return lineaPosizione_; }
  bool isFixValido() const { return fixValido_; }
  bool getFlagPredictive() const { return fixPredictive_; }
  bool isPrimoFixFatto() const { return primoFix_; }
  // The next valid fix does the first-fix work again (a new circuit search).
  void dimenticaPrimoFix() { primoFix_ = false; }
  std::int32_t getLatitudine() const { return latitudine_; }
  std::int32_t getLongitudine() const { return longitudine_; }
  const Date& getDataUltimoFix() const { return dataUltimoFix_; }
  // The pit page's clock in UTC: the last fix's time while the GPS is there,
  // else the system clock's plus the GPS offset. The page adds the time zone.
  Time getTempoMeccanico() const;
  int ultimaOraLuminosita() const { return oraLuminosita_; }
  // The backlight is worked out again on the next valid fix.
  void azzeraOraLuminosita() { oraLuminosita_ = -1; }
  float altitudine() const { return altitudine_; }

 private:
  bool vistaGara() const;
  void primoFix(const GPS_RMC& rmc);
  // The fix's whole seconds, as UTC, minus the system clock.
  std::int64_t scartoGps(const GPS_RMC& rmc) const;
  // A valid fix after the first: the offset follows a system clock that was
  // set, so local times stay the GPS's.
  void seguiOrologio(const GPS_RMC& rmc);
  void cercaCircuito(const GPS_RMC& rmc);
  void luminosita();
  void registrazioneGps(const GPS_RMC& rmc);
  void consegnaAlLogger(const GPS_RMC& rmc);
  Time oraDelGiorno() const;

  LapTimer& timer_;
  TrackManager* const* libreria_;
  SerialLine2& seriale2_;
  RecordingState& registrazione_;
  Azioni azioni_;

  std::optional<Time> ricezione_;
  float altitudine_ = 0;
  std::unique_ptr<GPS_GSA> gsa_;
  TrackLine lineaPosizione_;
  std::int32_t latitudine_ = 0;
  std::int32_t longitudine_ = 0;
  Date dataUltimoFix_;
  std::int64_t ultimaFrase_;
  std::int64_t ultimoLivello_;
  bool datiGps_ = false;
  bool fixValido_ = false;
  bool fixPredictive_ = false;
  bool nuovoGsa_ = false;
  bool livelloMostrato_ = false;
  bool primoFix_ = false;
  int oraLuminosita_ = -1;
};
