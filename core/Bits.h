#pragma once

#include <cstdint>

// Whether bit n (0 the lowest) of a board or ECU word is set.
inline bool bit(std::uint32_t parola, int n) { return ((parola >> n) & 1u) != 0; }
