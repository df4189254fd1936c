// Any words as the error codes an ECU reports, one a packet, with a show of
// the page now and then: the three slots keep their codes first and apart,
// a code just reported is listed unless every slot is taken by others, and
// the warning stands exactly while three others fill the slots.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "pages/vehicles/EcuCodeSlots.h"

namespace {

void verifica(const EcuCodeSlots& slots, std::int32_t c) {
  bool vuoto = false;
  bool presente = false;
  for (int i = 0; i < EcuCodeSlots::kPosti; ++i) {
    const std::int32_t codice = slots.codice(i);
    if (codice == 0) {
      vuoto = true;
      continue;
    }
    if (vuoto) std::abort();  // a listed code behind an empty slot
    for (int j = 0; j < i; ++j)
      if (slots.codice(j) == codice) std::abort();
    presente = presente || codice == c;
  }
  if (slots.troppiCodici() && vuoto) std::abort();
  if (c != 0 && !presente && !slots.troppiCodici()) std::abort();
  if (!vuoto && !presente && !slots.troppiCodici()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  EcuCodeSlots slots;
  // Five bytes an update: a show of the page first when the first is 0xFF,
  // then the code as the packet's word.
  for (std::size_t i = 0; i + 5 <= size; i += 5) {
    if (data[i] == 0xFF) slots.azzera();
    std::uint32_t parola;
    std::memcpy(&parola, data + i + 1, sizeof parola);
    const auto c = static_cast<std::int32_t>(parola);
    slots.aggiorna(c);
    verifica(slots, c);
  }
  return 0;
}
