#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sim/RaceControlPlay.h"
#include "sim/SimulatedBluetooth.h"
#include "sim/SimulatedTyreSensors.h"
#include "sim/TeamRacePlay.h"
#include "sim/SimulatedWifi.h"

class Ride;

// What the simulator plays: the ride's settings and the events of a run,
// read from a small text file, one statement a line ('#' starts a comment):
//
//   ride default | ride constant KMH GEAR
//   wheels MM1 MM2                 wheel circumferences of the speed sensors
//   analog N RAW                   holds analog input N (1..12) at RAW
//   level fuel|oil RAW             holds the fuel or the oil level sensor at RAW
//   firmware V1 V2                 the board's firmware version bytes
//   power-in-status on|off         also signal the power state in byte 262
//   bus-khz N                      bus clock that paces the transfers (0: none)
//   can-model N                    the ECU whose CAN frames are played (0, the
//                                  default: the model set on the dashboard)
//   can-bitrate BUS BPS            bus 1 (can0) or 2 (can1) at BPS (else the model's)
//   can-swap                       bus 1 on can1 and bus 2 on can0, as the data
//                                  logger's harness wires them
//   serial2 closed                 serial line 2 stays closed from the start
//   bootloader silent [N]          the board's bootloader answers nothing from
//                                  item N on (the command is item 0; default 0)
//   bootloader fail N              the bootloader gives up ('b') at record N
//   usb capacity BYTES             the USB key holds at most BYTES
//   sd absent                      the board has no SD card
//   strap|camera|ble ...           the Bluetooth LE peers, from the start
//                                  (see SimulatedBluetooth)
//   cable in                       the PC's USB cable plugged in from the start
//   tpms ...                       the tyre-pressure sensors, from the start
//                                  (see SimulatedTyreSensors)
//   wifi ...                       the WiFi world, from the start (see SimulatedWifi)
//   at SECONDS EVENT               EVENT, SECONDS after the start:
//     up|dn short|long|hold S      a key press (short 0.2 s, long 1 s)
//     key off|on                   the ignition key
//     power off|on                 the power supply
//     usb in|out                   the USB key plugged in or pulled out
//     serial2 open|close           serial line 2 opens or closes
//     cable in|out                 the PC's USB cable plugged in or pulled out
//     fail N                       the next N bus transfers fail
//     silent S                     no transfer acknowledged for S seconds
//     stale S                      no new buffer for S seconds
//     transponder finish|split1|split2|split3|pit [HUNDREDTHS]
//     race-direction W5 W6 W7 W8 W9 W1
//                                  a transponder event, or the race-direction
//                                  words from now on (see RaceControlPlay)
//     can BUS normal|silent|errors|flood
//                                  CAN bus BUS plays the ECU, goes silent, carries
//                                  error frames only, or is flooded at its bitrate
//     ecu mode|level|launch|calibration|page N
//                                  the motorcycle's ECU (sim/EcuSimulator.h and
//                                  sim/EcuSimulator2.h) takes a riding mode or map
//                                  chosen on the handlebar, a level, a launch or
//                                  calibration state, a page
//     analog N RAW                 analog input N held at RAW from now on
//     level fuel|oil RAW           the level sensor held at RAW from now on
//     ecu key NAME                 a handlebar key the ECU reports (ride, menu,
//                                  a-up, a-down, b-up, b-down, a-zero, b-zero;
//                                  next, previous, up, down)
//     ecu errors CODE... | none    the error codes the ECU reports from now on,
//                                  one a packet in turn (up to 8, 0..1023)
//     ecu diagnosis WORD... | off  the ECU's diagnosis words from now on (up to
//                                  4, 0..1023; sim/EcuSimulator2.h says what
//                                  they are for each family)
//     strap|camera|ble ...         the Bluetooth LE peers (see SimulatedBluetooth)
//     tpms ...                     the tyre-pressure sensors (see SimulatedTyreSensors)
//     team ...                     the superbike team's words (see TeamRacePlay)
//     wifi ...                     the WiFi world (see SimulatedWifi)
//     end                          the simulator stops; a program on the
//                                  board's bus first sees the power go off,
//                                  and the stop waits (up to 20 s) until it
//                                  has closed its connection
class Scenario {
 public:
  enum Tipo {
    TASTO,
    CHIAVE,
    ALIMENTAZIONE,
    USB,
    FALLISCI,
    SILENZIOSA,
    SENZA_DATI,
    CAN,
    SERIALE2,
    ECU,
    GARA,
    BLUETOOTH,
    CAVO,
    GOMME,
    SQUADRA,
    WIFI,
    FINE
  };
  enum ModoCan { CAN_NORMALE, CAN_SILENZIO, CAN_ERRORI, CAN_INONDAZIONE };
  enum ModoEcu {
    ECU_MODO,
    ECU_LIVELLO,
    ECU_LAUNCH,
    ECU_CALIBRAZIONE,
    ECU_PAGINA,
    ECU_TASTO,
    ECU_ERRORI,
    ECU_DIAGNOSI
  };
  struct Evento {
    int ms = 0;
    Tipo tipo = FINE;
    bool su = false;  // TASTO: UP (else DN); CHIAVE, ALIMENTAZIONE, USB, SERIALE2, CAVO: on / in / open
    int valore =
        0;  // TASTO, SILENZIOSA, SENZA_DATI: ms; FALLISCI: transfers; CAN: bus; ECU: the value, or the keys
    ModoCan modoCan = CAN_NORMALE;
    ModoEcu modoEcu = ECU_MODO;
    std::vector<int> valori;        // ECU_ERRORI, ECU_DIAGNOSI: the codes or words
    RaceControlPlay::Comando gara;  // GARA
    SimulatedBluetooth::Comando bluetooth;  // BLUETOOTH
    SimulatedTyreSensors::Comando gomme;    // GOMME
    TeamRacePlay::Comando squadra;          // SQUADRA
    SimulatedWifi::Comando wifi;            // WIFI
  };

  static constexpr int PRESSIONE_BREVE_MS = 200;
  static constexpr int PRESSIONE_LUNGA_MS = 1000;

  // Parses a scenario text; on error answers false with the line's number and why.
  bool leggi(const std::string& testo, std::string& errore);
  // A live command: one event as it follows "at SECONDS" ("up short",
  // "power off", ...), played at once; "up" and "dn" alone are short presses.
  // False for anything else.
  static bool leggiComando(const std::string& riga, Evento& evento);
  bool leggiFile(const std::string& percorso, std::string& errore);
  void applica(Ride& ride) const;

  bool costante = false;
  double kmh = 0;
  int marcia = 0;
  double ruota1 = 1950, ruota2 = 1980;
  std::vector<std::pair<int, std::uint16_t>> analogici;
  // Inputs held from a time on: analog inputs 1..12, and the fuel (13) and
  // oil (14) level sensors.
  static constexpr int LIVELLO_BENZINA = 13;
  static constexpr int LIVELLO_OLIO = 14;
  struct Tenuta {
    int ms = 0;
    int ingresso = 0;
    std::uint16_t raw = 0;
  };
  std::vector<Tenuta> tenute;
  std::uint8_t versione1 = 3, versione2 = 12;
  bool alimentazioneNellaParolaDiStato = false;
  int busKhz = 400;
  int canModello = 0;
  int canBitrate[2] = {0, 0};
  bool canScambiati = false;
  bool seriale2Chiusa = false;
  int bootloaderSilenteDa = -1;
  int bootloaderFallisceA = 0;
  long long capacitaChiavetta = -1;
  bool senzaSd = false;
  bool cavoInserito = false;
  std::vector<Evento> eventi;  // in time order
};
