// Any bytes as a corner-by-corner setting file, read for the model code of
// the first byte: a file is taken with its sections in ascending order of
// start or refused whole with no section, its name has no comma or line
// feed, and what is taken is written and read back the same.
#include <QtGlobal>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "vehicle/KdsFile.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

void silent(QtMsgType, const QMessageLogContext&, const QString&) {}

// The model codes the families serve, and two without.
constexpr unsigned kModelli[] = {47, 68, 42, 43, 108, 44, 45, 63, 73, 72, 81, 84, 61, 85, 97, 105, 17, 8};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qInstallMessageHandler(silent);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const unsigned tipoMoto = size > 0 ? kModelli[data[0] % (sizeof kModelli / sizeof kModelli[0])] : 47;
  const std::string testo(reinterpret_cast<const char*>(data), size);
  const KdsFile::Lettura l = KdsFile::leggi(testo, tipoMoto);
  if (l.rifiutata()) {
    check(l.tabella.empty());
  } else {
    for (std::size_t i = 1; i < l.tabella.size(); ++i)
      check(l.tabella[i - 1].getInizio() <= l.tabella[i].getInizio());
  }
  const std::string riga = KdsFile::primaRiga(testo);
  check(riga.find('\n') == std::string::npos);
  const std::optional<std::string> nome = KdsFile::nome(riga);
  if (nome) check(!nome->empty() && nome->find_first_of(",\n") == std::string::npos);
  if (!l.rifiutata()) {
    const std::string scritto = KdsFile::scrivi(nome.value_or("x"), tipoMoto, l.tabella);
    const KdsFile::Lettura di_nuovo = KdsFile::leggi(scritto, tipoMoto);
    check(!di_nuovo.rifiutata());
    check(di_nuovo.tabella == l.tabella);
  }
  return 0;
}
