#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "sim/SimulatedEcu.h"

// The engine control unit of the Kawasaki, Honda, Suzuki and Yamaha
// models, of the GMT94 team's R1, the championship and data-acquisition
// ECUs (Motec, Mectronik, MK7) and of the models whose race screen reads an
// engine value, as the acquisition board passes it on: per model code the
// ECU's words (word 18, 20 and, for the 2019 Mectronik, word 13) of samples
// 1 to 9, as the dashboard's model values read them. EcuSimulator plays the
// other makers; each leaves the models it does not know alone.
//
// Scenario events (sim/Scenario.h), by family:
//   ecu mode N         Kawasaki 2011-16: power 1..3 (the 2016 edits its row
//                      first); ZX10R 2021, Yamaha, CBR 2017: riding mode;
//                      GSX-R: mode 0..2; R6: power 1..3; CBR HRC: map 0..2;
//                      Motec: map; championship: the TM, IM, FM, EB switches
//                      (bits 0..3, set = B); Mectronik: the second value
//   ecu level N        traction (KTRC, TCS, T, TC), or the single value of
//                      the Motec, MK7, Mectronik and engine models
//   ecu launch N       launch flag, KLCM level, LCS (1, 2 its second state),
//                      launch lamp (1..3)
//   ecu calibration N  Yamaha: the YEC kit ECU's second mode; CBR HRC: the
//                      information badges (bits 4..7 of their word >> 4);
//                      championship: 1 a traction-control error; ZX10R EWC:
//                      the ECU's error code
//   ecu page N         the field the rider is editing (GSX-R: the menu)
//   ecu key NAME       Yamaha and CBR handlebar keys: next, previous, up, down
//   ecu errors C...    the error codes the diagnosis pages list, one a packet
//                      in turn (none: 0): Kawasaki 2011-15 word 18 of sample
//                      2, ZX10R 2016 word 20 of sample 5 (the EWC's own code
//                      while none is given), Yamaha R1 word 18 of sample 5
//   ecu diagnosis W... GSX-R: the four diagnosis words (word 18 of samples 6,
//                      7, 8 and 4; bit 7 of the first: the data is valid);
//                      R1 2015 (44, 45): ITEM VALUE, the dashboard's
//                      diagnosis mode (sample 0 carries 480 and 48000 in
//                      its engine and speed fields, sample 9 the item and
//                      its value in analog inputs 1 and 2); none: off
// Mode commands of serial line 2 that the ECU takes:
//   PAR-R1,...   Yamaha R1: mode, power, TCS, SCS, lift (and the EBM of the
//                2020 models); CBR 2017: mode, P, T, EB and suspension
//   PAR-CBR,...  CBR 2020: P, T, EB and W
//   $ZX10R21,... ZX10R 2021: riding mode, KQS, KEBC, KLCM and the power and
//                KTRC of the four rider modes
//   SKTRC_UP, SKTRC_DN, POWER_UP, POWER_DN, KEBC__UP, KEBC__DN
//                ZX10R 2016: the corner-by-corner setting's steps of KTRC
//                (off below level 1), power (1..3) and the engine-brake
//                mode that bit 7 of the mode word reports
class EcuSimulator2 : public SimulatedEcu {
 public:
  enum class Famiglia {
    kNessuna,
    kKawasaki,       // 14, 22, 69
    kZx10r,          // 47, 68
    kZx10r21,        // 94, 95
    kGsxr,           // 57
    kMotec,          // 37, 46
    kMk7,            // 49
    kYamaha,         // 44, 45, 63, 72, 73, 81
    kR6,             // 55
    kCbr,            // 66
    kCbr2020,        // 84
    kCbrHrc,         // 90, 101
    kCampionato,     // 89
    kMectronik2019,  // 91
    kMectronikR1,    // 77
    kMectronikR6,    // 78
    kMectronik2023,  // 71, 99
    kR7,             // 96
    kMotore,         // 60, 70
  };
  // Handlebar keys, apart from EcuSimulator's.
  enum Tasto { kAvanti = 0x100, kIndietro = 0x200, kSu = 0x400, kGiu = 0x800 };
  // How long the ZX10R 2016 shows a row being edited before it takes.
  static constexpr int kSceltaMs = 1200;

  static Famiglia famiglia(int tipoMoto);
  // The key of a scenario name (next, previous, up, down); 0 for any other.
  static int tasto(const std::string& nome);

  // The ECU's words in the board fields of the sample at this place of the
  // packet that ends at pacchettoMs (h11 word 18, h14 word 20, h20 word
  // 13); sample 0 (but for the R1's diagnosis mode) and every field of a
  // model without an ECU here are left alone.
  void campi(std::uint32_t pacchettoMs, int indiceNelPacchetto, std::uint16_t (&h)[21]) const;

  // Scenario events (above).
  void modo(int n) override;
  void livello(int n) override;
  void launch(int n) override;
  void calibrazione(int n) override;
  void pagina(int n) override;
  void errori(const std::vector<int>& codici) override;
  void diagnosi(const std::vector<int>& parole) override;
  // The dashboard's engine pulses a turn: the board halves the engine field
  // for 0, so the diagnosis marker is doubled then.
  void setImpulsiMotore(int impulsi);

  void frase(const std::string& testo) override;

 private:
  struct Stato {
    int modo = 0;
    int potenza = 1;
    int trazione = 2;
    int scorrimento = 2;  // SCS
    int freno = 2;        // EB, EBM, KEBC
    int impennata = 2;    // W
    int sollevamento = 3;  // the R1's lift control, LIF
    int launch = 0;
    int sospensione = 0;
    int quickshifter = 1;  // GSX-R level, ZX10R 2021 KQS
    bool qsSu = true;
    bool qsGiu = true;
    int klcm = 1;
    bool klcmAttivo = true;
    bool slick = true;
    int secondo = 0;  // the second value of the Mectronik ECUs
    int campo = 0;    // the field or row the rider is editing
    int extra = 0;    // YEC, badges, error
    // The ZX10R 2021's rider modes R1 to R4: power and KTRC.
    std::array<int, 4> potenzaPilota{{1, 2, 2, 3}};
    std::array<int, 4> ktrcPilota{{2, 3, 4, 5}};
    // The ZX10R 2016's row being edited, until the time it takes.
    int rigaInModifica = 0;
    Clock::time_point modificaFino{};
    std::vector<int> errori;
    std::vector<int> diagnosi;
  };
  void nuovoModello() override;
  // The ZX10R 2016: the rider edits this row, then leaves it.
  void modifica(int riga, Clock::time_point adesso);
  bool premuto(int tasto, Clock::time_point adesso) const;
  std::uint32_t parola18(int campione, Clock::time_point adesso) const;
  std::uint32_t parola20(int campione) const;
  // The ECU's words of samples 1..9; the caller holds the lock.
  void paroleEcu(int indice, std::uint16_t (&h)[21]) const;
  // The error code of this packet; 0 when the ECU reports none.
  int errore(std::uint32_t pacchettoMs) const;
  // The error codes and diagnosis words over the ECU's words.
  void diagnosiNeiCampi(std::uint32_t pacchettoMs, int indice, std::uint16_t (&h)[21]) const;

  Famiglia famiglia_ = Famiglia::kNessuna;
  Stato s_;
  int impulsiMotore_ = 2;
};
