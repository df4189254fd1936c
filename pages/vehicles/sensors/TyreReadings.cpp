/*
 * Builds the readings of both wheels from one of two sources. dalPacchetto() passes raw packet
 * words through conversionSettings and leaves valida at its default of true. dalCan() takes ready
 * values from channels, checks the received identifier against the stored one and converts the
 * units itself. Neither keeps anything between calls.
 */
#include "pages/vehicles/sensors/TyreReadings.h"

#include <QString>
#include <cstdint>
#include <string>

#include "core/AcquisitionSettings.h"
#include "core/SensorDataPacket.h"
#include "core/VisualSettings.h"
#include "ui/CockpitAccess.h"
#include "vehicle/ConversionSettings.h"

namespace {

constexpr int kPrimoCanale[2] = {118, 123};
enum Scostamento { kIdAlto, kIdBasso, kBatteria, kTemperatura, kPressione };
constexpr float kPsiPerBar = 14.5f;

// As the dashboard's ARM processor converts: negative and not-a-number
// to 0, past the range to its top.
std::uint32_t inUnsigned32(float valore) {
  if (!(valore > 0.0f)) return 0;
  // The limit is 2^32. Converting a float that large to 32 bits is undefined in C++, so it is
  // caught before the cast.
  if (valore >= 4294967296.0f) return UINT32_MAX;
  return std::uint32_t(valore);
}

// The stored identifier: decimal digits, anything else reads 0.
std::uint32_t identificativo(const std::string& testo) {
  return QString::fromStdString(testo).toUInt(nullptr, 10);
}

}  // namespace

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

TyreReadings TyreReadings::dalCan(const CockpitAccess& cockpit) {
  const unsigned unita = currentVisualSettings->getUnitaVel();
  const std::uint32_t memorizzato[2] = {identificativo(acquisitionSettings.getId1Code()),
                                        identificativo(acquisitionSettings.getId2Code())};
  TyreReadings letture;
  for (int ruota : {kAnteriore, kPosteriore}) {
    const auto canale = [&](int scostamento) {
      return cockpit.getValoreCanaleCan(kPrimoCanale[ruota] + scostamento);
    };
    // The identifier arrives as two 16-bit halves: 152 and 38527 give 152 * 65536 + 38527 =
    // 9999999. A 7-digit number stays below 2^24, so the float sum is exact.
    const std::uint32_t ricevuto = inUnsigned32(canale(kIdAlto) * 65536.0f + canale(kIdBasso));
    letture.valida[ruota] = memorizzato[ruota] != 0 && memorizzato[ruota] == ricevuto;
    letture.batteria[ruota] = canale(kBatteria);
    letture.temperatura[ruota] = canale(kTemperatura);
    letture.pressione[ruota] = canale(kPressione);
    // For example, 20 degrees Celsius becomes 68 Fahrenheit, and 2 bar becomes 29 psi.
    if (unita == 1 || unita == 3)
      letture.temperatura[ruota] = letture.temperatura[ruota] * 9.0f / 5.0f + 32.0f;
    if (unita == 1 || unita == 2) letture.pressione[ruota] *= kPsiPerBar;
  }
  return letture;
}
