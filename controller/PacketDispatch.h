#pragma once

#include <QString>
#include <cstdint>
#include <functional>

#include "controller/ClockMs.h"
#include "core/RepeatedLog.h"
#include "core/SensorDataPacket.h"

class ChannelTable;
class Contatori;
class SerialLine2;
struct RecordingState;

// The heartbeat of the dashboard: everything that must happen once per
// sensor packet, in a fixed order, since later steps read what earlier ones
// wrote (the channel table above all): pending board settings, the BMW
// parameters, transponder events, the channel merge and the logger's share,
// the air/fuel matrix's sample while the analysis is on, the booked load of
// the lap-times page, GPS quality, lamps, alarms and shift lights, the
// recording guards, the distance and counters, the pit page and automatic
// recording by the sensors, the race screen or the page on screen, the ECU
// diagnosis page and a "Handle:" line for a late packet; after the merge, a
// look at the video recorder. Between packets the engine-speed tick keeps the
// rev counter moving. GUI thread only.
class PacketDispatch {
 public:
  static constexpr std::int64_t kPacchettoInRitardoMs = 200;
  static constexpr std::int64_t kPeriodoMs = 100;
  static constexpr std::int64_t kFinestraMs = 3000;
  static constexpr std::int64_t kFinestraDravokMs = 30000;
  // The R1's self-diagnosis page asked for again while the marker lasts.
  static constexpr std::int64_t kRipetiDiagnosiMs = 1000;

  struct Azioni {
    // Times of day and the stamps of log lines.
    ClockMs adessoMs;
    // Intervals, time-outs and time windows.
    MonotonicMs trascorsoMs;
    std::function<int()> pagina = [] { return 0; };
    std::function<void(int)> vaiAPagina = [](int) {};
    std::function<bool()> videoDaGara = [] { return false; };
    std::function<bool()> avvioInCorso = [] { return false; };
    std::function<bool()> processoreDual = [] { return false; };
    // The board link: every setting pushed, and the BMW parameter sentence.
    std::function<void()> inviaSettaggi = [] {};
    std::function<QString()> fraseBmw = [] { return QString(); };
    std::function<void(const QString&)> loopReceived = [](const QString&) {};
    // The transponder's pit event, and the race-direction words of every
    // packet (w5..w9, w1).
    std::function<void()> tempoPit = [] {};
    std::function<void(unsigned, unsigned, unsigned, unsigned, unsigned, unsigned)> comunicazioniX2 =
        [](unsigned, unsigned, unsigned, unsigned, unsigned, unsigned) {};
    std::function<void()> aggiornaFrequenzaCan = [] {};
    // The other parts of the controller.
    std::function<void(const SensorDataPacket&)> unisciCanali = [](const SensorDataPacket&) {};
    // A video recorder that ended during a recording ends the video recording.
    std::function<void()> controllaVideo = [] {};
    std::function<void()> aggiornaRpmCan = [] {};
    // The air/fuel matrix takes this packet's sample.
    std::function<void()> campioneAfr = [] {};
    std::function<void()> qualitaGps = [] {};
    std::function<void()> controllaGps = [] {};
    std::function<void()> aggiornaSpie = [] {};
    std::function<void()> gestisciAllarmi = [] {};
    std::function<void()> inviaFamLed = [] {};
    // The per-model forwarding and mode commands of the ECU words.
    std::function<void(const SensorDataPacket&)> inoltraModello = [](const SensorDataPacket&) {};
    std::function<bool()> spiaBenzina = [] { return false; };
    // The corner-by-corner setting, with the distance ridden since the finish line.
    std::function<void(const SensorDataPacket&, float)> gestisciComandiMoto = [](const SensorDataPacket&,
                                                                                 float) {};
    std::function<void()> avviaRegistrazione = [] {};
    std::function<void()> fermaRegistrazione = [] {};
    std::function<void()> fineSessione = [] {};
    std::function<int()> statoGiro = [] { return 0; };
    std::function<void(const QString&)> logString = [](const QString&) {};
    // The race screen.
    std::function<void(const SensorDataPacket&)> aggiornaSchermo = [](const SensorDataPacket&) {};
    std::function<void(unsigned)> velocita = [](unsigned) {};
    std::function<void(unsigned)> giri = [](unsigned) {};
    // The page on screen other than the race screen, refreshed with the packet.
    std::function<void(int, const SensorDataPacket&)> aggiornaPagina = [](int, const SensorDataPacket&) {};
    // The lap-times page's load, booked when the page was shown.
    std::function<void()> caricamentoTempi = [] {};
  };

  PacketDispatch(const ChannelTable& tabella, Contatori& contatori, SerialLine2& seriale2,
                 RecordingState& registrazione, Azioni azioni);

  void handleSensorData(const SensorDataPacket& packet);
  // The engine-speed tick of the acquisition thread, between packets.
  void scriviRpm();

  // A failed board transfer: every setting again on the next packet.
  void prenotaInvioSettaggi() { invioSettaggiPrenotato_ = true; }
  // Every setting to the board now; nothing left pending.
  void inviaSettaggi();
  // The BMW parameter sentence on the next packet the line takes it.
  void setFlagBmw() { richiestaBmw_ = true; }
  bool isPitArmato() const { return pitArmato_; }
  void setPitArmato(bool armato) { pitArmato_ = armato; }
  float getDistanzaPercorsa() const { return distanza_; }
  void azzeraDistanzaPercorsa() { distanza_ = 0; }
  int giriPrevisti() const { return giriPrevisti_; }
  int derivaMs() const { return deriva_; }

 private:
  // Step 3 on the race screen of the transponder vehicles: the event of a
  // new code, and the race-direction words of every packet.
  void transponder(const SensorDataPacket& p);
  void evento(const SensorDataPacket& p, int codice, unsigned tipo);
  void contatori(const SensorDataPacket& p, float nodi);
  void dipendeDallaPagina(float nodi);
  void registrazioneSensori(float nodi);
  void diagnosiEcu(const SensorDataPacket& p);
  void tempiPacchetto(std::int64_t inizio);

  const ChannelTable& tabella_;
  Contatori& contatori_;
  SerialLine2& seriale2_;
  RecordingState& registrazione_;
  Azioni azioni_;

  bool pacchettoVisto_ = false;
  // A board that stopped sending misses a packet every tick: logged once a
  // run, then counted.
  RepeatedLog mancatoDaCan_;
  RepeatedLog mancato_;
  bool invioSettaggiPrenotato_ = false;
  bool richiestaBmw_ = false;
  int ultimoEvento_ = 0;
  unsigned ultimoModello_ = 0;
  bool pitArmato_ = false;
  // The diagnosis page was asked for while the ECU's marker lasts, last at
  // this time.
  bool richiestaDiagnosi_ = false;
  std::int64_t ultimaRichiestaDiagnosi_ = 0;
  float distanza_ = 0;
  int giriPrevisti_ = 0;
  int ultimiGiri_ = 0;
  std::int64_t ultimoPacchetto_;
  int deriva_ = 0;
};
