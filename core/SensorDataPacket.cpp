/*
 * Builds a packet, cleared or from given samples, and judges it by the first sample's state word
 * alone.
 */
#include "core/SensorDataPacket.h"

SensorDataPacket::SensorDataPacket() : tempo(0) {
  for (SensorSample& campione : campioni) {
    // azzera() skips these two words: without this they would start indeterminate.
    campione.parole[SensorSample::ULTERIORE] = 0;
    campione.parole[SensorSample::OLIO] = 0;
    campione.azzera();
  }
}

SensorDataPacket::SensorDataPacket(const SensorSample (&sorgente)[NUMERO_CAMPIONI], int tempo_)
    : tempo(tempo_) {
  for (int i = 0; i < NUMERO_CAMPIONI; ++i) campioni[i] = sorgente[i];
}

bool SensorDataPacket::isValido() const {
  const std::uint32_t s = stato();
  return s != SensorSample::NESSUN_DATO && s != SensorSample::BUFFER_NON_NUOVO &&
         s != SensorSample::LINK_DISABILITATO;
}
