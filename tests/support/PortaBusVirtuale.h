#pragma once

#include <cstdint>

// A free loopback port for this process's virtual CAN bus, chosen once (the
// bus's server lives as long as the process) and given to the platform, so
// that test programs run side by side each on a bus of its own.
std::uint16_t usaPortaBusVirtuale();
