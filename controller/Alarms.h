#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <functional>

#include "controller/ClockMs.h"

class ChannelTable;
class SerialLine2;

// The rider's warnings from the measured values: the four warning lamps of
// the race screen with their hold times, so that a value hovering at its
// threshold does not make them flicker; the 45 alarm channels (seven of them
// the shift light) and the gear, sent to the board as one "$ALLARM," sentence
// for its LEDs; the six per-gear "$FAM_LED" sentences after a resend
// request; and the best-split events of lap timing, lit for 5 s. Sentences go
// out on serial line 2. GUI thread only.
class Alarms {
 public:
  enum Spia { kBatteria, kAcqua, kBenzina, kOlio };
  static constexpr std::int64_t kTenutaMs = 1000;
  static constexpr std::int64_t kTenutaBenzinaLungaMs = 90000;
  static constexpr std::int64_t kEventoBstMs = 5000;
  static constexpr int kFrasiFamLed = 6;

  struct Azioni {
    MonotonicMs trascorsoMs;
    std::function<bool()> avvioInCorso = [] { return false; };
    // The race screen's lamp.
    std::function<void(Spia, bool accesa)> spia = [](Spia, bool) {};
  };

  Alarms(const ChannelTable& tabella, SerialLine2& seriale2, Azioni azioni);

  // The four lamps, on every packet.
  void aggiornaSpie();
  bool isAccesa(Spia spia) const { return lampade_[spia].accesa; }

  // Builds the "$ALLARM," sentence and sends it, on every packet (and
  // between packets when one is missing). The sentence it built last.
  void gestisciAllarmi();
  const QString& ultimaFraseAllarmi() const { return ultimaFrase_; }
  // LED 1..7 of the shift light: 0 off, 1 lit, 2 flashing.
  int statoLed(int led) const { return led >= 1 && led <= 7 ? led_[std::size_t(led - 1)] : 0; }

  // One "$FAM_LED" sentence per call, gears 1 to 6, after reinviaFrasiSbk.
  void inviaFamLed();
  void reinviaFrasiSbk() { famLedDaInviare_ = 0; }
  int frasiFamLedInviate() const { return famLedDaInviare_; }

  // A best-split event n = 1..4 (the "$BST" sentence of that number was due).
  void segnaBst(int n);

 private:
  struct Lampada {
    bool accesa = false;
    std::int64_t cambio = 0;
  };
  void imposta(Spia spia, bool accesa, std::int64_t adesso);
  // The value an alarm channel code watches; previous: the value taken for
  // the channel before in the loop.
  float valore(unsigned codice, float precedente) const;
  bool eventoBst(unsigned codice, std::int64_t adesso);

  const ChannelTable& tabella_;
  SerialLine2& seriale2_;
  Azioni azioni_;
  std::array<Lampada, 4> lampade_{};
  std::array<int, 7> led_{};
  std::array<bool, 4> bst_{};
  std::array<std::int64_t, 4> bstQuando_{};
  int famLedDaInviare_ = kFrasiFamLed;
  QString ultimaFrase_;
};
