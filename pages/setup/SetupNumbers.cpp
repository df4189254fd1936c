/*
 * Converts text and floats through one chain: toUnsigned goes by way of toFloat, and both integer
 * conversions compare in double, which holds the integer limits exactly.
 */
#include "pages/setup/SetupNumbers.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "core/StringConversions.h"

namespace SetupNumbers {

float toFloat(const QString& text) {
  try {
    return stringToFloat(text.toStdString());
  } catch (const std::runtime_error&) {
    return 0.0f;
  }
}

int truncated(float value) {
  // Must come first: NaN fails both range tests below and would reach the cast.
  if (std::isnan(value)) return 0;
  const double t = std::trunc(double(value));
  if (t <= double(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  if (t >= double(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  return int(t);
}

unsigned truncatedUnsigned(float value) {
  // Negated so that NaN gives 0 as well.
  if (!(value > 0.0f)) return 0;
  const double t = std::trunc(double(value));
  if (t >= double(std::numeric_limits<unsigned>::max())) return std::numeric_limits<unsigned>::max();
  return unsigned(t);
}

unsigned toUnsigned(const QString& text) { return truncatedUnsigned(toFloat(text)); }

}  // namespace SetupNumbers
