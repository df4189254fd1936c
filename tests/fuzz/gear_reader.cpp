// Any bytes as a session data file for the gear calculation: each line's
// time and ratio readers answer a number or their "none", the whole file one
// of the calculation's results, and six stored gears come largest first.
#include <QtGlobal>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "platform/RootFolder.h"
#include "vehicle/ConversionSettings.h"
#include "vehicle/GearCalc.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

void silent(QtMsgType, const QMessageLogContext&, const QString&) {}

ConversionSettings& impostazioni() {
  static ConversionSettings settings(RootFolder::resolve("/conversionSettings.cfg"));
  return settings;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qInstallMessageHandler(silent);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string testo(reinterpret_cast<const char*>(data), size);
  std::istringstream righe(testo);
  for (std::string riga; std::getline(righe, riga);) {
    const std::int32_t tempo = GearCalc::valoreDaRiga(riga);
    check(tempo >= -1);
    const float rapporto = GearCalc::rapportoDaRiga(riga);
    check(rapporto == -1 || (std::isfinite(rapporto) && rapporto != 0));
  }

  ConversionSettings& settings = impostazioni();
  // The first byte picks the pulses per turn (0 doubles every ratio) and the
  // model; the settings are written only when they change, a refresh being
  // far dearer than the reading under test.
  const unsigned impulsi = size > 0 ? data[0] % 3 : 2;
  const unsigned modello = size > 0 && data[0] & 0x80 ? 17 : 8;
  if (settings.leggiMotoreImpu() != impulsi) settings.setMotoreImpu(impulsi);
  if (settings.getTipoMoto() != modello) settings.setTipoMoto(modello);
  static bool memorizzate = true;  // the defaults are not 0
  if (memorizzate)
    for (int n = 1; n <= 6; ++n) settings.setGears(n, 0);
  std::istringstream in(testo);
  const int esito = GearCalc(settings).calcola(in);
  check(esito == GearCalc::kNonTrovate || esito == GearCalc::kMemorizzate || esito == GearCalc::kNonSalvate);
  // Gears set whether or not their file could be written.
  memorizzate = esito != GearCalc::kNonTrovate;
  if (memorizzate)
    for (int n = 2; n <= 6; ++n)
      check(settings.getTipoMoto() == 17 || settings.leggiGears(n - 1) >= settings.leggiGears(n));
  else
    for (int n = 1; n <= 6; ++n) check(settings.leggiGears(n) == 0);
  return 0;
}
