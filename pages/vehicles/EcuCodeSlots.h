#pragma once

#include <array>
#include <cstdint>

// The three error codes an ECU error-code page lists, from the one code the
// ECU reports in each packet: a new code takes the first free slot, a code
// not reported again for 20 updates leaves its slot, the codes behind move
// up in their order, and a code that finds every slot taken raises the
// "more codes" warning until a slot is free again. Ageing counts updates,
// not time. A code of 0 is a code like any other: it fills no slot (an
// empty slot holds 0), but with three codes listed it raises the warning.
class EcuCodeSlots {
 public:
  static constexpr int kPosti = 3;
  // A code last reported by update k is listed through update k + 20.
  static constexpr int kAggiornamentiVisibili = 20;

  // One update with the code of a packet.
  void aggiorna(std::int32_t codice);
  // Empties the list and restarts the update count.
  void azzera();

  // The code of a slot, 0 when it is empty.
  std::int32_t codice(int posto) const { return codice_[std::size_t(posto)]; }
  bool troppiCodici() const { return troppiCodici_; }

 private:
  bool haPostoLibero() const;

  std::array<std::int32_t, kPosti> codice_{};
  // The update that last reported each slot's code.
  std::array<std::int64_t, kPosti> ultimoPassaggio_{};
  // Updates since the last azzera; 64 bits so that no page left open can
  // make it wrap.
  std::int64_t passaggi_ = 0;
  bool troppiCodici_ = false;
};
