#pragma once

#include <vector>

#include "display/ModelLayout.h"

// The model layouts of the Ducati, BMW, MV Agusta and Aprilia codes.
const std::vector<ModelLayout::Layout>& layoutDucatiBmwMvAprilia();
