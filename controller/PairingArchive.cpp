/*
 * Walks a tar held in memory block by block and accepts it only when each member it meets is a
 * file or folder under the given folder. For each header, membriNellaCartella checks the magic,
 * size, type and name, then steps over the data to the next one; fileNellaCartella loads a file
 * and hands it the bytes. The first refusal ends the walk with its reason in motivo, which an
 * accepted archive leaves untouched.
 */
#include "controller/PairingArchive.h"

#include <cstdint>
#include <fstream>
#include <sstream>

namespace {

constexpr std::size_t kBlocco = 512;
// Nobody's pairing store comes near this; a larger archive is not one.
constexpr std::uint64_t kMassimo = 64ull * 1024 * 1024;

std::string campo(const std::string& blocco, std::size_t inizio, std::size_t lunghezza) {
  std::string testo = blocco.substr(inizio, lunghezza);
  const std::size_t fine = testo.find('\0');
  return fine == std::string::npos ? testo : testo.substr(0, fine);
}

bool ottale(const std::string& testo, std::uint64_t& valore) {
  valore = 0;
  bool cifre = false;
  for (char c : testo) {
    if (c == ' ' && !cifre) continue;
    if (c == ' ') break;
    if (c < '0' || c > '7') return false;
    valore = valore * 8 + static_cast<std::uint64_t>(c - '0');
    // Tested after each digit, so valore is at most kMassimo before the next multiplication and
    // cannot overflow, however long the field. "1750" gives 1000.
    if (valore > kMassimo) return false;
    cifre = true;
  }
  return cifre;
}

bool dentro(std::string nome, const std::string& cartella) {
  while (nome.rfind("./", 0) == 0) nome.erase(0, 2);
  if (nome.empty() || nome[0] == '/') return false;
  std::istringstream parti(nome);
  for (std::string parte; std::getline(parti, parte, '/');)
    if (parte == "..") return false;
  // The slash is part of the comparison, so "var/lib/bluetooth2" does not pass for the store. A
  // parent entry such as "var/" is refused too.
  return nome == cartella || nome == cartella + "/" || nome.rfind(cartella + "/", 0) == 0;
}

}  // namespace

namespace PairingArchive {

bool membriNellaCartella(const std::string& tar, const std::string& folder, std::string& motivo) {
  std::string nomeLungo;
  std::size_t posizione = 0;
  int membri = 0;
  while (posizione + kBlocco <= tar.size()) {
    const std::string blocco = tar.substr(posizione, kBlocco);
    posizione += kBlocco;
    if (blocco.find_first_not_of('\0') == std::string::npos) break;  // the end blocks
    if (campo(blocco, 257, 5) != "ustar") {
      motivo = "not a tar archive";
      return false;
    }
    std::uint64_t dimensione = 0;
    if (!ottale(campo(blocco, 124, 12), dimensione)) {
      motivo = "bad member size";
      return false;
    }
    // Data fills whole blocks: 1000 bytes take 1024.
    const std::uint64_t dati = (dimensione + kBlocco - 1) / kBlocco * kBlocco;
    // The loop condition keeps posizione within tar.size(), so this subtraction cannot wrap.
    if (dati > tar.size() - posizione) {
      motivo = "truncated";
      return false;
    }
    const char tipo = blocco[156];
    // A GNU long-name entry: its data is the name of the next member, so it is kept for one round
    // and not counted.
    if (tipo == 'L') {
      nomeLungo = campo(tar.substr(posizione, dimensione), 0, dimensione);
      posizione += dati;
      continue;
    }
    std::string nome = nomeLungo;
    nomeLungo.clear();
    if (nome.empty()) {
      const std::string prefisso = campo(blocco, 345, 155);
      nome = (prefisso.empty() ? "" : prefisso + "/") + campo(blocco, 0, 100);
    }
    if (tipo != '0' && tipo != '\0' && tipo != '5') {
      motivo = "member " + nome + " is not a file or folder";
      return false;
    }
    if (!dentro(nome, folder)) {
      motivo = "member " + nome + " is outside " + folder;
      return false;
    }
    posizione += dati;
    ++membri;
  }
  if (membri == 0) {
    motivo = "empty";
    return false;
  }
  return true;
}

bool fileNellaCartella(const std::string& path, const std::string& folder, std::string& motivo) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    motivo = "cannot be read";
    return false;
  }
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return membriNellaCartella(bytes.str(), folder, motivo);
}

}  // namespace PairingArchive
