/*
 * Converts between pulse periods and speeds in both directions and puts engine speeds into the
 * form each model's board compares with. Period and speed are reciprocal, so the zero cases are
 * caught before dividing and the no-pulse period stands for standstill. rpmPerModello looks for
 * the model among fixed groups and single codes and falls back on periodoDaRpm when none matches.
 */
#include "vehicle/SpeedConversions.h"

#include <algorithm>
#include <cmath>

#include "vehicle/InsiemeModelli.h"
#include "vehicle/ValueConversions.h"

namespace veicolo {

// The periods the data logger records come from these single-precision steps:
// the figures of a round trip (a period of 1000 read back as 999) depend on them.

float velocitaDaPeriodo(std::int32_t raw, float circonferenza, std::uint32_t pignone, std::uint32_t corona) {
  if (raw == 0 || raw == PERIODO_NESSUN_IMPULSO) return 0.0f;
  const float tempo = raw * 25.6e-6f;
  const float denti = corona == 0 ? 1.0f : static_cast<float>(corona);
  // A period of 1000 is 0.0256 s, or 39.0625 turns a second; with a circumference of 2000 and
  // equal pinion and crown that is 281.25 km/h, about 151.9 knots.
  const float kmh = 1.0f / tempo * 3.6f * static_cast<float>(pignone) / denti * circonferenza / 1000.0f;
  const float nodi = kmh / 1.852f;
  if (std::isnan(nodi) || nodi < 0.0f) return 0.0f;
  return std::min(nodi, 350.0f);
}

std::int32_t periodoDaVelocita(float nodi, float circonferenza, std::uint32_t pignone, std::uint32_t corona) {
  if (saturaInt(static_cast<double>(nodi)) == 0 || corona == 0) return PERIODO_NESSUN_IMPULSO;
  const float ruota = circonferenza == 0.0f ? 1.0f : circonferenza;
  const float denti = pignone == 0 ? 1.0f : static_cast<float>(pignone);
  const float giriRuota = (nodi * 1000.0f * 1.852f / ruota / denti * static_cast<float>(corona)) / 3.6f;
  const float periodo = 1.0f / giriRuota / 25.6e-6f;
  // The lower bound matters: a period of 0 would be read back as standstill.
  return std::clamp(saturaInt(static_cast<double>(periodo)), 1, PERIODO_NESSUN_IMPULSO);
}

std::int32_t rpmDaPeriodo(std::int32_t raw, std::uint32_t impulsiMotore) {
  if (raw == PERIODO_NESSUN_IMPULSO) return 0;
  if (impulsiMotore == 0 && raw > 32766) return 0;
  // A raw 0 counts as 1 to keep the division finite. A raw 6250 is 0.01 s, about 6000 rpm.
  const float periodo = (raw == 0 ? 1 : raw) * 0.0000016;
  return saturaInt(static_cast<double>(60.0f / periodo));
}

std::int32_t periodoDaRpm(std::int32_t rpm) {
  if (rpm == 0) return PERIODO_NESSUN_IMPULSO;
  const float minuto = 60.0 / rpm;
  return saturaInt(minuto / 0.0000016);
}

std::int32_t rpmPerModello(std::uint32_t modello, std::int32_t rpm) {
  constexpr InsiemeModelli kInvariato{14, 17, 18, 22, 29, 36, 37, 38, 39, 40, 41,  46,  47,  49,  50, 51, 52,
                                      56, 58, 59, 61, 64, 66, 68, 69, 71, 75, 77,  78,  80,  82,  84, 85, 87,
                                      88, 89, 90, 91, 92, 93, 94, 95, 97, 98, 100, 101, 102, 104, 105};
  constexpr InsiemeModelli kPer4{15, 16, 19, 20};
  constexpr InsiemeModelli kPer2564{44, 45, 55, 63, 72, 73, 81};
  constexpr InsiemeModelli kDiviso5{43, 76, 106, 107, 108};
  if (kInvariato.contiene(modello)) return rpm;
  // Multiplied in 64 bits so that a large rpm is limited, not wrapped.
  if (kPer4.contiene(modello)) return saturaInt(std::int64_t{rpm} * 4);
  if (kPer2564.contiene(modello)) return saturaInt(rpm * 2.564);
  if (kDiviso5.contiene(modello)) return rpm / 5;
  if (modello == 60) return saturaInt(rpm / 61.35);
  if (modello == 96) return saturaInt(rpm / 0.390625);
  if (modello == 70) return saturaInt(rpm / 0.391);
  // Periods shrink as rpm grows: 6000 rpm gives about 6250, and from about 572 rpm down to 0 the
  // result is 65535.
  return std::clamp(periodoDaRpm(rpm), 0, PERIODO_NESSUN_IMPULSO);
}

}  // namespace veicolo
