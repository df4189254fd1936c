/*
 * Keeps the listed codes packed at the front, oldest entry first; an update refreshes, expires,
 * closes gaps and then inserts, in that order, so a code reported now cannot expire and a slot
 * freed now can be reused at once.
 */
#include "pages/vehicles/EcuCodeSlots.h"

void EcuCodeSlots::azzera() {
  codice_.fill(0);
  passaggi_ = 0;
  troppiCodici_ = false;
}

bool EcuCodeSlots::haPostoLibero() const {
  for (std::int32_t c : codice_)
    if (c == 0) return true;
  return false;
}

void EcuCodeSlots::aggiorna(std::int32_t c) {
  const std::int64_t prima = passaggi_;
  const std::int64_t adesso = ++passaggi_;
  for (int i = 0; i < kPosti; ++i)
    if (codice_[std::size_t(i)] == c) ultimoPassaggio_[std::size_t(i)] = adesso;
  // A code last reported by update 5 stays at update 25 (5 < 24 - 19 is false) and goes at update
  // 26 (5 < 25 - 19).
  for (int i = 0; i < kPosti; ++i)
    if (ultimoPassaggio_[std::size_t(i)] < prima - (kAggiornamentiVisibili - 1)) codice_[std::size_t(i)] = 0;
  // The codes still listed move up, in their order.
  int libero = 0;
  for (int i = 0; i < kPosti; ++i) {
    if (codice_[std::size_t(i)] == 0) continue;
    codice_[std::size_t(libero)] = codice_[std::size_t(i)];
    ultimoPassaggio_[std::size_t(libero)] = ultimoPassaggio_[std::size_t(i)];
    ++libero;
  }
  for (int i = libero; i < kPosti; ++i) codice_[std::size_t(i)] = 0;

  bool presente = false;
  for (std::int32_t listato : codice_) presente = presente || listato == c;
  if (!presente) {
    if (libero < kPosti) {
      codice_[std::size_t(libero)] = c;
      ultimoPassaggio_[std::size_t(libero)] = adesso;
      troppiCodici_ = false;
    } else {
      troppiCodici_ = true;
    }
  }
  if (haPostoLibero()) troppiCodici_ = false;
}
