/*
 * Table-driven checks of how setup texts and floats become numbers. Text that holds no number, or
 * one too big for a float, reads as 0, while a float outside the integer range goes to the nearest
 * limit and NaN becomes 0.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "pages/setup/SetupNumbers.h"

namespace {

// What the rider types, or a file holds, read as a number: never a value
// the conversions could not take.
TEST(SetupNumbers, TextsAndFloatsAtAndBeyondTheirRanges) {
  const struct {
    const char* what;
    const char* text;
    float value;
    unsigned asUnsigned;
  } texts[] = {
      {"a plain number", "13.5", 13.5f, 13},
      {"leading blanks of an edit", "   42", 42, 42},
      {"trailing blanks", "7  ", 7, 7},
      {"a lone sign", "-", 0, 0},
      {"a lone point", ".", 0, 0},
      {"nothing", "", 0, 0},
      {"no number at all", "abc", 0, 0},
      {"negative: 0 as unsigned", "-12.5", -12.5f, 0},
      {"beyond the float range", "1e40", 0, 0},
  };
  for (const auto& c : texts) {
    SCOPED_TRACE(c.what);
    EXPECT_FLOAT_EQ(SetupNumbers::toFloat(c.text), c.value);
    EXPECT_EQ(SetupNumbers::toUnsigned(c.text), c.asUnsigned);
  }
  // Converting an infinity or NaN straight to an integer is undefined in C++, so these results
  // have to be chosen by the conversion itself.
  const float inf = std::numeric_limits<float>::infinity();
  // The fraction is dropped towards zero on both sides: -1951.9 gives -1951, not -1952.
  EXPECT_EQ(SetupNumbers::truncated(1951.9f), 1951);
  EXPECT_EQ(SetupNumbers::truncated(-1951.9f), -1951);
  EXPECT_EQ(SetupNumbers::truncated(inf), std::numeric_limits<int>::max());
  EXPECT_EQ(SetupNumbers::truncated(-inf), std::numeric_limits<int>::min());
  EXPECT_EQ(SetupNumbers::truncated(std::nanf("")), 0);
  // 5e9 lies above the largest 32-bit unsigned, 4294967295, so it stops there instead of wrapping
  // round.
  EXPECT_EQ(SetupNumbers::truncatedUnsigned(5e9f), std::numeric_limits<unsigned>::max());
  EXPECT_EQ(SetupNumbers::truncatedUnsigned(std::nanf("")), 0u);
}

}  // namespace
