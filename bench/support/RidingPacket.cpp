/*
 * Derives each signal from one step count that runs on across packets, so packet n + 1 continues
 * where packet n ended; only the time stamp comes from the clock.
 */
#include "bench/support/RidingPacket.h"

#include <QDateTime>
#include <cstdint>

#include "vehicle/SpeedConversions.h"

SensorDataPacket pacchettoDiCorsa(unsigned n) {
  SensorDataPacket p;
  p.tempo = static_cast<std::int32_t>(static_cast<std::uint32_t>(QDateTime::currentMSecsSinceEpoch()));
  for (int s = 0; s < SensorDataPacket::NUMERO_CAMPIONI; ++s) {
    // Packet 2, sample 3 is step 23: 5690 revolutions and wheel words of 377.
    const unsigned passo = n * 10 + unsigned(s);  // 10 ms steps
    const int giri = 5000 + int(passo % 300) * 30;
    SensorSample& campione = p.campioni[s];
    campione.parole[SensorSample::MOTORE] = std::uint32_t(veicolo::periodoDaRpm(giri));
    // Falls from 400 to 101 as the engine speed climbs, so it never reaches zero.
    campione.parole[SensorSample::VELOCITA_1] = 400 - (passo % 300);
    campione.parole[SensorSample::VELOCITA_2] = 400 - (passo % 300);
    campione.parole[SensorSample::BATTERIA] = 700 + (passo / 50) % 20;
    for (int w = 0; w < 8; ++w) campione.parole[w] = (passo * 3 + unsigned(w) * 101) % 1024;
  }
  return p;
}
