#pragma once

#include <QMetaType>
#include <cstdint>

#include "core/SensorSample.h"

// One acquisition packet: ten samples 10 ms apart and the packet's time.
// Sample i stands for the 10-ms slot that ends at tempo - 90 + 10 i, so
// sample 9 is the newest and ends at tempo. A plain value, copied whole
// through queued signals.
class SensorDataPacket {
 public:
  static constexpr int NUMERO_CAMPIONI = 10;

  // Ten cleared samples, tempo 0.
  SensorDataPacket();
  // Copies the ten samples whole.
  SensorDataPacket(const SensorSample (&sorgente)[NUMERO_CAMPIONI], int tempo);

  SensorDataPacket(const SensorDataPacket&) = default;
  SensorDataPacket& operator=(const SensorDataPacket&) = default;

  // Word indice of sample campione.
  std::uint32_t parola(int campione, int indice) const { return campioni[campione].parole[indice]; }
  // Word 14 of sample 0: a period, or one of the three state sentinels.
  std::uint32_t stato() const { return parola(0, SensorSample::MOTORE); }
  // False when sample 0 carries a sentinel: such a packet is never emitted.
  bool isValido() const;

  SensorSample campioni[NUMERO_CAMPIONI];
  // Milliseconds: low 32 bits of the wall-clock time of the schedule, minus 100.
  std::int32_t tempo;
};

static_assert(sizeof(SensorDataPacket) == 844, "the packet travels by value: keep it plain");

Q_DECLARE_METATYPE(SensorDataPacket)
