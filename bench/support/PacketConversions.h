#pragma once

#include "core/SensorDataPacket.h"

// The conversions that run for every sensor packet, one every 100 ms on the
// board, on a motorcycle set up as on a track day.
namespace PacketConversions {

// Inputs 1..4 through sensor tables, the others on linear scales, one of
// them reversed. No CAN presets are built, so wheel and engine speeds come
// from the board's pulse periods, the longer path. Written to the vehicle
// file under the root folder and loaded into the global settings.
void configureTrackDayVehicle();

// Ten samples of a running engine: the words change from sample to sample.
SensorDataPacket runningEngine();

// Each sample's twelve analog inputs, two wheel speeds and engine speed in
// their displayed form; the same in the form the data logger records; the
// per-packet model values. Each answers a sum, so that nothing is optimised out.
float displayed(const SensorDataPacket& p);
int recorded(const SensorDataPacket& p);
float modelValues(const SensorDataPacket& p);

}  // namespace PacketConversions
