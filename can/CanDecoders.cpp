/*
 * Turns the payload of a CAN frame into integer channel values. The text parsers feed the
 * campoUtente and campoPreset builders, which put a location into numeric form; decodificaCampo
 * and decodificaMd then apply that form to a frame. Both fetch the raw word through parola, which
 * refuses frames that do not carry the field. The per-model functions correct decoded values
 * afterwards, and codiceMarcia is the inverse of the gear branch of elaboraValoreModello, so their
 * tables must change together. The only state, the speed filter's, belongs to the caller.
 */
#include "can/CanDecoders.h"

#include <cctype>
#include <cmath>
#include <limits>

#include "core/StringConversions.h"

namespace {

bool dentro(int indice, int lunghezza) { return indice >= 0 && indice < lunghezza; }

// The field's raw 16-bit word, or nothing when the frame does not carry it.
std::optional<std::uint32_t> parola(const CanFrame& frame, const CampoCan& campo) {
  const int lunghezza = frame.lunghezza;
  // A position outside 0..7 skips this test. Otherwise the selector byte must be in the frame and
  // equal the expected value, which can match only within 0..255.
  if (campo.byteMultiplex >= 0 && campo.byteMultiplex <= 7) {
    if (!dentro(campo.byteMultiplex, lunghezza) || frame.dati[campo.byteMultiplex] != campo.valoreMultiplex)
      return std::nullopt;
  }
  // Both positions are checked before the format is looked at, so a Byte8 field also needs its
  // high byte position inside the payload.
  if (!dentro(campo.byteLsb, lunghezza) || !dentro(campo.byteMsb, lunghezza)) return std::nullopt;
  const std::uint32_t lsb = frame.dati[campo.byteLsb];
  if (campo.formato == FormatoCampo::Byte8) return lsb;
  // The two positions are independent, so either byte order works: low byte 0x34 and high byte
  // 0x12 give 0x1234 wherever they sit.
  return lsb + 256u * frame.dati[campo.byteMsb];
}

// Flipping the top bit maps two's complement onto 0..65535 in order: -32768 becomes 0, 0 becomes
// 32768 and -1 (0xFFFF) becomes 32767.
std::uint32_t offsetBinario16(std::uint32_t raw) { return raw ^ 0x8000u; }
// Flips bit 7 alone. A byte of 0xFF (-1) gives 127; a 16-bit word keeps its high byte, so 0x0180
// gives 0x0100.
std::uint32_t offsetBinario8(std::uint32_t raw) { return (raw & 0x80u) ? raw - 128u : raw + 128u; }

int interoDa(float f) {
  // Truncation toward zero; values past the int range saturate.
  if (std::isnan(f)) return 0;
  // Casting a float outside the int range is undefined behaviour. The bound is 2 to the 31st
  // because a float holds it exactly, unlike the largest int.
  if (f >= 2147483648.0f) return std::numeric_limits<int>::max();
  if (f <= -2147483648.0f) return std::numeric_limits<int>::min();
  return static_cast<int>(f);
}

}  // namespace

int identificatoreDaTesto(const std::string& testo) {
  try {
    return stringToInt(testo);
  } catch (const std::exception&) {
    return 0;
  }
}

std::uint32_t mascheraDaTesto(const std::string& testo) {
  std::size_t i = 0;
  std::size_t fine = testo.size();
  while (i < fine && std::isspace(static_cast<unsigned char>(testo[i]))) ++i;
  while (fine > i && std::isspace(static_cast<unsigned char>(testo[fine - 1]))) --fine;
  bool negativo = false;
  if (i < fine && (testo[i] == '+' || testo[i] == '-')) negativo = testo[i++] == '-';
  if (i == fine) return 0;
  // Held in 64 bits, so that the magnitude 2147483648 can be reached: it is valid with a minus
  // sign and refused below without one.
  std::int64_t valore = 0;
  for (; i < fine; ++i) {
    if (testo[i] != '0' && testo[i] != '1') return 0;
    valore = valore * 2 + (testo[i] - '0');
    // Stopping here also keeps a long run of digits from overflowing the accumulator.
    if (valore > std::int64_t{1} << 31) return 0;
  }
  if (negativo) valore = -valore;
  if (valore > std::numeric_limits<std::int32_t>::max() || valore < std::numeric_limits<std::int32_t>::min())
    return 0;
  return static_cast<std::uint32_t>(static_cast<std::int32_t>(valore));
}

std::uint32_t divisoreDa(int divisione) {
  if (divisione <= 0) return 1;
  // A shift by 32 or more is undefined. Dividing a 16-bit word by the saturated value gives 0, as
  // the true power would.
  if (divisione >= 32) return std::numeric_limits<std::uint32_t>::max();
  return std::uint32_t{1} << divisione;
}

CampoCan campoUtente(int linea, int byteMultiplex, int valoreMultiplex, int byteLsb, int byteMsb, int formato,
                     const std::string& maschera, int divisione) {
  CampoCan c;
  c.linea = linea;
  c.byteMultiplex = byteMultiplex;
  c.valoreMultiplex = valoreMultiplex;
  c.byteLsb = byteLsb;
  c.byteMsb = byteMsb;
  c.formato = formato == 0   ? FormatoCampo::Mascherato
              : formato == 1 ? FormatoCampo::Byte8
              : formato == 2 ? FormatoCampo::Parola16
                             : FormatoCampo::Parola8;
  // The mask and divisor are filled in for each format, though decodificaCampo uses them only for
  // Mascherato.
  c.maschera = mascheraDaTesto(maschera);
  c.divisore = divisoreDa(divisione);
  return c;
}

CampoCan campoPreset(int linea, int byteMultiplex, int valoreMultiplex, int byteLsb, int byteMsb,
                     bool signed16, const std::string& maschera, int divisione) {
  // Format 0 selects the masked word; the signed flag then replaces it, so a preset never becomes
  // Byte8 or Parola8.
  CampoCan c = campoUtente(linea, byteMultiplex, valoreMultiplex, byteLsb, byteMsb, 0, maschera, divisione);
  if (signed16) c.formato = FormatoCampo::Parola16;
  return c;
}

CampoCan campoUtente(const CanValueLocation& p, int linea) {
  return campoUtente(linea, p.byteMultiplex, p.valoreMultiplex, p.byteLsb, p.byteMsb, p.formato, p.maschera,
                     p.divisione);
}

CampoCan campoPreset(const CanValueLocation& p, int linea) {
  return campoPreset(linea, p.byteMultiplex, p.valoreMultiplex, p.byteLsb, p.byteMsb, p.formato != 0,
                     p.maschera, p.divisione);
}

std::optional<int> decodificaCampo(const CanFrame& frame, const CampoCan& campo, int bus) {
  if (campo.linea != 0 && campo.linea != bus) return std::nullopt;
  const std::optional<std::uint32_t> raw = parola(frame, campo);
  if (!raw) return std::nullopt;
  switch (campo.formato) {
    case FormatoCampo::Mascherato:
      // The mask applies before the division, so it is written in the word's own bit positions:
      // word 0x1234 with mask 0x0FF0 and divisor 16 gives 0x0230 / 16 = 35.
      return static_cast<int>((*raw & campo.maschera) / campo.divisore);
    case FormatoCampo::Parola16:
      return static_cast<int>(offsetBinario16(*raw));
    case FormatoCampo::Byte8:
    case FormatoCampo::Parola8:
      return static_cast<int>(offsetBinario8(*raw));
  }
  return std::nullopt;
}

// Does not look at the field's bus or at the 8-bit formats: anything but Parola16 is masked. A
// count of 100 with gain 0.5, offset -60 and divisor 4 gives -10, then -2, as both steps truncate
// toward zero.
std::optional<int> decodificaMd(const CanFrame& frame, const CampoMd& md) {
  std::optional<std::uint32_t> raw = parola(frame, md.campo);
  if (!raw) return std::nullopt;
  const std::uint32_t r =
      md.campo.formato == FormatoCampo::Parola16 ? offsetBinario16(*raw) : (*raw & md.campo.maschera);
  // Single precision, as the product and the sum are rounded one by one.
  const float prodotto = static_cast<float>(r) * md.guadagno;
  const float f = prodotto + md.offset;
  const std::int64_t n = interoDa(f);
  // A signed division: a negative value keeps its sign and size.
  return static_cast<int>(n / static_cast<std::int64_t>(md.campo.divisore));
}

namespace {

// The BMW ECUs send the gear as one pattern per gear (index = gear 0..6).
constexpr int kCodiciMarcia[7] = {32, 16, 64, 112, 128, 176, 208};

bool marciaACodici(int tipoMoto) {
  switch (tipoMoto) {
    case 15:
    case 16:
    case 19:
    case 20:
    case 42:
    case 43:
    case 76:
    case 106:
    case 107:
    case 108:
      return true;
    default:
      return false;
  }
}

}  // namespace

int codiceMarcia(int tipoMoto, int marcia) {
  if (marcia < 0 || marcia > 6) return -1;
  // Model 60: six flags, the first clear one from bit 5 down tells the gear.
  static const int kFlag[7] = {63, 59, 62, 61, 55, 47, 31};
  // Gear 0 has all six flags set; gear 1 is 59, with bit 2 clear, which elaboraValoreModello maps
  // back to 1.
  if (tipoMoto == 60) return kFlag[marcia];
  return marciaACodici(tipoMoto) ? kCodiciMarcia[marcia] : -1;
}

int elaboraValoreModello(int valore, int canale, int tipoMoto, float& filtroVelocita) {
  if (canale == 7) {
    if (tipoMoto == 60) {
      static const int kMarcia[6] = {2, 3, 1, 4, 5, 6};  // by the first clear bit, 0..5
      for (int bit = 5; bit >= 0; --bit)
        if ((valore & (1 << bit)) == 0) return kMarcia[bit];
      return 0;
    }
    if (marciaACodici(tipoMoto))
      for (int marcia = 0; marcia <= 6; ++marcia)
        if (kCodiciMarcia[marcia] == valore) return marcia;
    // A pattern that matches no gear passes through unchanged, so the result may lie outside 0..6.
    return valore;
  }
  if (canale == 3 && tipoMoto == 96) {
    // A leaky sum: each call keeps 31/32 of the state and adds four times the input. From 0, a
    // steady input of 100 gives 400, then 787 (state 787.5), and settles near 12800, 128 times the
    // input. The state must persist between calls, and an extra call advances it.
    const double s = filtroVelocita;
    const float s1 = static_cast<float>(s - s * 0.03125);
    const float s2 = static_cast<float>(static_cast<double>(s1) + 4.0 * valore);
    filtroVelocita = s2;
    return interoDa(s2);
  }
  return valore;
}

int elaboraValoreMD(int valore, int indice, int tipoMoto) {
  if (indice != 7) return valore;
  switch (tipoMoto) {
    case 44:
    case 45:
    case 55:
    case 63:
    case 72:
    case 73:
    case 81:
      // Shows the low three bits as decimal digits: 5 (binary 101) becomes 101.
      return 100 * ((valore >> 2) & 1) + 10 * ((valore >> 1) & 1) + (valore & 1);
    case 47:
    case 68:
    case 95:
      // Bits 2 to 4 give the units and bit 8 adds ten: 0x10C gives 3 + 10 = 13.
      return ((valore >> 2) & 7) + 10 * ((valore >> 8) & 1);
    default:
      return valore;
  }
}
