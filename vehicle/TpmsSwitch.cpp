/*
 * Compares the stored switch with the requested value, so that channels change only on a
 * transition to or from 1.
 */
#include "vehicle/TpmsSwitch.h"

#include "can/CanSettings.h"
#include "core/AcquisitionSettings.h"
#include "core/Edition.h"

TpmsSwitch::TpmsSwitch() : TpmsSwitch(acquisitionSettings, canSettings) {}

TpmsSwitch::TpmsSwitch(AcquisitionSettings& acquisizione, CanSettings& can)
    : acquisizione_(acquisizione), can_(can) {}

void TpmsSwitch::imposta(unsigned valore) {
  if constexpr (Edition::bluetoothOnly) {
    // Read before the setter below overwrites it: 0 to 1 installs, 1 to 0 resets, 1 to 1 does
    // neither.
    const bool eraAcceso = acquisizione_.getTpms_attivo() == 1;
    if (valore == 1 && !eraAcceso) can_.impostaDefaultTpms();
    if (valore != 1 && eraAcceso) can_.resetUltimiCanali();
  }
  acquisizione_.setTpms_attivo(valore);
}

bool TpmsSwitch::modelloCambiato() {
  if constexpr (Edition::bluetoothOnly) {
    if (acquisizione_.getTpms_attivo() != 0) {
      can_.impostaDefaultTpms();
      return true;
    }
  }
  return false;
}
