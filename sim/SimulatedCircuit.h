#pragma once

#include "gps/Track.h"
#include "sim/GpsSimulator.h"

// The simulator's circuit as the dashboard keeps it: its name, finish line
// and three split lines.
Track simulatedCircuit(const GpsSimulator& gps);
