#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "sim/BufferScheda.h"

class Ride;

// The superbike team's motorcycle (the dashboard's stored model code 65) as
// its board passes it on: engine speed and speed in the last record, water
// temperature, switches, throttle, oil and fuel, suspensions, lambdas and
// tyres in their fixed words, the lap, best lap and pit time made of
// byte-sized words, the team's 16-character message, the race direction's
// flag words, the indicator bits, the stop code and the suspension state.
// The ride gives the engine and the speed, a lap clock of kGiroMs the lap
// time; the rest is held at plausible values or set by the scenario:
//   at SECONDS team speed KMH|ride    the speed word held (the ride's again)
//   at SECONDS team message TEXT|off  up to 16 characters, '_' a blank
//   at SECONDS team flags W3 W4 W5    the race direction's three flag words
//   at SECONDS team indicators BITS   limiter, oil, fuel, fuel error, launch
//   at SECONDS team pit HUNDREDTHS    the pit time (0: none)
//   at SECONDS team stop CODE         the stop code (35, 37, 39, 56 stop)
//   at SECONDS team suspension STATE  the suspension state (2 to 6)
// Numbers decimal or 0x hex. Other models are left alone. Thread-safe.
class TeamRacePlay {
 public:
  static constexpr std::uint32_t kGiroMs = 92345;

  struct Comando {
    enum Tipo { kVelocita, kMessaggio, kBandiere, kIndicatori, kPit, kStop, kSospensioni };
    Tipo tipo = kVelocita;
    int valori[3] = {-1, 0, 0};  // kVelocita: -1 the ride's
    std::string testo;           // kMessaggio: empty for none
  };

  // The words after "at SECONDS" from 'da' on ("team", ...). False for a bad line.
  static bool leggi(const std::vector<std::string>& p, std::size_t da, Comando& comando);
  static bool isComando(const std::string& parola) { return parola == "team"; }
  // Whether the dashboard's stored model code under the root is the team's.
  static bool squadraDelCruscotto(const std::string& root);

  explicit TeamRacePlay(const Ride& ride) : ride_(ride) {}

  void setAttiva(bool attiva);
  bool isAttiva() const;
  void esegui(const Comando& comando);
  // The team's words into the fields of a buffer ending at fineMs.
  void applica(std::uint32_t fineMs, std::uint16_t (&campi)[10][BufferScheda::CAMPI]);

 private:
  const Ride& ride_;
  mutable std::mutex mutex_;
  bool attiva_ = false;
  int velocita_ = -1;
  std::string messaggio_;
  int bandiere_[3] = {};
  int indicatori_ = 0;
  int pit_ = 0;
  int stop_ = 0;
  int sospensioni_ = 0;
};
