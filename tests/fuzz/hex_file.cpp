// Any bytes as a board firmware file: it is read whole or refused, never in
// part; an accepted file ends with its end record and every line it gives
// is a valid record, as the bootloader will receive it.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "acquisition/HexFile.h"
#include "platform/RootFolder.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = RootFolder::resolve("/firmware.hex");
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  std::vector<std::string> lines;
  std::string reason;
  const HexFile::Esito esito = HexFile::leggi(path, lines, reason);
  if (esito != HexFile::Esito::Letto) {
    check(lines.empty() && !reason.empty());
    return 0;
  }
  check(!lines.empty());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    bool end = false;
    check(HexFile::recordValido(lines[i], end));
    check(end == (i + 1 == lines.size()));
    check(lines[i].find('\n') == std::string::npos);
  }
  return 0;
}
