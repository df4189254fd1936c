/*
 * Extracts the rate, checking the size before each byte is read.
 */
#include "peripherals/bluetooth/HeartRateMeasurement.h"

#include <cstdint>

namespace HeartRateMeasurement {

std::optional<int> battito(const QByteArray& valore) {
  const auto byte = [&valore](int i) { return static_cast<int>(static_cast<std::uint8_t>(valore.at(i))); };
  if (valore.size() < 2) return std::nullopt;
  if ((byte(0) & 0x01) == 0) return byte(1);
  if (valore.size() < 3) return std::nullopt;
  // Bytes 01 2C 01 give 44 + 256 = 300, over the maximum, hence nothing.
  const int battito = byte(1) | byte(2) << 8;
  if (battito > kBattitoMassimo) return std::nullopt;
  return battito;
}

}  // namespace HeartRateMeasurement
