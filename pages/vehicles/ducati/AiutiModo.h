#pragma once

// The aids of one of a Ducati's riding modes as the vehicle settings keep
// them, a set for each mode.
struct AiutiModo {
  int abs = 0, aps = 0, ebc = 0, dqs = 0, dda = 0, dtc = 0, dwc = 0;

  void leggi(unsigned modo);
  // DDA is stored as on or off. The settings file is written by the caller.
  void salva(unsigned modo) const;
};
