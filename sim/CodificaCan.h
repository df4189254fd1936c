#pragma once

#include <cstdint>

#include "can/CanDecoders.h"

// The inverse of the decoders: what an ECU puts into a payload so that the
// dashboard reads a given count or value.

// The largest count the field can carry.
std::uint32_t massimoCampo(const CampoCan& campo);
// The payload bits (bit 8 × byte + n) that decide a field's count: bits the
// mask clears and bits below its divisor do not.
std::uint64_t bitSignificativi(const CampoCan& campo);
// The same for an MD entry, whose divisor applies after gain and offset.
std::uint64_t bitSignificativi(const CampoMd& md);
// Writes the count into the field's deciding bits (a Signed16 field: its offset-binary
// word) and the multiplexer value into its byte; other bits stay.
void codificaCampo(std::uint8_t (&dati)[8], const CampoCan& campo, std::uint32_t conto);
// The count that gives `valore` as count × gain + offset, within the field.
std::uint32_t contoPerValore(double valore, float guadagno, float offset, const CampoCan& campo);
// Writes the raw count of an MD entry that decodes to `valore` (the MD
// divisor applies after gain and offset, not to the raw count).
void codificaMd(std::uint8_t (&dati)[8], const CampoMd& md, int valore);
