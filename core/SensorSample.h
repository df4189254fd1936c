#pragma once

#include <cstdint>

// One 10-ms sample of the acquisition board: 21 raw board words, in the
// order every reader relies on. No engineering units: readers convert them
// through the vehicle conversion settings.
class SensorSample {
 public:
  static constexpr int NUMERO_PAROLE = 21;

  // Word positions.
  static constexpr int ANALOGICO_1 = 0;  // analog inputs 1..12 are words 0..11
  static constexpr int ANALOGICO_9 = 8;  // inputs 9..12 are 16-bit
  static constexpr int DATO_SCHEDA = 12;
  static constexpr int MULTIPLEX = 13;  // tyre values and gear voltage, by sample
  static constexpr int MOTORE = 14;     // engine pulse period, or a state sentinel
  static constexpr int VELOCITA_1 = 15;
  static constexpr int VELOCITA_2 = 16;
  static constexpr int BATTERIA = 17;
  static constexpr int ACQUA = 18;
  static constexpr int ULTERIORE = 19;
  static constexpr int OLIO = 20;

  // Word 14 values that are never a period.
  static constexpr std::uint32_t NESSUN_DATO = 70000;        // no fresh board data
  static constexpr std::uint32_t BUFFER_NON_NUOVO = 71000;   // the board had no new buffer
  static constexpr std::uint32_t LINK_DISABILITATO = 72000;  // link disabled (firmware update)

  // A pulse period meaning "no pulse".
  static constexpr std::uint32_t NESSUN_IMPULSO = 0xFFFF;

  // Clears words 0..18; words 19 and 20 keep their values.
  void azzera();

  std::uint32_t parole[NUMERO_PAROLE];
};
