#include "core/StringConversions.h"

#include <locale>
#include <sstream>
#include <stdexcept>

namespace {

template <typename T>
T extract(const std::string& text) {
  std::istringstream stream(text);
  stream.imbue(std::locale::classic());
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
