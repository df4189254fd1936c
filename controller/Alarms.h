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

  // What the data logger's board shows on its LEDs in place of a display:
  // three characters after the gear of its "$ALLARM," sentence.
  struct StatoRegistratore {
    bool gpsPreciso = false;
    bool gpsRicevuto = false;
    // A data file or the USB key failed, or the store ran out, this run.
    bool erroreLogger = false;
    bool registrazione = false;
    // The USB key or the PC cable connected.
    bool chiavettaOCavo = false;
    bool canAttivo = false;
  };
  // GPS: '2' precise, '1' heard, '0' silent. Logger: '1' error, '4'
  // recording, '3' key or cable, '0' idle. CAN: two pulses of four packets
  // with two between, once every kFasi packets: '3' with CAN traffic, '1'
  // without, '0' between.
  static constexpr int kFasi = 40;
  static QString caratteriRegistratore(const StatoRegistratore& stato, int fase);
  static constexpr std::int64_t kTenutaMs = 1000;
  static constexpr std::int64_t kTenutaBenzinaLungaMs = 90000;
  static constexpr std::int64_t kEventoBstMs = 5000;
  static constexpr int kFrasiFamLed = 6;

  struct Azioni {
    MonotonicMs trascorsoMs;
    std::function<bool()> avvioInCorso = [] { return false; };
    // The race screen's lamp.
    std::function<void(Spia, bool accesa)> spia = [](Spia, bool) {};
    // The data logger's state for its three characters.
    std::function<StatoRegistratore()> statoRegistratore = [] { return StatoRegistratore(); };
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

  // At the start of every sensor packet: the phase of the data logger's CAN
  // pulse moves on (a sentence sent between packets repeats it).
  void avanzaFase() { fase_ = (fase_ + 1) % kFasi; }
  int fase() const { return fase_; }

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
  int fase_ = 0;
  QString ultimaFrase_;
};
