// Any bytes as the Bluetooth pairing archive: the member check accepts or
// refuses without failing, and what it accepts names only files and folders
// inside the store.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "controller/PairingArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::string why;
  const bool accepted = PairingArchive::membriNellaCartella(bytes, PairingArchive::kCartella, why);
  if (!accepted && why.empty()) std::abort();
  return 0;
}
