#pragma once

#include <vector>

#include "display/ModelLayout.h"

// The model layouts of the Kawasaki, Honda, Suzuki and Yamaha codes, of the
// championship and data-acquisition ECUs (Motec, Mectronik, MK7) and of the
// GMT94 team.
const std::vector<ModelLayout::Layout>& layoutKawasakiHondaSuzukiYamaha();
