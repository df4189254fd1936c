#pragma once

#include "core/SensorDataPacket.h"

// Packet n of a ride, 100 ms apart: the engine speed climbs from 5000 to
// 14000 revolutions in 3 s and drops at the gear change, the wheel turns
// at a speed that follows it, and analog inputs 1 to 8 move.
SensorDataPacket pacchettoDiCorsa(unsigned n);
