// Any bytes as the name of a file in the video folder, and as a circuit name
// on its way into a recording's name: the name is read from the right or
// refused without failing, what is read builds a name that reads back the
// same, and a recording's name made from any circuit reads back to that
// circuit made safe.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "acquisition/NomeFileDati.h"
#include "peripherals/video/FileVideoManager.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

void nomeLetto(const std::string& nome) {
  Date data;
  Time ora;
  std::string circuito;
  if (!FileVideoManager::analizzaNome(nome, data, ora, circuito)) return;
  check(!circuito.empty() && ora.value() < 86400000u);
  Date d;
  Time t;
  std::string c;
  check(FileVideoManager::analizzaNome(FileVideoManager::nomeVideo(circuito, data, ora), d, t, c));
  check(d == data && t == ora && c == circuito);
}

void nomeFatto(const std::string& circuito) {
  const std::string sicuro = nomeSicuro(circuito);
  const Date data(12, 5, 2019);
  const Time ora(10, 15, 0, 0);
  const std::string nome = FileVideoManager::nomeVideo(sicuro, data, ora);
  check(nome.find('/') == std::string::npos && nome[0] != '.');
  Date d;
  Time t;
  std::string c;
  check(FileVideoManager::analizzaNome(nome, d, t, c));
  check(c == sicuro && d == data && t == ora);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string testo(reinterpret_cast<const char*>(data), size);
  nomeLetto(testo);
  nomeFatto(testo);
  return 0;
}
