#include "core/StringConversions.h"

#include <locale>
#include <sstream>
#include <stdexcept>

namespace {

template <typename T>
T extract(const std::string& text) {
  // One stream per thread, set up once: building a stream and its locale for
  // every number cost more than the conversion (the circuits file holds
  // tens of thousands of numbers).
  thread_local std::istringstream stream = [] {
    std::istringstream s;
    s.imbue(std::locale::classic());
    return s;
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
