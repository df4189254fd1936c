#include "acquisition/NomeFileDati.h"

#include <cstddef>
#include <cstring>

namespace {

constexpr std::size_t kLunghezzaMassima = 128;

// Length of the well-formed UTF-8 sequence at text[i], or 0.
std::size_t sequenzaUtf8(const std::string& text, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char b = byte(i);
  if (b < 0x80) return 1;
  std::size_t n = 0;
  unsigned char minimo = 0x80, massimo = 0xBF;  // range of the second byte
  if (b >= 0xC2 && b <= 0xDF) {
    n = 2;
  } else if (b >= 0xE0 && b <= 0xEF) {
    n = 3;
    if (b == 0xE0) minimo = 0xA0;
    if (b == 0xED) massimo = 0x9F;  // no surrogates
  } else if (b >= 0xF0 && b <= 0xF4) {
    n = 4;
    if (b == 0xF0) minimo = 0x90;
    if (b == 0xF4) massimo = 0x8F;
  } else {
    return 0;
  }
  if (i + n > text.size()) return 0;
  if (byte(i + 1) < minimo || byte(i + 1) > massimo) return 0;
  for (std::size_t k = 2; k < n; ++k)
    if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
  // U+0080..U+009F are control characters too.
  if (n == 2 && b == 0xC2 && byte(i + 1) <= 0x9F) return 0;
  return n;
}

bool vietato(unsigned char c) { return c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == '_'; }

}  // namespace

std::string nomeSicuro(const std::string& nome) {
  std::string sicuro;
  bool inizio = true;
  for (std::size_t i = 0; i < nome.size();) {
    std::size_t n = sequenzaUtf8(nome, i);
    if (sicuro.size() + (n == 0 ? 1 : n) > kLunghezzaMassima) break;
    if (n == 0 || (n == 1 && vietato(static_cast<unsigned char>(nome[i]))) || (inizio && nome[i] == '.')) {
      sicuro += '-';
      i += n == 0 ? 1 : n;
    } else {
      sicuro.append(nome, i, n);
      i += n;
      inizio = false;
    }
  }
  return sicuro.empty() ? "UNKNOWN" : sicuro;
}

std::string nomeSicuroChiavetta(const std::string& nome) {
  std::string sicuro = nomeSicuro(nome);
  for (char& c : sicuro)
    if (std::strchr("\"*:<>?|", c) != nullptr) c = '-';
  for (std::size_t i = sicuro.size(); i-- > 0 && (sicuro[i] == '.' || sicuro[i] == ' ');) sicuro[i] = '-';
  return sicuro;
}

std::string prefissoSicuro(const std::string& prefisso) {
  std::string sicuro;
  for (char c : prefisso)
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ') sicuro += c;
  return sicuro;
}

std::string nomeSessione(const std::string& circuito, const Date& data, const Time& inizio, int sessione) {
  return circuito + "_" + data.toString(1) + "_" + inizio.toString(0) + "_" + std::to_string(sessione);
}

std::string nomeParte(const std::string& sessione, int parte) {
  return parte == 0 ? sessione + ".dat" : sessione + "_" + std::to_string(parte) + ".dat";
}

std::string nomeCopiaChiavetta(int sessione, const std::string& prefisso, const std::string& circuito,
                               const Date& data, const Time& inizio) {
  return std::to_string(sessione) + "_" + prefissoSicuro(prefisso) + "_" + nomeSicuroChiavetta(circuito) +
         "_" + data.toString(1) + "_" + inizio.toString(0) + ".dat";
}

std::string unaRiga(const std::string& testo) {
  std::string riga;
  riga.reserve(testo.size());
  for (char c : testo)
    if (c != '\r' && c != '\n') riga += c;
  return riga;
}
