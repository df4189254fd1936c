#pragma once

#include <array>
#include <cstdint>

// The Suzuki GSX-R 1000 2017's diagnosis as the controller keeps it from
// the packets: word 18 of samples 6, 7, 8 and 4. Word 0 bit 7 tells that
// the ECU's diagnostic data is valid; its bits 0..6, the bits 0..7 of words
// 1 and 2 and the bits 0..3 of word 3 are the faults.
using DiagnosiGsxr = std::array<std::uint32_t, 4>;
