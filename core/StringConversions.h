#pragma once

#include <string>

// Text to value, as the standard stream extraction reads it in the C locale:
// leading white space is skipped and whatever follows the value is ignored.
// Each throws std::runtime_error("bad conversion: " + text) on failure.
bool stringToBool(const std::string& text);
int stringToInt(const std::string& text);
unsigned stringToUInt(const std::string& text);
float stringToFloat(const std::string& text);
char stringToChar(const std::string& text);

// The text without its last character when that is a carriage return: values
// of files edited on another system keep one before the line feed.
std::string stripTrailingCR(const std::string& text);
