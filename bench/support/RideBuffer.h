#pragma once

#include <cstdint>

#include "sim/BufferScheda.h"
#include "sim/Ride.h"

// The board's buffer of the built-in ride 20 s after its start: the engine
// running, the bike moving.
inline void rideBuffer(std::uint8_t (&buffer)[BufferScheda::DIMENSIONE]) {
  const Ride ride;
  std::uint16_t fields[10][BufferScheda::CAMPI];
  for (int i = 0; i < 10; ++i) ride.campi(20000 + 10 * i, i, fields[i]);
  BufferScheda::codifica(fields, BufferScheda::Stato(), buffer);
}
