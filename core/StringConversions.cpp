#include "core/StringConversions.h"

#include <locale>
#include <sstream>
#include <stdexcept>

namespace {

template <typename T>
T extract(const std::string& text) {
  // One stream per thread: building and imbuing a stream costs ten times the
  // conversion, and settings files hold thousands of numbers.
  thread_local std::istringstream stream = [] {
    std::istringstream fresh;
    fresh.imbue(std::locale::classic());
    return fresh;
  }();
  stream.clear();
  stream.str(text);
  T value{};
  stream >> value;
  if (stream.fail() || stream.bad()) throw std::runtime_error("bad conversion: " + text);
  return value;
}

}  // namespace

bool stringToBool(const std::string& text) { return extract<bool>(text); }
int stringToInt(const std::string& text) { return extract<int>(text); }
unsigned stringToUInt(const std::string& text) { return extract<unsigned>(text); }
float stringToFloat(const std::string& text) { return extract<float>(text); }
char stringToChar(const std::string& text) { return extract<char>(text); }

std::string stripTrailingCR(const std::string& text) {
  if (!text.empty() && text.back() == '\r') return text.substr(0, text.size() - 1);
  return text;
}
