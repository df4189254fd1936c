// Any bytes as the acquisition board's buffer: decoding must never read
// outside it, every 10-bit field must stay below 1024, and the power state
// must follow the status word or the power byte.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "acquisition/BusI2c.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::uint8_t buffer[BUFFER_SCHEDA] = {};
  std::memcpy(buffer, data, size < sizeof buffer ? size : sizeof buffer);
  const std::uint16_t previous =
      size > sizeof buffer + 1 ? data[sizeof buffer] | (data[sizeof buffer + 1] << 8) : 0;
  for (bool completa : {true, false}) {
    BloccoDecodificato blocco = {};
    decodificaBufferScheda(buffer, completa, previous, blocco);
    for (const auto& record : blocco.h)
      for (int f = 3; f <= 14; ++f)
        if (record[f] > 1023) std::abort();
    std::uint32_t stato;
    std::memcpy(&stato, buffer + OFFSET_STATO, sizeof stato);
    if (stato >= (1u << 23)) {
      if (blocco.alimentazione != static_cast<std::uint16_t>((stato >> 16) - 128)) std::abort();
    } else if (blocco.alimentazione != (completa ? buffer[OFFSET_ALIMENTAZIONE] : previous)) {
      std::abort();
    }
  }
  return 0;
}
