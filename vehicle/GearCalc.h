#pragma once

#include <cstdint>
#include <istream>
#include <string>

class ConversionSettings;

// Learns the six gear ratios from a session recorded at 100 Hz: the ratio of
// engine period to wheel period stays nearly constant in each gear, so the
// ratios of the ride cluster around six values, which are stored as the
// vehicle settings' gears 1 to 6 (the largest ratio is first gear).
class GearCalc {
 public:
  // At most this many ratios are clustered (one every 100 ms: 20 minutes).
  static constexpr int kMassimoRapporti = 12000;
  // The sixth cluster must count more ratios than this: 7.5 s in that gear.
  static constexpr int kMinimoConteggio = 74;

  explicit GearCalc(ConversionSettings& impostazioni) : impostazioni_(impostazioni) {}

  // The results of calcolaDaFile and calcola: fewer than six ratios (or no
  // file), nothing stored; six stored and the settings file written; six
  // set in the settings but their file not written.
  static constexpr int kNonTrovate = 0;
  static constexpr int kMemorizzate = 1;
  static constexpr int kNonSalvate = -1;

  int calcolaDaFile(const std::string& percorso);
  int calcola(std::istream& in);

  // The whole hundredths of the time field of a "$VAL,100," line; -1 for any
  // other line or a time that does not read.
  static std::int32_t valoreDaRiga(const std::string& riga);
  // Engine period x 10 / wheel period 1 of a "$VAL,100," line; -1 unless both
  // are non-zero integers.
  static float rapportoDaRiga(const std::string& riga);
  // The gear value that models 17 and 18 store for a ratio.
  std::int32_t valoreMarciaDucati(std::int32_t rapporto) const;

 private:
  ConversionSettings& impostazioni_;
};
