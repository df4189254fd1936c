#pragma once

#include <string>

// One analog input of the acquisition board as the vehicle settings keep it:
// its display name and its values at raw 0 and raw 1023.
struct DatiCanaleAnalogico {
  std::string nome;
  float minimo = 0.0f;
  float massimo = 0.0f;
};
