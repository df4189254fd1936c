#pragma once

#include <cstdint>

class SensorDataPacket;

namespace veicolo {

// Model value 0..9 of a packet: the ECU values that the board puts into
// words 17 to 20 of its samples, unpacked as the model lays them out. Value
// 2 is the battery in tenths of a volt; index 0 and indexes above 9 give 0.
std::int32_t valoreDaPacchettoCan(std::uint32_t modello, std::uint32_t indice,
                                  const SensorDataPacket& pacchetto);

}  // namespace veicolo
