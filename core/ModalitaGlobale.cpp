/*
 * Keeps the mode number and its file in step, and selects the visual settings that go with it.
 */
#include "core/ModalitaGlobale.h"

#include <unistd.h>
#include <fstream>
#include <locale>
#include <string>

#include "core/Paths.h"
#include "core/VisualSettings.h"

int modalitaGlobale = 0;

namespace {
std::string modeFile() { return PATH_SETTINGS_DIR + "modalitaGlobale.cfg"; }
}  // namespace

bool salvaModalitaGlobale() {
  std::ofstream out(modeFile(), std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.imbue(std::locale::classic());
  out << modalitaGlobale << '\n';
  out.flush();
  // Stream failures stick, so the single test after closing covers opening, writing and flushing.
  out.close();
  ::sync();
  return !out.fail();
}

void caricaModalitaGlobale() {
  std::ifstream in(modeFile(), std::ios::binary);
  if (!in) {
    // Returns without touching currentVisualSettings, which keeps pointing where it did.
    salvaModalitaGlobale();
    return;
  }
  in.imbue(std::locale::classic());
  unsigned mode = 0;
  in >> mode;
  // No leading number, or one too large for the type: track.
  if (in.fail()) mode = 0;
  // "1" gives road; "2" gives track, and the number is brought back to 0 as well.
  const bool road = mode == 1;
  modalitaGlobale = road ? 1 : 0;
  currentVisualSettings = road ? &visualSettingsStrada : &visualSettingsPista;
}
