#pragma once

// The board's CAN profile (1..73, 0 none) of a motorcycle model. With the
// racing-team key set, models up to 56 and models without a profile use 29.
int profiloCan(unsigned tipoMoto, bool lon61);
