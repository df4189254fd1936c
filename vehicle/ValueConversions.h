#pragma once

#include <array>
#include <cstdint>

// The arithmetic behind the vehicle conversions, free of any settings object:
// the caller passes the scaling and the model code it has cached. Every
// function answers a number for any input; none divides an integer by zero or
// turns a NaN or an infinity into an integer.
namespace veicolo {

// Truncated toward zero; beyond the 32-bit range the nearest limit, NaN 0.
std::int32_t saturaInt(double valore);
// The 64-bit result of integer steps, brought into the 32-bit range.
std::int32_t saturaInt(std::int64_t valore);
// Always finite: NaN gives 0, beyond the float range the largest float.
float valoreFinito(double valore);

// Fahrenheit from Celsius.
double fahrenheit(double celsius);

// A 10-bit reading on the line from minimo (raw 0) to massimo (raw 1023); a
// reversed scale (minimo above massimo) is computed from its other end.
float scalaLineare(float minimo, float massimo, std::int32_t raw);

// Sensor table of numeroPunti points spread evenly over 0..1023, with raw
// values outside extrapolated along the first or last segment. numeroPunti is
// brought into 2..10, the size of the table.
float valoreTabella(const float (&punti)[10], std::uint32_t numeroPunti, std::int32_t raw);

// A value turned back into the 10-bit reading of the scale minimo..massimo,
// truncated; negative readings give 0, and an empty scale the largest reading
// (or 0 when the value does not lie above minimo).
std::int32_t rawSuScala(float valore, float minimo, float massimo);

// Offset of a user CAN channel's raw format: 1 8-bit, 2 16-bit offset binary.
std::int32_t biasFormato(std::int32_t formato);
// User CAN decoding: offset + (raw - bias) x gain.
double decodificaCanUtente(float guadagno, float offset, std::int32_t formato, std::int32_t raw);

// Water temperature in degrees C from the motorcycle's own sensor (no CAN
// setting), by model code.
double temperaturaAcquaSensore(std::uint32_t modello, std::int32_t raw);

// Tyre values from the board; the unit option chooses psi (1, 2) and F (1, 3).
float pressioneGomma(std::int32_t raw, std::uint32_t unita);
float temperaturaGomma(std::int32_t raw, std::uint32_t unita);
bool unitaFahrenheit(std::uint32_t unita);

// Battery voltage in volts by model code.
float tensioneBatteria(std::uint32_t modello, std::int32_t raw);

// Engine temperature of the models that report it in the packet words:
// word 18 of sample 1 read as signed (x) and word 18 of sample 9.
std::int32_t temperaturaMotore(std::uint32_t modello, std::int32_t x, std::uint32_t parola18Campione9);

// The NTC on word 18 of sample 9 of model 57, in degrees C before truncation.
double temperaturaNtc57(std::uint32_t raw);

// The gear from the gear sensor's 10-bit reading of 0..5 V: the gear of the
// calibrated voltage nearest to it. The seven voltages belong to the gears
// 1, 0 (neutral), 2, 3, 4, 5 and 6; on a tie the earlier one wins.
std::int32_t marciaDaTensione(std::int32_t raw, const std::array<float, 7>& tensioni);
// The gear 1..6 of an ECU that numbers its gears 1, 4, 7, 8, 11 and 13; 0
// (neutral) for any other code.
std::int32_t marciaDaCodiceEcu(std::int32_t codice);

}  // namespace veicolo
