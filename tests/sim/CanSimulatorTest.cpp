#include "sim/CanSimulator.h"

#include <gtest/gtest.h>

namespace {

// Which bus a model's ECU talks on: what boardsim reports, and what the
// dashboard's CAN page must find.
TEST(CanSimulator, AModelsFramesGoOnTheBusesOfItsPresets) {
  const struct {
    const char* what;
    int modello;
    bool can0, can1;
  } casi[] = {
      {"the default Yamaha R1 has no CAN presets", 8, false, false},
      {"the Ducati V4 talks on can0", 61, true, false},
      {"the CBR 1000RR 2020 HRC on both", 90, true, true},
  };
  for (const auto& c : casi) {
    SCOPED_TRACE(c.what);
    CanSimulator simulatore;
    simulatore.setTipoMoto(c.modello);
    EXPECT_EQ(simulatore.haFrame(1), c.can0);
    EXPECT_EQ(simulatore.haFrame(2), c.can1);
  }
}

}  // namespace
