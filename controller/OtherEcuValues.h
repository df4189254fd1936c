#pragma once

#include <array>
#include <cstdint>

#include "controller/ClockMs.h"
#include "vehicle/DiagnosiGsxr.h"

class GuiController;
class I2C;
class RaceWidgetQuor;
class SensorDataPacket;

// The ECU values of the Suzuki GSX-R 1000 2017, the Motec ECUs, the
// championship ECU and the 2019 Mectronik, decoded from the packet and
// forwarded to their boxes; the Motec traction level also goes into the
// vehicle settings once it has held for 2 s. GUI thread only.
class OtherEcuValues {
 public:
  static constexpr std::int64_t kConfermaDtcMs = 2000;

  OtherEcuValues(RaceWidgetQuor& schermo, I2C& i2c, GuiController& gui, MonotonicMs trascorsoMs);

  // Per packet, as the model dispatch calls them. The GSX-R's words go to
  // its box and its diagnosis record only when one of them changed: then
  // true.
  bool inoltraParametriGsxr(const SensorDataPacket& p);
  void inoltraLivelloMotec(const SensorDataPacket& p);
  void inoltraParametriCIV2020(const SensorDataPacket& p);
  void inoltraParametriBike19(const SensorDataPacket& p);

  // Word 18 of samples 6, 7, 8 and 4 as last changed; all 0 at start.
  DiagnosiGsxr getDiagnosiGsxr() const { return diagnosiGsxr_; }
  // A Motec traction level waiting for its 2 s is forgotten (shutdown).
  void annullaDtcInAttesa() { dtcInAttesa_ = false; }

 private:
  bool suSchermoGara() const;

  RaceWidgetQuor& schermo_;
  I2C& i2c_;
  GuiController& gui_;
  MonotonicMs trascorsoMs_;
  // Words 18 of samples 1, 2, 4, 5, 6, 7 and 8 as last forwarded.
  std::array<std::int64_t, 7> gsxr_{-1, -1, -1, -1, -1, -1, -1};
  DiagnosiGsxr diagnosiGsxr_{};
  std::uint32_t livelloDtcMotec_ = 0;
  bool dtcInAttesa_ = false;
  std::uint32_t dtcInAttesaValore_ = 0;
  std::int64_t dtcDaMs_ = 0;
};
