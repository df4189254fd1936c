#include <gtest/gtest.h>
#include <stdexcept>

#include "core/StringConversions.h"

namespace {

struct IntCase {
  const char* text;
  bool ok;
  int value;
};

TEST(StringConversions, IntReadsLeadingNumberAndIgnoresTheRest) {
  const IntCase cases[] = {
      {"12", true, 12},         {"12abc", true, 12}, {"12\r", true, 12},
      {"  -7", true, -7},       {"+5", true, 5},     {"2147483647", true, 2147483647},
      {"2147483648", false, 0}, {"", false, 0},      {"abc", false, 0},
      {"-", false, 0},          {" \t", false, 0},
  };
  for (const IntCase& c : cases) {
    SCOPED_TRACE(c.text);
    if (c.ok)
      EXPECT_EQ(stringToInt(c.text), c.value);
    else
      EXPECT_THROW(stringToInt(c.text), std::runtime_error);
  }
}

TEST(StringConversions, FailureMessageQuotesTheWholeText) {
  try {
    stringToInt("x12 y");
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "bad conversion: x12 y");
  }
}

TEST(StringConversions, UnsignedFollowsStreamExtraction) {
  EXPECT_EQ(stringToUInt("-1"), 4294967295u);
  EXPECT_EQ(stringToUInt("4294967295"), 4294967295u);
  EXPECT_THROW(stringToUInt("4294967296"), std::runtime_error);
  EXPECT_EQ(stringToUInt("30 km"), 30u);
}

TEST(StringConversions, BoolAcceptsOnlyZeroAndOne) {
  EXPECT_FALSE(stringToBool("0"));
  EXPECT_TRUE(stringToBool("1"));
  EXPECT_TRUE(stringToBool("1\r"));
  EXPECT_THROW(stringToBool("true"), std::runtime_error);
  EXPECT_THROW(stringToBool("2"), std::runtime_error);
  EXPECT_THROW(stringToBool(""), std::runtime_error);
}

TEST(StringConversions, FloatInTheCLocale) {
  EXPECT_FLOAT_EQ(stringToFloat("1,5"), 1.0f);
  EXPECT_FLOAT_EQ(stringToFloat("-2.25"), -2.25f);
  EXPECT_FLOAT_EQ(stringToFloat("6.5e+06"), 6.5e6f);
  EXPECT_THROW(stringToFloat("nan"), std::runtime_error);
  EXPECT_THROW(stringToFloat("inf"), std::runtime_error);
  EXPECT_THROW(stringToFloat("1e39"), std::runtime_error);
  EXPECT_THROW(stringToFloat(".x"), std::runtime_error);
}

TEST(StringConversions, CharTakesFirstNonBlankByte) {
  EXPECT_EQ(stringToChar("  xy"), 'x');
  EXPECT_EQ(stringToChar("="), '=');
  EXPECT_THROW(stringToChar(" \r"), std::runtime_error);
}

}  // namespace
