#include "sim/CodificaCan.h"

#include <algorithm>
#include <cmath>

namespace {

bool valido(const CampoCan& campo) {
  return campo.byteLsb >= 0 && campo.byteLsb < 8 && campo.byteMsb >= 0 && campo.byteMsb < 8;
}

int bitDelDivisore(std::uint32_t divisore) {
  int n = 0;
  while (n < 31 && (divisore >> (n + 1)) != 0) ++n;
  return n;
}

// The bits of the raw word that decide the count.
std::uint32_t parolaSignificativa(const CampoCan& campo) {
  if (!valido(campo)) return 0;
  if (campo.formato == FormatoCampo::Byte8) return 0xFF;
  if (campo.formato != FormatoCampo::Mascherato) return 0xFFFF;
  const std::uint32_t sopra = ~((std::uint32_t{1} << bitDelDivisore(campo.divisore)) - 1);
  return campo.maschera & 0xFFFF & sopra;
}

std::uint32_t parolaSignificativa(const CampoMd& md) {
  if (md.campo.formato != FormatoCampo::Mascherato) return parolaSignificativa(md.campo);
  // With unit gain and an offset of whole divisors, the bits below the
  // divisor drop out as they do for a Default field.
  const double passi = md.offset / md.campo.divisore;
  if (md.guadagno == 1.0f && passi == std::floor(passi)) return parolaSignificativa(md.campo);
  CampoCan senzaDivisione = md.campo;
  senzaDivisione.divisore = 1;
  return parolaSignificativa(senzaDivisione);
}

std::uint64_t bitDellaParola(const CampoCan& campo, std::uint32_t parola) {
  std::uint64_t bit = 0;
  for (int b = 0; b < 16; ++b)
    if (parola & (1u << b)) bit |= std::uint64_t{1} << ((b < 8 ? campo.byteLsb : campo.byteMsb) * 8 + b % 8);
  return bit;
}

// Writes the word's bits of `maschera` into the payload, leaving the others.
// A word read twice from one byte takes its bits from the low half.
void scriviParola(std::uint8_t (&dati)[8], const CampoCan& campo, std::uint32_t parola,
                  std::uint32_t maschera) {
  if (campo.byteLsb == campo.byteMsb) {
    parola = (parola & 0xFF) * 257;
    maschera = (maschera | (maschera >> 8)) & 0xFF;
  }
  for (int b = 0; b < 16; ++b) {
    if ((maschera & (1u << b)) == 0) continue;
    std::uint8_t& byte = dati[b < 8 ? campo.byteLsb : campo.byteMsb];
    const std::uint8_t peso = static_cast<std::uint8_t>(1u << (b % 8));
    if (parola & (1u << b))
      byte |= peso;
    else
      byte &= static_cast<std::uint8_t>(~peso);
  }
}

std::uint32_t parolaPer(const CampoCan& campo, std::uint32_t conto) {
  switch (campo.formato) {
    case FormatoCampo::Mascherato:
      return conto * campo.divisore;
    case FormatoCampo::Parola16:
      return conto ^ 0x8000u;
    default:
      return (conto & 0x80u) ? conto - 128u : conto + 128u;
  }
}

void scriviSelettore(std::uint8_t (&dati)[8], const CampoCan& campo) {
  if (campo.byteMultiplex >= 0 && campo.byteMultiplex < 8)
    dati[campo.byteMultiplex] = static_cast<std::uint8_t>(campo.valoreMultiplex);
}

// The nearest count not above `conto` that the field can carry: a mask with
// gaps (0xC000) carries only some counts.
std::uint32_t limitato(double conto, const CampoCan& campo) {
  if (!(conto > 0)) return 0;
  const auto c =
      static_cast<std::uint32_t>(std::min(std::round(conto), static_cast<double>(massimoCampo(campo))));
  if (campo.formato == FormatoCampo::Byte8 || campo.formato == FormatoCampo::Parola8) return c;
  std::uint32_t parola = parolaPer(campo, c) & 0xFFFF;
  if (campo.byteLsb == campo.byteMsb) parola = (parola & 0xFF) * 257;
  return campo.formato == FormatoCampo::Parola16 ? parola ^ 0x8000u
                                                 : (parola & campo.maschera) / campo.divisore;
}

}  // namespace

std::uint32_t massimoCampo(const CampoCan& campo) {
  switch (campo.formato) {
    case FormatoCampo::Mascherato:
      return (campo.maschera & 0xFFFFu) / campo.divisore;
    case FormatoCampo::Byte8:
      return 255;
    default:
      return 65535;
  }
}

std::uint64_t bitSignificativi(const CampoCan& campo) {
  return bitDellaParola(campo, parolaSignificativa(campo));
}

std::uint64_t bitSignificativi(const CampoMd& md) {
  return bitDellaParola(md.campo, parolaSignificativa(md));
}

void codificaCampo(std::uint8_t (&dati)[8], const CampoCan& campo, std::uint32_t conto) {
  scriviSelettore(dati, campo);
  scriviParola(dati, campo, parolaPer(campo, conto), parolaSignificativa(campo));
}

std::uint32_t contoPerValore(double valore, float guadagno, float offset, const CampoCan& campo) {
  if (guadagno == 0) return 0;
  return limitato((valore - offset) / guadagno, campo);
}

void codificaMd(std::uint8_t (&dati)[8], const CampoMd& md, int valore) {
  scriviSelettore(dati, md.campo);
  if (md.guadagno == 0) return;
  CampoCan campo = md.campo;
  campo.divisore = 1;
  // Aim at the middle of the counts that truncate and divide to the value.
  const double n = static_cast<double>(valore) * md.campo.divisore + (md.campo.divisore - 1) / 2.0;
  scriviParola(dati, campo, parolaPer(campo, limitato((n - md.offset) / md.guadagno, campo)),
               parolaSignificativa(md));
}
