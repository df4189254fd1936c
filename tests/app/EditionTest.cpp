#include <gtest/gtest.h>
#include <string>

#include "core/Edition.h"

// Built once per edition: each build must see its own edition's traits.
namespace {

TEST(EditionTest, ProgramNameIsTheEditionsProgram) {
  EXPECT_EQ(std::string(Edition::name), KELVRA_PROGRAM_NAME);
}

TEST(EditionTest, ExactlyOneEditionIsBuilt) {
  EXPECT_EQ(Edition::fullDashboard + Edition::bluetoothOnly + Edition::dataLogger, 1);
  const std::string name = Edition::name;
  EXPECT_EQ(Edition::fullDashboard, name == "KelvraBrask");
  EXPECT_EQ(Edition::bluetoothOnly, name == "KelvraGorvel");
  EXPECT_EQ(Edition::dataLogger, name == "Vandrel");
}

}  // namespace
