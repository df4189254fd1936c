// Any bytes as the name of a file in the data folder, and as a circuit name
// or a prefix on their way into a file name: the grammar accepts or refuses
// without failing, what it accepts builds a name that reads back the same,
// and every name the logger makes is one safe component that reads back whole.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "acquisition/DataFileManager.h"
#include "acquisition/NomeFileDati.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

bool stessoFile(const FileEntry& a, const FileEntry& b) {
  return a.date == b.date && a.circuit == b.circuit && a.startTime == b.startTime && a.session == b.session &&
         a.part == b.part;
}

bool leggi(const std::string& nome, FileEntry& file) {
  return DataFileManager::analizzaNome(nome, file.date, file.circuit, file.startTime, file.session,
                                       file.part);
}

void grammatica(const std::string& nome) {
  FileEntry file;
  if (!leggi(nome, file)) return;
  check(!file.circuit.empty() && file.circuit.find('_') == std::string::npos);
  check(file.startTime.value() < 86400000u);
  FileEntry riletto;
  check(leggi(DataFileManager::nomeFile(file), riletto) && stessoFile(file, riletto));
}

void componente(const std::string& nome) {
  const std::string sicuro = nomeSicuro(nome);
  check(!sicuro.empty() && sicuro.size() <= 128 && sicuro[0] != '.');
  for (unsigned char c : sicuro) check(c >= 0x20 && c != 0x7F && c != '/' && c != '\\' && c != '_');
  check(nomeSicuro(sicuro) == sicuro);
  FileEntry file;
  file.circuit = sicuro;
  file.session = 7;
  file.part = 2;
  FileEntry riletto;
  check(leggi(DataFileManager::nomeFile(file), riletto) && stessoFile(file, riletto));

  for (char c : prefissoSicuro(nome))
    check((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ');
  check(unaRiga(nome).find_first_of("\r\n") == std::string::npos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string testo(reinterpret_cast<const char*>(data), size);
  grammatica(testo);
  componente(testo);
  return 0;
}
