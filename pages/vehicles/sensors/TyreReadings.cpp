#include "pages/vehicles/sensors/TyreReadings.h"

#include <cstdint>

#include "core/SensorDataPacket.h"
#include "vehicle/ConversionSettings.h"

TyreReadings TyreReadings::dalPacchetto(const SensorDataPacket& pacchetto) {
  const auto grezzo = [&pacchetto](int campione) {
    return int(std::int32_t(pacchetto.campioni[campione].parole[SensorSample::MULTIPLEX]));
  };
  TyreReadings letture;
  for (int ruota : {kAnteriore, kPosteriore}) {
    const int primo = 3 * ruota;
    letture.pressione[ruota] = conversionSettings.pressioneDaRaw(grezzo(primo));
    letture.temperatura[ruota] = conversionSettings.temperaturaDaRaw(grezzo(primo + 1));
    letture.batteria[ruota] = conversionSettings.valoreGrezzo(grezzo(primo + 2));
  }
  return letture;
}
