#pragma once

#include <string>

// In simulation a key of the board is its GPIO value file under the root
// folder: "0" while pressed, "1" while released, one byte written in place at
// offset 0, so that a reader never finds the file empty. boardsim and the
// dashboard's arrow keys write it alike; the key threads read it as on the
// board.
namespace SimulatedKey {

// False, with the reason on standard error, when the file cannot be written.
bool imposta(const std::string& percorso, bool premuto);

}  // namespace SimulatedKey
