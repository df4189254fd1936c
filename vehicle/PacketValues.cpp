/*
 * Turns one raw packet into the numbered ECU values of the motorcycle in use. The model code picks
 * a layout from a table built at compile time, and that layout's case names the sample, word and
 * bits behind each value number. A case with no rule for a number returns nothing, and the caller
 * then takes the common rule: value 1 from word 20 of sample 0, value 2 from the battery word, 0
 * for the rest. Results travel as 64-bit integers and are narrowed to 32 bits on the way out.
 */
#include "vehicle/PacketValues.h"

#include <array>
#include <initializer_list>
#include <optional>

#include "core/SensorDataPacket.h"
#include "vehicle/ValueConversions.h"

namespace veicolo {

namespace {

// Models that share one layout of the packet words.
enum class Layout : std::uint8_t {
  // Must stay first: the model table starts out zero-filled, and zero has to mean the common
  // layout for a code that no group names.
  Base,
  Zx10r11,
  Zx10rRace,
  Bmw,
  Bmw19,
  Ducati1198,
  MvF3,
  EcuMaster,
  Motec,
  Panigale,
  Aprilia,
  Aprilia17,
  YamahaR1,
  Zx10r16,
  Mk7,
  YamahaR6,
  Gsxr17,
  F3Mectronik,
  R6Mectronik,
  YamahaR3,
  DucatiV4,
  Cbr17,
  Cbr20,
  PreMoto3,
  Mectronik,
  R1Mectronik,
  R6MectronikKit,
  MotecCiv,
  Zx10r21,
  Aprilia21,
  YamahaR7,
};

// Indexed by model code, 0 to 127. A code listed twice would take the layout of the later call. A
// code of 128 or more breaks the build, since the table is worked out at compile time.
constexpr std::array<Layout, 128> kLayout = [] {
  std::array<Layout, 128> layout{};
  auto metti = [&layout](Layout valore, std::initializer_list<int> codici) {
    for (int codice : codici) layout[codice] = valore;
  };
  metti(Layout::Zx10r11, {14});
  metti(Layout::Zx10rRace, {22, 69});
  metti(Layout::Bmw, {15, 16, 19, 20, 43, 108});
  metti(Layout::Bmw19, {76, 106, 107});
  metti(Layout::Ducati1198, {17, 18});
  metti(Layout::MvF3, {29});
  metti(Layout::EcuMaster, {36});
  metti(Layout::Motec, {37, 46});
  metti(Layout::Panigale, {38, 39, 51, 52, 82});
  metti(Layout::Aprilia, {40, 56});
  metti(Layout::Aprilia17, {64, 75});
  metti(Layout::YamahaR1, {44, 45, 63, 72, 73, 81});
  metti(Layout::Zx10r16, {47, 68});
  metti(Layout::Mk7, {49});
  metti(Layout::YamahaR6, {55});
  metti(Layout::Gsxr17, {57});
  metti(Layout::F3Mectronik, {58});
  metti(Layout::R6Mectronik, {59});
  metti(Layout::YamahaR3, {60});
  metti(Layout::DucatiV4, {61, 85, 87, 88, 92, 93, 97, 98, 104, 105});
  metti(Layout::Cbr17, {66});
  metti(Layout::Cbr20, {84, 90, 101});
  metti(Layout::PreMoto3, {70});
  metti(Layout::Mectronik, {71, 91, 99});
  metti(Layout::R1Mectronik, {77});
  metti(Layout::R6MectronikKit, {78});
  metti(Layout::MotecCiv, {89});
  metti(Layout::Zx10r21, {94, 95});
  metti(Layout::Aprilia21, {100, 102});
  metti(Layout::YamahaR7, {96});
  return layout;
}();

// The words of one packet; every step is 64-bit so that no word, however
// corrupted, overflows.
class Parole {
 public:
  explicit Parole(const SensorDataPacket& pacchetto) : p_(pacchetto) {}

  std::uint32_t operator()(int campione, int parola) const { return p_.campioni[campione].parole[parola]; }
  // Word 18 of sample 1 read as signed.
  std::int64_t x() const { return static_cast<std::int32_t>((*this)(1, 18)); }

 private:
  const SensorDataPacket& p_;
};

// Sorts a number into bands of three: 5 to 7 gives 1, 9 to 11 gives 2, 13 to 15 gives 3, above 19
// gives 4. The gaps 8, 12 and 16 to 19 give 0, as does anything under 5.
std::int64_t classeA(std::int32_t a) {
  if (a > 19) return 4;
  if (a >= 5 && a <= 7) return 1;
  if (a >= 9 && a <= 11) return 2;
  if (a >= 13 && a <= 15) return 3;
  return 0;
}

// Gives the place inside a band: 5, 6, 7 become 1, 2, 3 and 8 becomes 0, then the pattern repeats
// up to 19, so 18 gives 2. Numbers under 5 leave before the remainder is taken, which could
// otherwise be negative.
std::int64_t classeB(std::int32_t a) {
  if (a > 19) return 10;
  if (a < 5) return 0;
  const std::int32_t resto = (a - 5) % 4;
  return resto == 3 ? 0 : resto + 1;
}

// Bit 3 says that the low three bits hold a number counted from 0: 8 gives 1, 13 gives 6, and 5,
// without the bit, gives 0.
std::int64_t marcia(std::uint32_t a) { return (a & 8) != 0 ? (a & 7) + 1 : 0; }

std::int64_t bit(std::uint32_t a, int n) { return (a >> n) & 1; }

// The value of the model's own layout, or nothing where the common one applies.
std::optional<std::int64_t> valoreDelModello(Layout layout, std::uint32_t modello, std::uint32_t i,
                                             const Parole& w) {
  const std::int64_t x = w.x();
  switch (layout) {
    case Layout::Base:
      return std::nullopt;
    case Layout::Zx10r11:
    case Layout::Zx10rRace:
      if (i == 3) return x;
      // The signed reading matters: a word with all bits set becomes -1 and falls in class 0
      // instead of above 19.
      if (i == 4) return classeA(static_cast<std::int32_t>(w(3, 18)));
      if (i == 5) return classeB(static_cast<std::int32_t>(w(3, 18)));
      if (layout == Layout::Zx10rRace && i == 7) return w(7, 18);
      if (layout == Layout::Zx10rRace && i == 8) return w(8, 18);
      return std::nullopt;
    case Layout::Bmw:
    case Layout::Bmw19:
      if (i == 3) return saturaInt(x * 0.75 - 48 + 60);
      if (i == 4) return w(7, 18) & 15;
      if (i == 5) return w(2, 18) & 7;
      // The high part comes first here: samples 2 and 3 holding 1 and 44 give 256 + 44 = 300.
      // Bmw19 has the whole value in sample 2.
      if (i == 7) return layout == Layout::Bmw ? w(3, 20) + 256 * std::int64_t{w(2, 20)} : w(2, 20);
      if (i == 8) return w(4, 20);
      if (i == 9) return w(7, 18);
      return std::nullopt;
    case Layout::Ducati1198: {
      if (i == 3) return x + 20;
      const std::int64_t k = (w(2, 18) >> 3) & 15;
      // k is bits 3 to 6 and counts from 8: a word of 72 gives k = 9 and so 2, while k under 8
      // gives 0.
      if (i == 4) return k >= 8 ? k - 7 : 0;
      return std::nullopt;
    }
    case Layout::MvF3:
      if (i == 3) return x + 20;
      if (i == 4) return w(3, 18) >> 4;
      if (i == 5) return w(2, 18) & 104;
      return std::nullopt;
    case Layout::EcuMaster:
      if (i == 3) return x + 20;
      return std::nullopt;
    case Layout::Motec:
      if (i == 3) return x;
      if (i == 4) return w(8, 18);
      if (i == 5) return w(2, 18);
      if (i == 7) return w(4, 18);
      if (i == 8) return w(5, 18);
      if (i == 9) return w(6, 18);
      return std::nullopt;
    case Layout::Panigale:
      if (i == 3) return x + 20;
      if (i == 4) return marcia(w(3, 18));
      if (i == 5) return w(2, 18) & 3;
      if (i == 7) return w(9, 18);
      if (i == 8) return w(1, 19);
      if (i == 9) return w(2, 19);
      return std::nullopt;
    case Layout::Aprilia:
    case Layout::Aprilia17:
      if (i == 3) return 0;
      if (i == 4) return (w(2, 18) >> 4) & 15;
      if (i == 5) return x & 3;
      if (layout == Layout::Aprilia17 && i == 7) return (w(2, 18) >> 2) & 3;
      if (i == 8) return w(4, 18);
      if (i == 9) return w(5, 18);
      return std::nullopt;
    case Layout::YamahaR1:
      if (i == 3) return x;
      if (i == 4) return w(2, 18);
      if (i == 5) return w(3, 18);
      if (i == 7) return w(9, 18) & 3;
      if (i == 8) return w(7, 18);
      if (i == 9) return w(0, 19);
      return std::nullopt;
    case Layout::Zx10r16: {
      const std::uint32_t f = w(2, 18);
      const std::uint32_t a = w(3, 18);
      // Packs four fields into the digits of one decimal number: f = 88 has bit 6 set, 2 in bits 2
      // and 3, bit 4 set and bit 5 clear, giving 11000 + 200 + 10 + 0 = 11210.
      if (i == 1) return 1000 * (10 + bit(f, 6)) + 100 * ((f >> 2) & 3) + 10 * bit(f, 4) + bit(f, 5);
      if (i == 3) return x / 2;
      // The units come from a, where 5 stands for 0 and the other codes move up by one; the tens
      // come from f. With a = 2 and f = 3 the value is 33.
      if (i == 4) return ((a & 7) == 5 ? 0 : (a & 7) + 1) + 10 * std::int64_t{f & 3};
      if (i == 5) return modello == 47 ? w(6, 20) : w(0, 19);
      if (i == 7) return 10 * std::int64_t{w(6, 18)} + bit(f, 7);
      if (i == 8) return w(2, 20) + 256 * std::int64_t{w(1, 20)};
      if (i == 9) return w(4, 20) + 256 * std::int64_t{w(3, 20)};
      return std::nullopt;
    }
    case Layout::Mk7:
      if (i == 3) return x / 10 + 60;
      // The one layout with a value 6; elsewhere that number falls through to 0.
      if (i >= 4 && i <= 9) {
        // Values 4..9 are words 18 of samples 3, 2, 4, 5, 6, 7.
        constexpr int kCampione[6] = {3, 2, 4, 5, 6, 7};
        return w(kCampione[i - 4], 18);
      }
      return std::nullopt;
    case Layout::YamahaR6:
      if (i == 3) return x;
      if (i == 4) return ((w(2, 18) >> 6) & 3) + 1;
      if (i == 5) return (w(2, 18) >> 2) & 15;
      if (i == 7) return w(6, 18);
      if (i == 9) return w(0, 19);
      return std::nullopt;
    case Layout::Gsxr17:
      if (i == 3) return saturaInt(temperaturaNtc57(w(9, 18)) + 60);
      // Divides by three rounding up: 1 to 3 give 1, 4 gives 2 and the largest field, 31, gives
      // 11.
      if (i == 4) return (((w(1, 18) >> 3) & 31) + 2) / 3;
      if (i == 5) return x & 3;
      return std::nullopt;
    case Layout::F3Mectronik:
      if (i == 3) return w(2, 18);
      if (i == 4) return w(3, 18);
      if (i == 5) return w(4, 18);
      if (i == 7) return w(5, 18);
      if (i == 8) return x;
      if (i == 9) return w(7, 18);
      return std::nullopt;
    case Layout::R6Mectronik:
      if (i == 3) return x / 5 + 20;
      if (i == 4) return w(2, 18);
      if (i == 5) return w(4, 18) + 16 * std::int64_t{w(5, 18)};
      if (i == 7) return w(6, 18) + 16 * std::int64_t{w(7, 18)};
      if (i == 8) return w(8, 18);
      if (i == 9) return w(9, 18);
      return std::nullopt;
    case Layout::YamahaR3:
      if (i == 3) return x - 128;
      return std::nullopt;
    case Layout::YamahaR7:
      if (i == 3) return x;
      return std::nullopt;
    case Layout::DucatiV4: {
      const std::uint32_t a = w(3, 18);
      if (i == 3) return x + 20;
      if (i == 4) return marcia(a);
      if (i == 5) return w(2, 18) & 3;
      if (i == 7) return (w(9, 20) >> 4) & 15;
      if (i == 8) return w(2, 20) & 7;
      // Bit 6 tells whether bits 4 and 5 count: a = 96 gives 2 + 1 = 3, a = 32 gives 0. marcia
      // reads the low four bits of the same word.
      if (i == 9) return bit(a, 6) != 0 ? ((a >> 4) & 3) + 1 : 0;
      return std::nullopt;
    }
    case Layout::Cbr17:
    case Layout::Cbr20:
      if (i == 3) return w(2, 18) & 7;
      if (i == 4) return (w(3, 18) >> 3) & 3;
      if (i == 5) return (w(2, 18) >> 3) & 15;
      if (i == 7) return layout == Layout::Cbr17 ? w(4, 18) : w(4, 18) & 15;
      if (i == 8) return layout == Layout::Cbr17 ? w(5, 18) : w(8, 18);
      return std::nullopt;
    case Layout::PreMoto3:
      if (i == 3) return x;
      if (i == 4) return w(3, 18);
      if (i == 5) return w(5, 18) + 256 * std::int64_t{w(4, 18)};
      if (i == 7) return w(2, 18);
      return std::nullopt;
    case Layout::Mectronik:
      if (i == 1) return w(0, 20) / 5 + 20;
      if (i == 3) return x / 5 + 20;
      if (i == 4) return w(2, 18);
      if (i == 5) return w(1, 20);
      // Here the lower sample is the low part, the reverse of the Bmw order. Model 99 gets a firm
      // 0.
      if (i == 7) return modello == 99 ? 0 : w(2, 20) + 256 * std::int64_t{w(3, 20)};
      if (i == 8) return w(4, 20) + 256 * std::int64_t{w(5, 20)};
      if (i == 9) return w(9, 18);
      return std::nullopt;
    case Layout::R1Mectronik:
      if (i == 3) return x / 5 + 20;
      if (i == 4) return w(6, 18);
      if (i == 5) return w(7, 18);
      if (i == 7) return w(9, 18);
      return std::nullopt;
    case Layout::R6MectronikKit:
      if (i == 3) return x / 5 + 20;
      if (i == 4) return w(2, 18);
      if (i == 5) return w(1, 20);
      if (i == 7) return w(2, 20);
      if (i == 8) return w(8, 18);
      if (i == 9) return w(9, 18);
      return std::nullopt;
    case Layout::MotecCiv:
      // A zero has to be returned here: nothing would bring in the common words of sample 0.
      if (i == 1 || i == 2) return 0;
      if (i == 3) return w(3, 20);
      if (i == 4) return x;
      if (i == 7) return w(4, 20);
      if (i == 8) return w(7, 20);
      return std::nullopt;
    case Layout::Zx10r21: {
      const std::uint32_t a = w(3, 18);
      const std::uint32_t b = w(4, 18);
      if (i == 3) return modello == 94 ? x / 2 - 3 : x / 2;
      if (i == 4) return ((b >> 5) & 3) + 10 * std::int64_t{(a >> 2) & 7};
      if (i == 5) return (w(2, 18) >> 4) & 15;
      // Three small fields become decimal digits: a = 257 holds 2 in bits 7 and 8 and 1 in bits 0
      // and 1, so with b = 3 the value is 300 + 10 + 2 = 312.
      if (i == 7) return ((a >> 7) & 3) + 100 * std::int64_t{b & 7} + 10 * std::int64_t{a & 3};
      if (i == 8) return w(5, 18);
      return std::nullopt;
    }
    case Layout::Aprilia21:
      if (i == 3) return w(5, 18);
      if (i == 4) return (w(2, 18) >> 4) & 15;
      if (i == 5) return x & 7;
      if (i == 7) return (w(2, 18) >> 2) & 3;
      if (i == 8) return w(7, 18);
      return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

std::int32_t valoreDaPacchettoCan(std::uint32_t modello, std::uint32_t indice,
                                  const SensorDataPacket& pacchetto) {
  if (indice == 0 || indice > 9) return 0;
  const Parole w(pacchetto);
  // The size check guards the table lookup, which has none of its own; codes from 128 up are read
  // with the common layout.
  const Layout layout = modello < kLayout.size() ? kLayout[modello] : Layout::Base;
  // What counts is whether the layout gave a value, not what it is: a 0 from the layout is final.
  if (const auto valore = valoreDelModello(layout, modello, indice, w)) return saturaInt(*valore);
  if (indice == 1) return saturaInt(std::int64_t{w(0, 20)});
  if (indice == 2) {
    const float volt = tensioneBatteria(modello, saturaInt(std::int64_t{w(0, 17)}));
    return saturaInt(static_cast<double>(volt) * 10.0);
  }
  return 0;
}

}  // namespace veicolo
