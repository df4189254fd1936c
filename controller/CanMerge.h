#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "controller/ClockMs.h"
#include "core/SensorDataPacket.h"

class ChannelTable;
class DatiTempoT;
class gestorecanbus;

// Merges the CAN manager's decoded values with each sensor packet into the
// channel table, by the source the CAN settings give every channel; hands
// the packet and the CAN groups collected since the previous one to the data
// logger while recording, the packets held back in a queue of six so that
// the board's analog data reach the logger with CAN data of about the same
// time; and watches the CAN traffic: engine speed and speed 1 from CAN fall
// to 0 after 7 s of silence, a silent can0 is restarted, and the CAN check
// after start-up restarts a dead bus once and then warns the rider. GUI
// thread only.
class CanMerge {
 public:
  static constexpr std::int64_t kSilenzioCanMs = 7000;
  static constexpr std::int64_t kPeriodoStatoMs = 1000;
  static constexpr int kAttesaVerificaMs = 2000;
  static constexpr std::size_t kCodaPacchetti = 6;

  struct Azioni {
    // Times of day and the stamps of log lines.
    ClockMs adessoMs;
    // Intervals, time-outs and time windows.
    MonotonicMs trascorsoMs;
    std::function<bool()> registrazioneAttiva = [] { return false; };
    std::function<bool()> inStandby = [] { return false; };
    std::function<int()> pagina = [] { return 0; };
    std::function<void(const QString&)> logString = [](const QString&) {};
    // The logger owns what it is handed; null groups: none for that packet.
    std::function<void(std::vector<DatiTempoT*>*)> nuoviDatiCan = [](std::vector<DatiTempoT*>*) {};
    std::function<void(std::vector<DatiTempoT*>*, const SensorDataPacket&)> nuoviDati =
        [](std::vector<DatiTempoT*>*, const SensorDataPacket&) {};
    // The CAN page (53) shows whether each bus carried traffic in the last second.
    std::function<void(bool can1, bool can2)> statoCanPagina = [](bool, bool) {};
    std::function<void()> azzeraOpzione = [] {};
    // The warning notice on the race screen, shown for kAvvisoMs.
    std::function<void(const QString&)> avviso = [](const QString&) {};
    // Calls back once after ms.
    std::function<void(int ms, std::function<void()>)> dopo = [](int, std::function<void()>) {};
  };
  static constexpr int kAvvisoMs = 5000;

  CanMerge(gestorecanbus& can, ChannelTable& tabella, Azioni azioni);

  // Once per packet: the table holds this packet's values afterwards.
  void unisciCanali(const SensorDataPacket& packet);
  // The last CAN engine speed and gear into the table, between packets.
  void aggiornaRpm();
  // Whether the engine speed comes from CAN.
  static bool giriDaCan();

  // The CAN check after start-up and after a restart it asked for.
  void verificaCanBus();
  void verificaRiavvioCanBus(int errore);
  // After a stand-by the check runs again from the start.
  void ripresa();

  // A new recording starts with an empty queue.
  void svuotaCoda() { coda_.clear(); }
  // The packets still queued go to the logger, oldest first, without CAN
  // groups (those were handed already): a recording ends with every packet.
  void scaricaCoda();
  std::size_t pacchettiInCoda() const { return coda_.size(); }

  bool canVisto() const { return canVisto_; }
  bool isControlloConfermato() const { return controlloConfermato_; }

 private:
  void log(const char* formato);
  void statoUnaVoltaAlSecondo(bool can1);
  void consegna(std::vector<DatiTempoT*>* gruppi, const SensorDataPacket& packet);

  gestorecanbus& can_;
  ChannelTable& tabella_;
  Azioni azioni_;
  std::vector<SensorDataPacket> coda_;
  bool canVisto_ = false;
  bool notaSilenzio_ = false;
  bool riavvioInCorso_ = false;
  std::int64_t ultimoValoreCan_;
  std::int64_t ultimoStato_;
  bool primoControllo_ = false;
  bool controlloConfermato_ = false;
  bool avvisoMostrato_ = false;
  int codiceRiavvio_ = 0;
};
