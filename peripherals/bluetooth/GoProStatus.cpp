/*
 * Reads recording state and battery from a status answer by position; a shorter answer leaves that
 * field empty.
 */
#include "peripherals/bluetooth/GoProStatus.h"

#include <cstdint>

namespace GoProStatus {

Stato leggi(const QByteArray& risposta) {
  Stato stato;
  if (risposta.size() >= 6) stato.registra = (static_cast<std::uint8_t>(risposta.at(5)) & 0x0F) == 1;
  if (risposta.size() >= 9) stato.batteria = static_cast<std::uint8_t>(risposta.at(8));
  return stato;
}

}  // namespace GoProStatus
