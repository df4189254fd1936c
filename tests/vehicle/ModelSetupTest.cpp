/*
 * Asks modelSetup for each code from 0 to 200 and checks that it answers null outside 8..108 and,
 * within that range, for exactly the codes in senza.
 */
#include <gtest/gtest.h>

#include <set>

#include "vehicle/ModelSetup.h"

namespace {

// Every model but these has a ready set-up.
TEST(ModelSetup, TheCodesWithoutASetUp) {
  const std::set<unsigned> senza = {8, 9, 10, 11, 12, 13, 42, 48, 54, 65, 74, 79, 83, 86, 103};
  std::set<unsigned> trovati;
  for (unsigned code = 0; code <= 200; ++code) {
    SCOPED_TRACE(code);
    const ModelSetup* setup = modelSetup(code);
    if (code < 8 || code > 108) {
      EXPECT_EQ(setup, nullptr);
    } else if (setup == nullptr) {
      trovati.insert(code);
    }
  }
  EXPECT_EQ(trovati, senza);
}

}  // namespace
