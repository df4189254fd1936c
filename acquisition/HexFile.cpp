/*
 * Reads a firmware image whole into memory and hands its lines over only if all of them pass.
 * leggi splits the text and enforces the place of the end record, while recordValido judges one
 * line by its shape, its declared length and its checksum. On failure the caller's line list is
 * left empty.
 */
#include "acquisition/HexFile.h"

#include <fstream>
#include <sstream>

namespace HexFile {

namespace {

constexpr std::size_t kIntestazione = 9;  // ":LLAAAATT"
constexpr int kTipoFine = 1;

int cifra(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The byte at digit position i, or -1.
int byteAt(const std::string& riga, std::size_t i) {
  const int alta = cifra(riga[i]);
  const int bassa = cifra(riga[i + 1]);
  return alta < 0 || bassa < 0 ? -1 : alta * 16 + bassa;
}

}  // namespace

bool recordValido(const std::string& rigaLetta, bool& fine) {
  fine = false;
  std::string riga = rigaLetta;
  if (!riga.empty() && riga.back() == '\r') riga.pop_back();
  // The shortest record is the 9 character header plus 2 checksum digits, 11 in all. The digits
  // after the colon must pair up, since the loop below takes them two by two.
  if (riga.size() < kIntestazione + 2 || riga[0] != ':' || (riga.size() - 1) % 2 != 0) return false;
  const int lunghezza = byteAt(riga, 1);
  // The declared length counts data bytes only; the 5 others are length, two of address, type and
  // checksum. A length of 16 needs 1 + 2 * 21 = 43 characters.
  if (lunghezza < 0 || riga.size() != 1 + 2 * (5 + static_cast<std::size_t>(lunghezza))) return false;
  unsigned somma = 0;
  for (std::size_t i = 1; i < riga.size(); i += 2) {
    const int b = byteAt(riga, i);
    if (b < 0) return false;
    somma += static_cast<unsigned>(b);
  }
  // The end record :00000001FF adds up to 1 + 255 = 256, whose low byte is 0.
  if ((somma & 0xFF) != 0) return false;
  const int tipo = byteAt(riga, 7);
  fine = tipo == kTipoFine;
  return !fine || lunghezza == 0;
}

Esito leggi(const std::string& percorso, std::vector<std::string>& righe, std::string& motivo) {
  righe.clear();
  std::ifstream in(percorso, std::ios::binary);
  if (!in) return Esito::NonApribile;
  std::ostringstream testo;
  testo << in.rdbuf();
  if (in.bad()) return Esito::NonApribile;
  std::istringstream linee(testo.str());
  std::vector<std::string> lette;
  bool fineVista = false;
  for (std::string riga; std::getline(linee, riga);) {
    const std::string numero = "riga " + std::to_string(lette.size() + 1);
    bool fine = false;
    if (fineVista) {
      motivo = numero + " dopo il record finale";
      return Esito::NonValido;
    }
    if (!recordValido(riga, fine)) {
      motivo = numero + " non valida";
      return Esito::NonValido;
    }
    fineVista = fine;
    lette.push_back(riga);
  }
  if (!fineVista) {
    motivo = lette.empty() ? std::string("file vuoto") : std::string("record finale mancante");
    return Esito::NonValido;
  }
  righe = std::move(lette);
  return Esito::Letto;
}

}  // namespace HexFile
