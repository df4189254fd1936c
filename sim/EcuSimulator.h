#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "sim/SimulatedEcu.h"

// The motorcycle's engine control unit as the acquisition board passes it
// on: per model code, the words 18, 19 and 20 of samples 1 to 9 that carry
// the ECU's riding modes, maps, levels, launch and calibration states and
// the handlebar keys, as the dashboard's model values read them. The
// scenario changes the ECU's state at its times (a mode chosen on the
// handlebar first shows as a choice or a temporary map, then takes), and
// the ECU answers the mode commands that the dashboard sends on serial
// line 2 by changing those words as the motorcycle would:
//   PAR-RSV4,ride,pit,limiter,abs,aqs,aprc,asc   Aprilia RSV4 2021, RS660:
//       riding mode, pit limiter, map (field A of aprc), wheelie (field B)
//   $RSVABS / $RSVPIT / $RSVSPEED / $RSVQS   Aprilia RSV4: the motorcycle's
//       menu on ABS, pit limiter, pit-limiter speed or quick shift; then
//       $RSVUP / $RSVDN switch it on and off (the speed one up or down,
//       50..113) until $RSVOUT leaves the menu; outside it they step the map
//       number
//   LIM-V4,speed                            Ducati V4 2022: pit limiter ready
//   PAR-V4,dtc,ebc,dwc,dsc                  Ducati V4: the corner-by-corner
//       setting's traction, engine brake, wheelie and slide levels
//   BMW___UP / BMW___DN                     BMW S1000RR 2015-2018: the work
//       mode's level one up or down (-7..7)
// and the settings the dashboard pushes to the board, which the board
// passes on:
//   0x88 (dda, dqs, dtc)                    Ducati 1198: DDA and DQS on (4)
//       or off, the DTC level ((level + 7) x 8); 10, 10, 10 clears the DDA's
//       record and changes nothing here
//   0x88 (0, settings, abs + 16 x dtc)      MV Agusta F3: the DTC level
//   0x8A (ride-mode bytes)                  Ducati V4 and Panigale: the
//       levels of the riding mode in the top bits, when it is the ECU's own
// Models of other makers have no ECU here: their words stay the ride's.
class EcuSimulator : public SimulatedEcu {
 public:
  enum class Famiglia {
    kNessuna,
    kBmw,          // 15, 16, 19, 20
    kBmwLaunch,    // 43, 108
    kBmw2019,      // 76, 106, 107
    kDucatiV4,     // 61, 85, 87, 88, 92, 93, 97, 98, 104, 105
    kPanigale,     // 38, 39, 51, 52, 82
    kDucati1198,   // 17, 18
    kMv,           // 29
    kMvMectronik,  // 58
    kRsv4,         // 40, 56, 64, 75
    kAprilia2021,  // 100, 102
  };
  // Handlebar keys of the Aprilia 2021 (bits of sample 6 word 18).
  enum Tasto {
    kRide = 0x01,
    kMenu = 0x02,
    kSuA = 0x04,
    kGiuA = 0x08,
    kSuB = 0x10,
    kGiuB = 0x20,
    kZeroA = 0x40,
    kZeroB = 0x80,
  };
  // How long a handlebar choice or a temporary map shows before it takes.
  static constexpr int kSceltaMs = 1200;
  // The BMW's launch state while it reports the work-mode level instead.
  static constexpr int kNessunLaunchBmw = 4;

  static Famiglia famiglia(int tipoMoto);
  // The key of a scenario name (ride, menu, a-up, a-down, b-up, b-down,
  // a-zero, b-zero); 0 for any other.
  static int tasto(const std::string& nome);

  // The ECU's words in the board fields of the sample at this place of the
  // packet that ends at pacchettoMs (h11 word 18, h13 word 19, h14 word 20);
  // sample 0 carries the board's own inputs and is left alone, as is every
  // field of a model without an ECU here.
  void campi(std::uint32_t pacchettoMs, int indiceNelPacchetto, std::uint16_t (&h)[21]) const;

  // Scenario events, by the model's family.
  void modo(int n) override;          // riding mode or map, through the handlebar
  void livello(int n) override;       // work-mode, DTC, traction, trimmer, ABS or AEM level
  void launch(int n) override;        // launch state, word or lamp
  void calibrazione(int n) override;  // calibration state
  void pagina(int n) override;        // the Ducati V4's selected setting, 5 the launch page

  void frase(const std::string& testo) override;
  // A write command the board received.
  void comando(std::uint8_t comando, const std::uint8_t (&dati)[32]);

 private:
  struct Stato {
    // The mode chosen last; while its choice shows, the one before.
    int modo = 1;
    int modoPrima = 1;
    Clock::time_point sceltaFino{};
    int livello = 3;
    int launch = 0;
    int calibrazione = 0;
    int pagina = 1;
    int abs = 2;
    int ebc = 2;
    int dwc = 3;
    int dsc = 2;
    int mappa = 5;
    int awc = 2;
    int pit = 0;
    bool dda = true;
    bool dqs = true;
    // The RSV4's menu item being changed, and the states its page shows.
    int voce = 0;
    bool absAttivo = true;
    int velocitaPit = 60;
    bool quickShift = true;
  };
  void nuovoModello() override;
  // A sentence of the RSV4's menu; the caller holds the lock.
  void rsv4(const std::string& nome);
  // Whether a choice on the handlebar still shows.
  bool inScelta(Clock::time_point adesso) const;
  std::uint32_t parola18(int campione, Clock::time_point adesso) const;
  std::uint32_t parola19(int campione) const;
  std::uint32_t parola20(std::uint32_t pacchettoMs, int campione) const;

  Famiglia famiglia_ = Famiglia::kNessuna;
  Stato s_;
};
