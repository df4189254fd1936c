/*
 * Checks which item code a display cell shows next when it is stepped up or down, and the same for
 * the centre value. The step functions take only a cycle, a code and a direction, so each test
 * first writes the model and the CAN channel types into the shared settings that decide which
 * codes are on offer. Single steps come from a table of cases. Whole cycles are then walked
 * upwards and compared with the list that codici returns, and the centre values are stepped in
 * both directions.
 */
#include <gtest/gtest.h>

#include <vector>

#include "can/CanSettings.h"
#include "pages/setup/DisplayItemCycles.h"
#include "tests/support/GlobalVehicleTest.h"
#include "vehicle/ConversionSettings.h"

namespace {

using DisplayItemCycles::Ciclo;

// Models without extra codes (8), with the engine temperature (14), with the
// temperature and the lean angle (15).
constexpr unsigned kSenzaExtra = 8;
constexpr unsigned kExtra1 = 14;
// Adds code 26 to what model 14 offers: going up from 25, cycle A reaches 26 here but 27 on model
// 14.
constexpr unsigned kExtra2 = 15;

class DisplayItemCyclesTest : public GlobalVehicleTest {
 protected:
  // A model, with every user CAN channel off but the ones given.
  static void model(unsigned code, std::vector<int> canOn = {}) {
    conversionSettings.setTipoMoto(code);
    // All these channels go off first, because the table rows run inside one test and a channel
    // left on by an earlier row would lengthen the next cycle. The loop begins at 8, so channel 7,
    // the gear source, keeps its type.
    for (int c = 8; c <= 135; ++c) canSettings.setTipoCanale(c, 0);
    for (int c : canOn) canSettings.setTipoCanale(c, 9);
  }
};

TEST_F(DisplayItemCyclesTest, StepsOfTheThreeCycles) {
  struct Case {
    const char* what;
    unsigned model;
    // Channels to switch on. Channel c shows up as code c + 27, so 8 is 35, 13 is 40 and 135 is
    // 162.
    std::vector<int> can;
    Ciclo cycle;
    // May be a code the cycle does not hold. The step then goes to the next code on offer in that
    // direction, or round the end: with no channel on, 500 gives 0 going up and 34 going down.
    int from;
    bool up;
    int to;
  } cases[] = {
      {"after 6 the predictive lap", kSenzaExtra, {}, Ciclo::A, 6, true, 165},
      {"after the predictive lap 7", kSenzaExtra, {}, Ciclo::B, 165, true, 7},
      {"before 7 the predictive lap", kSenzaExtra, {}, Ciclo::A, 7, false, 165},
      {"area 1 offers the water temperature", kSenzaExtra, {}, Ciclo::A, 23, true, 24},
      {"areas 2 to 4 do not", kSenzaExtra, {}, Ciclo::B, 23, true, 27},
      {"area 1 with both extra codes", kExtra2, {}, Ciclo::A, 24, true, 25},
      {"then the lean angle", kExtra2, {}, Ciclo::A, 25, true, 26},
      {"after the lean angle the inputs 9 to 12", kExtra2, {}, Ciclo::A, 26, true, 27},
      {"one extra code", kExtra1, {}, Ciclo::A, 25, true, 27},
      {"area 2 back from 25", kExtra1, {}, Ciclo::B, 25, false, 23},
      {"a box cell back from 25 passes 24 over", kExtra2, {}, Ciclo::C, 25, false, 23},
      {"a box cell back from 27 without extras lands on 24", kSenzaExtra, {}, Ciclo::C, 27, false, 24},
      {"a box cell back from 27 with one extra", kExtra1, {}, Ciclo::C, 27, false, 25},
      {"box cells have no predictive lap", kSenzaExtra, {}, Ciclo::C, 6, true, 7},
      {"no CAN channel on: after 34 the first", kSenzaExtra, {}, Ciclo::A, 34, true, 0},
      {"no CAN channel on: before 0 the last", kSenzaExtra, {}, Ciclo::C, 0, false, 34},
      {"after 34 the first channel on", kSenzaExtra, {8, 13}, Ciclo::B, 34, true, 35},
      {"channels on in order", kSenzaExtra, {8, 13}, Ciclo::B, 35, true, 40},
      {"after the last channel on, 0", kSenzaExtra, {8, 13}, Ciclo::C, 40, true, 0},
      {"before 0 the last channel on", kSenzaExtra, {8, 13}, Ciclo::A, 0, false, 40},
      {"before the first channel on, the last one", kSenzaExtra, {8, 13}, Ciclo::A, 35, false, 40},
      {"the last channel of all", kSenzaExtra, {135}, Ciclo::A, 34, true, 162},
      {"engine time 1 is in no cycle: up to the next code", kSenzaExtra, {}, Ciclo::A, 163, true, 165},
      {"engine time 1 is in no cycle: down to the previous code", kSenzaExtra, {}, Ciclo::A, 163, false, 34},
      {"the predictive lap in a box cell: up to 0", kSenzaExtra, {}, Ciclo::C, 165, true, 0},
      {"the predictive lap in a box cell: down", kSenzaExtra, {8}, Ciclo::C, 165, false, 35},
      {"water temperature in area 2: up", kSenzaExtra, {}, Ciclo::B, 24, true, 27},
      {"a channel switched off since: up", kSenzaExtra, {13}, Ciclo::A, 36, true, 40},
      {"a code beyond the catalogue: up", kSenzaExtra, {}, Ciclo::C, 500, true, 0},
      {"a code beyond the catalogue: down", kSenzaExtra, {}, Ciclo::C, 500, false, 34},
      {"a negative code: up", kSenzaExtra, {}, Ciclo::B, -4, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    model(c.model, c.can);
    EXPECT_EQ(DisplayItemCycles::passo(c.cycle, c.from, c.up), c.to);
  }
}

TEST_F(DisplayItemCyclesTest, EveryCodeOfACycleIsReachedOnceEachWay) {
  model(kExtra2, {8, 20, 135});
  for (Ciclo cycle : {Ciclo::A, Ciclo::B, Ciclo::C}) {
    const std::vector<int> codes = DisplayItemCycles::codici(cycle);
    std::vector<int> walked{codes.front()};
    // Each step starts from the previous result, so one wrong step spoils the rest of the walk.
    // The first code is the seed, hence the start at 1.
    for (std::size_t i = 1; i < codes.size(); ++i)
      walked.push_back(DisplayItemCycles::passo(cycle, walked.back(), true));
    EXPECT_EQ(walked, codes);
    EXPECT_EQ(DisplayItemCycles::passo(cycle, codes.back(), true), codes.front());
  }
  // Codes 0 to 6, the predictive lap, 7 to 23, the water temperature, the extras 25 and 26, 27 to
  // 34, and the three channels: 39 in all.
  EXPECT_EQ(DisplayItemCycles::codici(Ciclo::A).size(), 7u + 1 + 17 + 1 + 2 + 8 + 3);
}

TEST_F(DisplayItemCyclesTest, CentreValuesByModelAndGearSource) {
  const struct {
    const char* what;
    unsigned model;
    // Type given to channel 7. On model 8, type 0 leaves the gear out, while 1 and 2 both bring in
    // value 4.
    int gearType;
    std::vector<int> values;
  } cases[] = {
      {"an ECU model offers all five", 99, 0, {0, 1, 2, 3, 4}},
      {"model 77 too", 77, 0, {0, 1, 2, 3, 4}},
      {"another model passes W.Mode over", kSenzaExtra, 1, {0, 1, 2, 4}},
      {"a gear from CAN is a source", kSenzaExtra, 2, {0, 1, 2, 4}},
      {"no gear source: no gear either", kSenzaExtra, 0, {0, 1, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    model(c.model);
    // Set on every row, as model() leaves channel 7 alone and the type of the row before would
    // remain.
    canSettings.setTipoCanale(7, c.gearType);
    if (c.model == kSenzaExtra) {
      // The rows for model 8 expect gearType alone to decide about the gear, so a default channel
      // 7 there must stop the test.
      ASSERT_FALSE(canSettings.isDefaultPresente(7));
    }
    EXPECT_EQ(DisplayItemCycles::valoriCentrali(), c.values);
    const std::vector<int>& v = c.values;
    for (std::size_t i = 0; i < v.size(); ++i) {
      // The modulo closes the ring: with {0, 1, 2, 4} the step up from 2 gives 4 and from 4 gives
      // 0. The next check takes the same pair backwards.
      EXPECT_EQ(DisplayItemCycles::passoCentrale(v[i], true), v[(i + 1) % v.size()]);
      EXPECT_EQ(DisplayItemCycles::passoCentrale(v[(i + 1) % v.size()], false), v[i]);
    }
  }
  // W.Mode stored for a model that does not offer it steps to its neighbours.
  model(kSenzaExtra);
  // Gives the gear a source, so that 4 is on offer and 3 has a neighbour above it as well as
  // below.
  canSettings.setTipoCanale(7, 1);
  EXPECT_EQ(DisplayItemCycles::passoCentrale(3, true), 4);
  EXPECT_EQ(DisplayItemCycles::passoCentrale(3, false), 2);
}

}  // namespace
