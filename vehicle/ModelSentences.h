#pragma once

#include <QString>
#include <array>
#include <cstdint>

// Sentence texts for the acquisition board, built from plain values.
namespace veicolo {

// The seven suspension fields of one riding mode of the Ducati V4, unpacked
// from its fixed (F), dynamic (D) and damping (E) words.
std::array<std::uint32_t, 7> campiSospV4(std::uint32_t fisso, std::uint32_t dinamico, std::uint32_t des);
// "$SOSP_V4,...,\r" with those seven fields.
QString fraseSospV4(std::uint32_t fisso, std::uint32_t dinamico, std::uint32_t des);

}  // namespace veicolo
