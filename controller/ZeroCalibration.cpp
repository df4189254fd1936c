/*
 * Shifts the scales of two analog inputs so that their present readings mean zero, then saves
 * them.
 */
#include "controller/ZeroCalibration.h"

#include "controller/ChannelTable.h"
#include "vehicle/ConversionSettings.h"

void calibraZeroAnalogici(const ChannelTable& tabella, const std::function<void()>& inviaAllaScheda) {
  // Inputs 2 and 3 read raw channels 1 and 2, 10-bit counts.
  for (int ingresso : {2, 3}) {
    DatiCanaleAnalogico dati = conversionSettings.canaleAnalogico(ingresso);
    const float ampiezza = dati.massimo - dati.minimo;
    const float r = float(tabella.valoreIntero(unsigned(ingresso - 1)));
    // With a scale of 0 to 150 and r = 341, minimo becomes -50 and massimo 100, so count 341 reads
    // -50 + 150 / 3 = 0.
    dati.minimo = (-r / 1023.0f) * ampiezza;
    dati.massimo = ampiezza + dati.minimo;
    conversionSettings.setCanaleAnalogico(ingresso, dati);
  }
  conversionSettings.salva();
  const unsigned modello = conversionSettings.getTipoMoto();
  if (modello == 37 || modello == 46) inviaAllaScheda();
}
