/*
 * Maps a motorcycle model number to a CAN profile through fixed ranges, then applies the
 * racing-team override.
 */
#include "acquisition/ProfiloCan.h"

namespace {

// Each range subtracts its own offset: model 14 gives 1, 20 gives 7 and 108 gives 73. Some models
// share a profile, as 47 and 68 do with 21; numbers in the gaps, such as 21 or 62, give 0.
int profiloModello(unsigned t) {
  if (t >= 14 && t <= 20) return static_cast<int>(t - 13);
  if (t == 22) return 8;
  if (t == 24 || t == 26 || t == 28) return 9;
  if (t == 29) return 10;
  if (t >= 36 && t <= 40) return static_cast<int>(t - 25);
  if (t == 41) return 20;
  if (t >= 43 && t <= 46) return static_cast<int>(t - 27);
  if (t >= 47 && t <= 52) return static_cast<int>(t - 26);
  if (t == 55 || t == 56) return static_cast<int>(t - 28);
  if (t >= 57 && t <= 61) return static_cast<int>(t - 27);
  if (t == 63 || t == 73) return 35;
  if (t >= 64 && t <= 67) return static_cast<int>(t - 28);
  if (t == 68) return 21;
  if (t >= 69 && t <= 71) return static_cast<int>(t - 29);
  if (t == 72 || t == 81) return 43;
  if (t >= 75 && t <= 78) return static_cast<int>(t - 31);
  if (t == 80) return 48;
  if (t >= 82 && t <= 89) return static_cast<int>(t - 33);
  if (t == 90 || t == 101) return 57;
  if (t >= 91 && t <= 100) return static_cast<int>(t - 33);
  if (t == 102) return 68;
  if (t >= 104 && t <= 108) return static_cast<int>(t - 35);
  return 0;
}

}  // namespace

int profiloCan(unsigned tipoMoto, bool lon61) {
  const int profilo = profiloModello(tipoMoto);
  // With the key, model 55 gives 29 instead of 27, while 57 keeps 30.
  if (lon61 && (tipoMoto <= 56 || profilo == 0)) return 29;
  return profilo;
}
