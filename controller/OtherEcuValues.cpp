/*
 * Decodes the words of four groups of ECUs and hands the values to the race screen. The GSX-R
 * method acts only when a word has changed, and the last two methods only while the race screen is
 * shown. The Motec method keeps its waiting state across packets, so it must be called repeatedly
 * for a traction level to be confirmed and enter the vehicle settings.
 */
#include "controller/OtherEcuValues.h"

#include <utility>

#include "acquisition/I2C.h"
#include "core/Bits.h"
#include "core/SensorDataPacket.h"
#include "display/RaceWidgetQuor.h"
#include "ui/GuiController.h"
#include "ui/PageId.h"
#include "vehicle/ConversionSettings.h"

OtherEcuValues::OtherEcuValues(RaceWidgetQuor& schermo, I2C& i2c, GuiController& gui, MonotonicMs trascorsoMs)
    : schermo_(schermo), i2c_(i2c), gui_(gui), trascorsoMs_(std::move(trascorsoMs)) {}

bool OtherEcuValues::suSchermoGara() const { return gui_.currentPageId() == PageId::kRaceWidgetQuor; }

bool OtherEcuValues::inoltraParametriGsxr(const SensorDataPacket& p) {
  static const int kCampioni[7] = {1, 2, 4, 5, 6, 7, 8};
  // Held in 64 bits so that the start value -1 differs from any unsigned 32-bit word: the first
  // packet is always forwarded.
  std::array<std::int64_t, 7> parole{};
  for (std::size_t i = 0; i < parole.size(); ++i) parole[i] = p.parola(kCampioni[i], 18);
  if (parole == gsxr_) return false;
  gsxr_ = parole;
  diagnosiGsxr_ = {p.parola(6, 18), p.parola(7, 18), p.parola(8, 18), p.parola(4, 18)};
  const std::uint32_t s1 = p.parola(1, 18);
  const std::uint32_t s4 = p.parola(4, 18);
  const std::uint32_t s5 = p.parola(5, 18);
  // The menu the rider is in: fuel injection, quickshifter, mode, traction.
  const std::uint32_t menu = bit(p.parola(6, 18), 7) ? 4
                             : p.parola(2, 18) != 0  ? 3
                             : bit(s5, 7)            ? 2
                                                     : (s5 >> 6) & 1;
  const std::uint32_t qs = !bit(s1, 2) ? 0 : bit(s4, 7) ? 2 : 1;
  // The ECU counts traction in thirds of a level.
  const std::uint32_t n = (s1 >> 3) & 31;
  // Rounds up: 1 to 3 give level 1, 4 to 6 level 2, and 28 to 30 level 10; 0 and 31 give 0.
  const std::uint32_t tc = n >= 1 && n <= 30 ? (n + 2) / 3 : 0;
  const std::uint32_t modo = bit(s4, 6) ? 3 : s1 & 3;
  schermo_.setParametriGsxr(menu, qs, tc, modo);
  return true;
}

void OtherEcuValues::inoltraLivelloMotec(const SensorDataPacket& p) {
  schermo_.setLivelloMotec(p);
  const std::uint32_t v = p.parola(7, 18);
  const std::int64_t adesso = trascorsoMs_();
  // A new level counts once it has held for 2 s and the board is awake; a
  // level that changes again within the 2 s starts them anew.
  if (v == livelloDtcMotec_) {
    // Back at the confirmed level: a pending change is dropped.
    dtcInAttesa_ = false;
  } else if (!dtcInAttesa_ || v != dtcInAttesaValore_) {
    dtcInAttesa_ = true;
    dtcInAttesaValore_ = v;
    dtcDaMs_ = adesso;
  } else if (adesso - dtcDaMs_ >= kConfermaDtcMs && !i2c_.isSospeso()) {
    // While the board is suspended the level stays pending, so the first packet after it wakes can
    // confirm it without a new wait.
    livelloDtcMotec_ = v;
    conversionSettings.setLivelloDtc(int(v));
    dtcInAttesa_ = false;
  }
}

void OtherEcuValues::inoltraParametriCIV2020(const SensorDataPacket& p) {
  if (!suSchermoGara()) return;
  schermo_.setParametriCIV2020(p.parola(6, 20), p.parola(9, 20), p.parola(8, 20));
}

void OtherEcuValues::inoltraParametriBike19(const SensorDataPacket& p) {
  if (!suSchermoGara()) return;
  const std::uint32_t w = p.parola(8, 13);
  // Three fields packed in one word: 8389 = 5 + 3 * 64 + 2 * 4096 gives 5, 3 and 2.
  schermo_.setParametriBike19(w & 63, (w >> 6) & 63, (w >> 12) & 3);
}
