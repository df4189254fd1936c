#pragma once

// TEMPORARY until the vehicle settings land.
struct VeicoloI2C {
  int tipoMoto;
  bool filtroParola18;
  bool filtroParola20;
  bool capacitaScheda;
};
VeicoloI2C leggiVeicoloI2C();
int tipoMotoCorrente();
