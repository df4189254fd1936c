#pragma once

#include <QString>

// The numbers the setup pages read from what the rider typed and from the
// settings: a text that holds no number reads 0, and a float becomes an
// integer by truncation towards zero, kept inside the integer's range (an
// unsigned one takes a negative value as 0), so that no value of a file or
// of the keys reaches a conversion that is undefined.
namespace SetupNumbers {

float toFloat(const QString& text);
int truncated(float value);
unsigned truncatedUnsigned(float value);
unsigned toUnsigned(const QString& text);

}  // namespace SetupNumbers
