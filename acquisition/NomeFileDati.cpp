/*
 * Builds the names of session files and cleans the texts that go into them. nomeSicuro() does the
 * general cleaning and nomeSicuroChiavetta() adds the USB key's rules to its result.
 * nomeSessione() gives the base that nomeParte() extends, while nomeCopiaChiavetta() cleans its
 * own inputs.
 */
#include "acquisition/NomeFileDati.h"

#include <cstddef>
#include <cstring>

#include "core/Utf8Text.h"

namespace {

constexpr std::size_t kLunghezzaMassima = 128;

bool vietato(unsigned char c) { return c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == '_'; }

}  // namespace

std::string nomeSicuro(const std::string& nome) {
  std::string sicuro;
  bool inizio = true;
  for (std::size_t i = 0; i < nome.size();) {
    std::size_t n = utf8CharacterLength(nome, i);
    // Counts output bytes before adding: with 127 already written, a two-byte character ends the
    // name there rather than being split.
    if (sicuro.size() + (n == 0 ? 1 : n) > kLunghezzaMassima) break;
    // A replaced character leaves inizio set, so "..a" gives "--a" and "/.a" does too.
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
  // strchr() would also match a NUL, but nomeSicuro() has already replaced control characters.
  for (char& c : sicuro)
    if (std::strchr("\"*:<>?|", c) != nullptr) c = '-';
  // Walks back from the end and stops at the first other character: "a.b. ." becomes "a.b---".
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
  // Part 0 of session "X_3" is "X_3.dat", part 2 is "X_3_2.dat".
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
