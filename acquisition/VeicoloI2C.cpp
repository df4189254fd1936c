/*
 * Supplies constant vehicle data; both functions give the same 8.
 */
#include "acquisition/VeicoloI2C.h"
VeicoloI2C leggiVeicoloI2C() { return {8, true, true, true}; }
int tipoMotoCorrente() { return 8; }
