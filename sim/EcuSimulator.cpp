/*
 * Plays the engine control unit of the simulated motorcycle: scenario events, dashboard sentences
 * and board commands change one shared state, and campi encodes that state into words 18, 19 and
 * 20 of a packet's samples. The model code selects a family, which decides both how input is
 * understood and where each bit goes. A mode change can pass through a timed choice, during which
 * the old and new modes are both known. The bit layouts of the parola methods and the decoding in
 * frase and comando must agree on ranges, since levels are stored unpacked in between.
 */
#include "sim/EcuSimulator.h"

#include <algorithm>
#include <vector>

namespace {

// The 15 characters of the 1198's ECU text, in two frames of 8 and 7.
constexpr char kTesto1198[] = "DTC 1198 ECU OK";

// The RSV4's menu items, and the range of its pit-limiter speed.
enum VoceRsv4 { kNessunaVoce, kVoceAbs, kVocePit, kVoceVelocita, kVoceQuickShift };
// The speed is reported as its offset from the minimum in six bits, so the range 50..113 becomes
// exactly 0..63; widening it would spill into higher bits.
constexpr int kVelocitaPitMinima = 50;
constexpr int kVelocitaPitMassima = 113;

}  // namespace

// Every code belongs to at most one family, and an unlisted one gives kNessuna, for which campi
// writes nothing.
EcuSimulator::Famiglia EcuSimulator::famiglia(int t) {
  if (uno(t, {15, 16, 19, 20})) return Famiglia::kBmw;
  if (uno(t, {43, 108})) return Famiglia::kBmwLaunch;
  if (uno(t, {76, 106, 107})) return Famiglia::kBmw2019;
  if (uno(t, {61, 85, 87, 88, 92, 93, 97, 98, 104, 105})) return Famiglia::kDucatiV4;
  if (uno(t, {38, 39, 51, 52, 82})) return Famiglia::kPanigale;
  if (uno(t, {17, 18})) return Famiglia::kDucati1198;
  if (t == 29) return Famiglia::kMv;
  if (t == 58) return Famiglia::kMvMectronik;
  if (uno(t, {40, 56, 64, 75})) return Famiglia::kRsv4;
  if (uno(t, {100, 102})) return Famiglia::kAprilia2021;
  return Famiglia::kNessuna;
}

int EcuSimulator::tasto(const std::string& nome) {
  return tastoDi(nome, {{"ride", kRide},
                        {"menu", kMenu},
                        {"a-up", kSuA},
                        {"a-down", kGiuA},
                        {"b-up", kSuB},
                        {"b-down", kGiuB},
                        {"a-zero", kZeroA},
                        {"b-zero", kZeroB}});
}

// The state starts afresh so that levels and choices of the former model do not carry over; the
// family then overrides the defaults that do not suit it. The BMWs need launch at
// kNessunLaunchBmw, because the default 0 would count as a launch state and hide the work-mode
// level.
void EcuSimulator::nuovoModello() {
  famiglia_ = famiglia(tipoMoto_);
  s_ = Stato();
  switch (famiglia_) {
    case Famiglia::kBmw:
    case Famiglia::kBmwLaunch:
    case Famiglia::kBmw2019:
      s_.modo = s_.modoPrima = 2;
      s_.livello = 2;
      s_.launch = kNessunLaunchBmw;
      break;
    case Famiglia::kPanigale:
      s_.modo = s_.modoPrima = 0;
      break;
    case Famiglia::kMv:
    case Famiglia::kRsv4:
      s_.modo = s_.modoPrima = 2;
      s_.livello = 4;
      break;
    case Famiglia::kAprilia2021:
      s_.modo = s_.modoPrima = 1;
      s_.livello = 2;
      s_.mappa = 3;
      break;
    default:
      break;
  }
}

void EcuSimulator::modo(int n) {
  std::lock_guard<std::mutex> lock(mutex_);
  const Clock::time_point adesso = orologio_();
  // While a choice still shows, the mode in force is the one before it and must be kept. With mode
  // 2 in force, choosing 3 and then 1 half a second later leaves modoPrima at 2, not at 3, which
  // never took.
  s_.modoPrima = adesso < s_.sceltaFino ? s_.modoPrima : s_.modo;
  s_.modo = n;
  // The families whose mode comes through a choice on the handlebar.
  const bool scelta = famiglia_ == Famiglia::kBmw || famiglia_ == Famiglia::kBmwLaunch ||
                      famiglia_ == Famiglia::kBmw2019 || famiglia_ == Famiglia::kDucatiV4 ||
                      famiglia_ == Famiglia::kPanigale;
  // Each new choice restarts the full time. For the other families the end is the present moment,
  // and since inScelta asks for strictly earlier, their mode takes at once.
  s_.sceltaFino = scelta ? adesso + std::chrono::milliseconds(kSceltaMs) : adesso;
}

void EcuSimulator::livello(int n) {
  std::lock_guard<std::mutex> lock(mutex_);
  // The RSV4 has its level event stored as the ABS level, which parola18 puts in the low bits of
  // sample 2.
  if (famiglia_ == Famiglia::kRsv4)
    s_.abs = n;
  else
    s_.livello = n;
}

void EcuSimulator::launch(int n) { imposta(s_, &Stato::launch, n); }

void EcuSimulator::calibrazione(int n) { imposta(s_, &Stato::calibrazione, n); }

void EcuSimulator::pagina(int n) { imposta(s_, &Stato::pagina, n); }

// Sentences count only for the family that knows them; any other name, or one with too few fields,
// changes nothing. The size checks cover the highest field index read in each branch.
void EcuSimulator::frase(const std::string& testo) {
  const std::vector<std::string> campi = campiFrase(testo);
  if (campi.empty()) return;
  const std::string& nome = campi[0];
  std::lock_guard<std::mutex> lock(mutex_);
  if (famiglia_ == Famiglia::kAprilia2021 && nome == "PAR-RSV4" && campi.size() >= 7) {
    // The ride becomes the riding mode; the packed ride value carries the
    // map (field A) and the wheelie level (field B).
    const int aprc = numero(campi, 6);
    // Both modes are set together, so the new one takes without a choice. For an aprc of 592
    // (0x250), the shifts below give map 5 and wheelie level 2.
    s_.modo = s_.modoPrima = numero(campi, 1);
    s_.pit = numero(campi, 2) != 0 ? 1 : 0;
    s_.mappa = (aprc >> 4) & 15;
    s_.awc = (aprc >> 8) & 3;
  } else if (famiglia_ == Famiglia::kRsv4) {
    rsv4(nome);
  } else if (famiglia_ == Famiglia::kDucatiV4 && nome == "LIM-V4" && (tipoMoto_ == 97 || tipoMoto_ == 104)) {
    s_.pit = numero(campi, 1) > 0 ? 1 : 0;
  } else if (famiglia_ == Famiglia::kDucatiV4 && nome == "PAR-V4" && campi.size() >= 5) {
    s_.livello = numero(campi, 1);
    s_.ebc = numero(campi, 2);
    s_.dwc = numero(campi, 3);
    s_.dsc = numero(campi, 4);
  } else if (famiglia_ == Famiglia::kBmwLaunch && (nome == "BMW___UP" || nome == "BMW___DN")) {
    s_.livello = std::clamp(s_.livello + (nome == "BMW___UP" ? 1 : -1), -7, 7);
  }
}

// The item selected by one sentence stays in voce for the next ones, so the order matters: first
// the item, then up or down, then $RSVOUT. Up and down mean on and off for the switches, but a
// step of one for the speed and, with no item selected, for the map.
void EcuSimulator::rsv4(const std::string& nome) {
  if (nome == "$RSVABS") s_.voce = kVoceAbs;
  if (nome == "$RSVPIT") s_.voce = kVocePit;
  if (nome == "$RSVSPEED") s_.voce = kVoceVelocita;
  if (nome == "$RSVQS") s_.voce = kVoceQuickShift;
  if (nome == "$RSVOUT") s_.voce = kNessunaVoce;
  if (nome != "$RSVUP" && nome != "$RSVDN") return;
  const bool su = nome == "$RSVUP";
  switch (s_.voce) {
    case kVoceAbs:
      s_.absAttivo = su;
      break;
    case kVocePit:
      s_.pit = su ? 1 : 0;
      break;
    case kVoceVelocita:
      s_.velocitaPit = std::clamp(s_.velocitaPit + (su ? 1 : -1), kVelocitaPitMinima, kVelocitaPitMassima);
      break;
    case kVoceQuickShift:
      s_.quickShift = su;
      break;
    default:
      // The map has four bits in sample 2, so it stops at 0 and 15 instead of wrapping.
      s_.mappa = std::clamp(s_.mappa + (su ? 1 : -1), 0, 15);
      break;
  }
}

// Decodes the settings bytes back into the plain levels that the parola methods encode again. A
// command that does not fit the family is ignored.
void EcuSimulator::comando(std::uint8_t comando, const std::uint8_t (&dati)[32]) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (famiglia_ == Famiglia::kDucati1198 && comando == 0x88 && !(dati[0] == 10 && dati[1] == 10)) {
    s_.dda = dati[0] == 4;
    s_.dqs = dati[1] == 4;
    // Undoes the (level + 7) x 8 packing: level 3 arrives as 80, and 80 / 8 - 7 is 3 again.
    s_.livello = dati[2] / 8 - 7;
  } else if (famiglia_ == Famiglia::kMv && comando == 0x88) {
    // Only the upper four bits are the level: a byte of 50 (0x32) gives 3, and the ABS part in the
    // lower bits is dropped.
    s_.livello = dati[2] >> 4;
  } else if ((famiglia_ == Famiglia::kDucatiV4 || famiglia_ == Famiglia::kPanigale) && comando == 0x8A &&
             dati[0] >> 6 == s_.modo) {
    // The V4's bytes carry wheelie and slide; the Panigale's the DDA instead.
    const bool v4 = famiglia_ == Famiglia::kDucatiV4;
    s_.livello = dati[0] & 15;
    // At least 1, because parola18 reports the ABS level minus one and a 0 would wrap round to 3.
    s_.abs = std::max(dati[1] & 3, 1);
    s_.ebc = dati[2] & 3;
    if (v4 || uno(tipoMoto_, {51, 52, 82})) s_.dwc = (dati[1] >> 2) & 15;
    if (v4) s_.dsc = (dati[2] >> 3) & 15;
  }
}

bool EcuSimulator::inScelta(Clock::time_point adesso) const { return adesso < s_.sceltaFino; }

// Overwrites all three fields for samples 1 to 9, with 0 where the family has nothing to say. The
// lock is held over the three words so that they come from the same state, and each is cut to ten
// bits.
void EcuSimulator::campi(std::uint32_t pacchettoMs, int indice, std::uint16_t (&h)[21]) const {
  if (indice < 1 || indice > 9) return;
  std::lock_guard<std::mutex> lock(mutex_);
  if (famiglia_ == Famiglia::kNessuna) return;
  const Clock::time_point adesso = orologio_();
  h[11] = static_cast<std::uint16_t>(parola18(indice, adesso) & 0x3FF);
  h[13] = static_cast<std::uint16_t>(parola19(indice) & 0x3FF);
  h[14] = static_cast<std::uint16_t>(parola20(pacchettoMs, indice) & 0x3FF);
}

// Builds word 18 from the state; the caller holds the lock. The mode reported as current is the
// old one until the choice ends.
std::uint32_t EcuSimulator::parola18(int i, Clock::time_point adesso) const {
  const bool scelta = inScelta(adesso);
  const int attuale = scelta ? s_.modoPrima : s_.modo;
  // Shifts the level -7..7 to 0..14 so that it fits four bits without a sign.
  const unsigned livello = unsigned(s_.livello + 7) & 15;
  const bool inLaunch = s_.launch >= 0 && s_.launch < kNessunLaunchBmw;
  switch (famiglia_) {
    case Famiglia::kBmw:
      // Bit 6 marks a choice and bits 3-5 hold the mode being chosen: with 2 in force and 1 chosen
      // the word is 2 + 8 + 64 = 74.
      if (i == 3) return unsigned(attuale & 7) | (scelta ? 0x40u | unsigned(s_.modo & 7) << 3 : 0u);
      // Launch state and level share this sample, told apart by bit 6: level 2 gives 0x49, launch
      // state 3 gives 0x30.
      if (i == 7) return inLaunch ? unsigned(s_.launch) << 4 : 0x40u | livello;
      if (i == 8 && tipoMoto_ == 19) return 0x20;
      return 0;
    case Famiglia::kBmwLaunch:
    case Famiglia::kBmw2019:
      if (i == 2) {
        if (famiglia_ == Famiglia::kBmwLaunch)
          return unsigned(attuale & 7) | (scelta ? unsigned(s_.modo & 7) << 3 : 0u);
        return unsigned(attuale & 15) | (scelta ? unsigned(s_.modo & 15) << 4 : 0u);
      }
      // Here bit 2 tells a level from a launch state, as the states 0..3 stay below it: level 2
      // gives 0x94.
      if (i == 7) return inLaunch ? unsigned(s_.launch) : 0x04u | livello << 4;
      if (i == 8 && famiglia_ == Famiglia::kBmwLaunch) return 0x20;
      return 0;
    case Famiglia::kDucatiV4:
    case Famiglia::kPanigale: {
      if (i == 2) {
        // During a choice the word holds only the new mode and the marker in bit 2; the ABS fields
        // return once it has taken.
        if (scelta) return unsigned(s_.modo & 3) | 4;
        const bool panigaleR = uno(tipoMoto_, {51, 52, 82});
        const unsigned modoAbs = famiglia_ == Famiglia::kPanigale ? (panigaleR ? 1 : 2) : 0;
        return unsigned(attuale & 3) | unsigned((s_.abs - 1) & 3) << 3 | modoAbs << 5 |
               (famiglia_ == Famiglia::kPanigale ? 0x80u : 0u);
      }
      if (i == 3) {
        // Levels go out minus one with a separate on bit, so level 0 (off) differs from level 1.
        // Traction 3 gives 10, engine brake 2 gives 0x50, and with bit 7 the word is 0xDA.
        const unsigned dtc = s_.livello > 0 ? (unsigned(s_.livello - 1) & 7) | 8 : 0;
        const unsigned ebc = s_.ebc > 0 ? (unsigned(s_.ebc - 1) & 3) << 4 | 0x40 : 0;
        return dtc | ebc | 0x80;
      }
      if (i == 9 && famiglia_ == Famiglia::kDucatiV4) return unsigned(s_.launch);
      return 0;
    }
    case Famiglia::kDucati1198:
      // The same shifted level as in command 0x88, with the DQS in bit 2: level 3 with the DQS on
      // gives 84.
      if (i == 2) return unsigned(s_.livello + 7) << 3 | (s_.dqs ? 0x04u : 0u);
      if (i == 3) return s_.dda ? 0x04u : 0u;
      return 0;
    case Famiglia::kMv:
      if (i == 2) return unsigned(attuale & 3) << 5;
      if (i == 3) return unsigned(s_.livello & 15) << 4;
      return 0;
    case Famiglia::kMvMectronik:
      if (i == 2) return s_.launch != 0 ? 1 : 0;
      if (i == 3) return unsigned(s_.livello);
      if (i == 6) return unsigned(attuale);
      return 0;
    case Famiglia::kRsv4:
      if (i == 1) {
        // Bit 5 says that launch is on and the state minus one follows from bit 6: state 1 gives
        // 0x20, state 2 gives 0x60.
        const unsigned launch = s_.launch > 0 ? 0x20u | unsigned(s_.launch - 1) << 6 : 0u;
        return unsigned(attuale & 3) | launch;
      }
      if (i == 2) return unsigned(s_.abs & 3) | unsigned(s_.awc & 3) << 2 | unsigned(s_.mappa & 15) << 4;
      if (i == 6) return s_.calibrazione != 0 ? 1 : 0;
      if (i == 7)
        return (s_.absAttivo ? 1u : 0u) | unsigned(s_.pit) << 1 |
               unsigned(s_.velocitaPit - kVelocitaPitMinima) << 2;
      if (i == 9) return s_.quickShift ? 1 : 0;
      return 0;
    case Famiglia::kAprilia2021:
      if (i == 1)
        return unsigned(attuale & 7) | unsigned(s_.livello & 3) << 3 | (s_.launch != 0 ? 0x40u : 0u);
      if (i == 2) return unsigned(s_.abs & 3) | unsigned(s_.awc & 3) << 2 | unsigned(s_.mappa & 15) << 4;
      if (i == 4) return 1u | 1u << 2 | unsigned(s_.calibrazione & 3) << 4 | unsigned(s_.pit) << 7;
      // The keys held down now, in the bits that Tasto defines.
      if (i == 6) return unsigned(tastiPremuti(adesso));
      return 0;
    case Famiglia::kNessuna:
      break;
  }
  return 0;
}

std::uint32_t EcuSimulator::parola19(int i) const {
  if (famiglia_ != Famiglia::kDucatiV4) return 0;
  // This is the mode chosen last, so during a choice it already differs from the one still in
  // force.
  if (i == 4) return unsigned(s_.modo & 3);
  if (i == 6) return unsigned(s_.pit);
  return 0;
}

// Word 20 varies with the family alone, except on the 1198, where the packet's time also chooses
// what is sent. The caller holds the lock.
std::uint32_t EcuSimulator::parola20(std::uint32_t pacchettoMs, int i) const {
  switch (famiglia_) {
    case Famiglia::kDucatiV4:
      if (i == 1) return unsigned(s_.pagina & 15);
      if (i == 2) return unsigned(s_.dsc & 7);
      if (i == 9) return unsigned(s_.calibrazione & 7) | unsigned(s_.dwc & 15) << 4;
      return 0;
    case Famiglia::kPanigale:
      if (i == 9) return unsigned(s_.calibrazione & 3) | 0x08 | unsigned(s_.dwc & 15) << 4;
      return 0;
    case Famiglia::kDucati1198: {
      // Frames 1 and 2 carry the text, frame 3 the error words, in turn.
      const unsigned tipo = pacchettoMs / 100 % 3 + 1;
      if (i == 1) return tipo;
      // Sample 1 holds the type, so characters start at sample 2. Type 1 fills samples 2 to 9 with
      // the first eight, and type 2 fills samples 2 to 8 with the other seven, sample 8 reading
      // index 14, the last one.
      if (tipo == 1 && i <= 9) return static_cast<unsigned char>(kTesto1198[i - 2]);
      if (tipo == 2 && i <= 8) return static_cast<unsigned char>(kTesto1198[8 + i - 2]);
      return 0;
    }
    default:
      return 0;
  }
}
