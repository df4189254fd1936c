#pragma once

#include <cstdint>

// A time window of the controller: running from the first packet or fix
// that met its condition until its deadline, tested on arrival, never a
// timer. Its resolution is so the period of what tests it.
struct TimeWindow {
  bool attiva = false;
  std::int64_t scadenza = 0;

  void avvia(std::int64_t adesso, std::int64_t durata) {
    attiva = true;
    scadenza = adesso + durata;
  }
  void ferma() { attiva = false; }
  // Running, and its deadline lies before now.
  bool scaduta(std::int64_t adesso) const { return attiva && scadenza < adesso; }
};
