// Any bytes as a settings file: the store must never crash, and whatever it
// loaded must save and load back to the same text.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "core/SettingsStore.h"

namespace {

SettingsStore registered() {
  SettingsStore store;
  store.addBool("b", false);
  store.addInt("i", -3);
  store.addUInt("u", 7);
  store.addFloat("f", 2.5f);
  store.addChar("c", 'x');
  store.addString("s", "text");
  store.addString("key with spaces", "");
  return store;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SettingsStore store = registered();
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  store.load(in);
  const std::string text = store.toText();
  SettingsStore again = registered();
  std::istringstream saved(text);
  again.load(saved);
  if (again.toText() != text) std::abort();
  return 0;
}
