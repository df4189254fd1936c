#pragma once

#include <cstdint>

// Wheel and engine pulse periods, speeds and engine speeds, free of any
// settings object. Wheel periods count 25.6 us, engine periods 1.6 us;
// 65535 is the period of no pulse. Speeds are knots.
namespace veicolo {

constexpr std::int32_t PERIODO_NESSUN_IMPULSO = 65535;

// Speed of a wheel measured by the board, limited to 0..350 knots. A crown
// of 0 counts as 1.
float velocitaDaPeriodo(std::int32_t raw, float circonferenza, std::uint32_t pignone, std::uint32_t corona);
// The wheel period 1..65535 of a speed (65535 for a speed under one knot or a
// crown of 0). A circumference or pinion of 0 counts as 1.
std::int32_t periodoDaVelocita(float nodi, float circonferenza, std::uint32_t pignone, std::uint32_t corona);

// Engine speed from the board's period. With no pulses-per-turn setting the
// board halves its count, and periods above 32766 mean a stopped engine.
std::int32_t rpmDaPeriodo(std::int32_t raw, std::uint32_t impulsiMotore);
// The engine period of an engine speed, not yet limited: 65535 for 0 rpm.
std::int32_t periodoDaRpm(std::int32_t rpm);

// An engine speed in the form the board compares with for this model.
std::int32_t rpmPerModello(std::uint32_t modello, std::int32_t rpm);

}  // namespace veicolo
