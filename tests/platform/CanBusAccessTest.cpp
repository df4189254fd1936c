/*
 * Derives the virtual CAN bus port from the root folder, unless the environment names a valid one.
 * Each check sets the two variables and asks again, comparing the answer with the port of a first
 * folder.
 */
#include "platform/CanBusAccess.h"

#include <gtest/gtest.h>
#include <cstdlib>
#include <string>

#include "tests/support/RootTest.h"

namespace {

class CanPortTest : public RootTest {
 protected:
  void TearDown() override {
    ::unsetenv("KELVRA_VIRTUALCAN_PORT");
    RootTest::TearDown();
  }
  // Leaves KELVRA_ROOT set after the call; a null setting removes the port variable, so nothing
  // carries over from the case before.
  static std::uint16_t portFor(const char* root, const char* setting = nullptr) {
    ::setenv("KELVRA_ROOT", root, 1);
    if (setting != nullptr)
      ::setenv("KELVRA_VIRTUALCAN_PORT", setting, 1);
    else
      ::unsetenv("KELVRA_VIRTUALCAN_PORT");
    return CanBusAccess::chosenPort();
  }
};

// The folders do not exist, so "demo-b/../demo-a/" must be reduced to "demo-a" from its text
// alone.
TEST_F(CanPortTest, OneRootOneBusTwoRootsTwoUnlessAskedFor) {
  const std::uint16_t a = portFor("/nonexistent/demo-a");
  EXPECT_GE(a, 20000);
  EXPECT_LT(a, 30000);
  struct Case {
    const char* what;
    const char* root;
    const char* setting;
    bool sameAsA;
  } cases[] = {
      {"the same folder written otherwise", "/nonexistent/demo-b/../demo-a/", nullptr, true},
      {"another folder", "/nonexistent/demo-b", nullptr, false},
      {"zero is no port: the folder's", "/nonexistent/demo-b", "0", false},
      {"not a port: the folder's", "/nonexistent/demo-a", "junk", true},
      {"out of range: the folder's", "/nonexistent/demo-a", "70000", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(portFor(c.root, c.setting) == a, c.sameAsA);
  }
  // 31000 lies outside the 20000 to 29999 range of derived ports, so it cannot have come from the
  // folder.
  EXPECT_EQ(portFor("/nonexistent/demo-b", "31000"), 31000) << "asked for: shared by any root";
}

}  // namespace
