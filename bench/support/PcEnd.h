#pragma once

#include <cstdint>
#include <string>

// The PC application's two ends of the PC link, for the measuring programs.

// A TCP connection to the data-exchange server on loopback; -1 when none.
int connectLoopback(std::uint16_t port);

// The PC's end of the simulated USB cable (boardsim's pseudo-terminal),
// raw at 115200 baud as the PC application opens it; -1 when it does not open.
int openCablePcEnd(const std::string& path, bool nonBlocking);
