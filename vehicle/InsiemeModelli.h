#pragma once

#include <cstdint>
#include <initializer_list>

// A fixed set of model codes, tested in constant time: the conversions branch
// on the model for every sample. Codes above 127 are never members.
class InsiemeModelli {
 public:
  constexpr InsiemeModelli(std::initializer_list<std::uint32_t> codici) {
    for (std::uint32_t codice : codici)
      if (codice < 128) bit_[codice / 64] |= std::uint64_t{1} << (codice % 64);
  }

  constexpr bool contiene(std::uint32_t codice) const {
    return codice < 128 && ((bit_[codice / 64] >> (codice % 64)) & 1) != 0;
  }

 private:
  std::uint64_t bit_[2] = {0, 0};
};
