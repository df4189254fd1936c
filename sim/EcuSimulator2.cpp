/*
 * Simulates the engine control units of a second group of models, turning scenario events, key
 * presses and dashboard sentences into the board words of each sample. The model code picks a
 * family, and the setters and frase write one shared state whose fields mean different things from
 * family to family. For every sample, campi first writes the ordinary words through paroleEcu and
 * then lays error codes and diagnosis data over them, an order that some families depend on. The
 * public methods that touch the state take the lock, while the helpers that encode it expect it to
 * be held already.
 */
#include "sim/EcuSimulator2.h"

#include <algorithm>
#include <vector>

namespace {

// The bit n when v holds, else 0; a masked integer passed as v counts as true when it is not 0.
unsigned b(bool v, int n) { return v ? 1u << n : 0u; }

// The ZX10R 2016's rows being edited: launch, power, KTRC.
constexpr int kRigaKtrc = 4;
constexpr int kRigaLaunch = 5;
constexpr int kRigaPotenza = 6;
// The ZX10R 2016's KTRC code of traction off.
constexpr int kKtrcOff = 5;
// The Mectronik ECUs report their values from this zero, -20..20 (the 2023
// from 10, -10..10).
constexpr int kZeroMectronik = 20;
constexpr int kZeroMectronik2023 = 10;

}  // namespace

// Looks the code up in a table of families; the first row that lists it wins, and a code in no row
// gives kNessuna, whose ECU words are left alone.
EcuSimulator2::Famiglia EcuSimulator2::famiglia(int t) {
  const struct {
    std::initializer_list<int> codici;
    Famiglia famiglia;
  } famiglie[] = {
      {{14, 22, 69}, Famiglia::kKawasaki},
      {{47, 68}, Famiglia::kZx10r},
      {{94, 95}, Famiglia::kZx10r21},
      {{57}, Famiglia::kGsxr},
      {{37, 46}, Famiglia::kMotec},
      {{49}, Famiglia::kMk7},
      {{44, 45, 63, 72, 73, 81}, Famiglia::kYamaha},
      {{55}, Famiglia::kR6},
      {{66}, Famiglia::kCbr},
      {{84}, Famiglia::kCbr2020},
      {{90, 101}, Famiglia::kCbrHrc},
      {{89}, Famiglia::kCampionato},
      {{91}, Famiglia::kMectronik2019},
      {{77}, Famiglia::kMectronikR1},
      {{78}, Famiglia::kMectronikR6},
      {{71, 99}, Famiglia::kMectronik2023},
      {{96}, Famiglia::kR7},
      {{60, 70}, Famiglia::kMotore},
  };
  for (const auto& f : famiglie)
    if (uno(t, f.codici)) return f.famiglia;
  return Famiglia::kNessuna;
}

int EcuSimulator2::tasto(const std::string& nome) {
  return tastoDi(nome, {{"next", kAvanti}, {"previous", kIndietro}, {"up", kSu}, {"down", kGiu}});
}

// Drops the former model's state before setting the values this family starts from. They have to
// lie in the range its encoding expects: power counts from 1 where parola18 subtracts one, and the
// 2019 Mectronik's second value may be negative because a zero offset is added.
void EcuSimulator2::nuovoModello() {
  famiglia_ = famiglia(tipoMoto_);
  s_ = Stato();
  switch (famiglia_) {
    case Famiglia::kKawasaki:
      s_.potenza = 2;
      break;
    case Famiglia::kZx10r21:
      s_.modo = 5;
      s_.klcm = 2;
      s_.freno = 1;
      s_.quickshifter = 2;
      break;
    case Famiglia::kGsxr:
      s_.trazione = 4;
      break;
    case Famiglia::kMotec:
      s_.trazione = 8;
      s_.modo = 2;
      break;
    case Famiglia::kYamaha:
      s_.trazione = 5;
      s_.freno = 1;
      s_.sospensione = 2;
      break;
    case Famiglia::kCbr:
    case Famiglia::kCbr2020:
    case Famiglia::kCbrHrc:
      s_.potenza = 3;
      s_.trazione = 4;
      break;
    case Famiglia::kR6:
    case Famiglia::kMectronikR6:
    case Famiglia::kMectronik2023:
    case Famiglia::kMotore:
      s_.trazione = 3;
      s_.secondo = 2;
      break;
    case Famiglia::kCampionato:
      s_.trazione = 0;
      break;
    case Famiglia::kMectronik2019:
      s_.trazione = 5;
      s_.secondo = -2;
      break;
    case Famiglia::kMectronikR1:
      s_.secondo = 5;
      break;
    case Famiglia::kR7:
      s_.trazione = 1;
      break;
    default:
      break;
  }
}

// Marks a row as being edited for kSceltaMs from now; another change restarts the time and
// replaces the row. The caller holds the lock.
void EcuSimulator2::modifica(int riga, Clock::time_point adesso) {
  s_.rigaInModifica = riga;
  s_.modificaFino = adesso + std::chrono::milliseconds(kSceltaMs);
}

// The scenario's mode event lands in the field the family reports as its mode: power for some, the
// second value for the Mectronik models, the mode itself for the rest.
void EcuSimulator2::modo(int n) {
  std::lock_guard<std::mutex> lock(mutex_);
  switch (famiglia_) {
    case Famiglia::kZx10r:
      // The ZX10R also shows the power row as being edited, then stores the value like the
      // Kawasaki and the R6.
      modifica(kRigaPotenza, orologio_());
      [[fallthrough]];
    case Famiglia::kKawasaki:
    case Famiglia::kR6:
      s_.potenza = n;
      break;
    case Famiglia::kMectronik2019:
    case Famiglia::kMectronikR1:
    case Famiglia::kMectronikR6:
      s_.secondo = n;
      break;
    default:
      s_.modo = n;
      break;
  }
}

void EcuSimulator2::livello(int n) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (famiglia_ == Famiglia::kZx10r) modifica(kRigaKtrc, orologio_());
  // The 2021's KTRC belongs to the rider mode in use.
  if (famiglia_ == Famiglia::kZx10r21 && s_.modo >= 4 && s_.modo <= 7)
    s_.ktrcPilota[std::size_t(s_.modo - 4)] = n;
  else
    s_.trazione = n;
}

void EcuSimulator2::launch(int n) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (famiglia_ == Famiglia::kZx10r) modifica(kRigaLaunch, orologio_());
  // On the 2021 this event sets klcm, because parola18 reports that field and not launch for this
  // family.
  if (famiglia_ == Famiglia::kZx10r21)
    s_.klcm = n;
  else
    s_.launch = n;
}

// Stored in extra, whose meaning depends on the family: a status bit on the Yamaha, a four-bit
// value on the HRC Honda, an error code on the EWC Kawasaki.
void EcuSimulator2::calibrazione(int n) { imposta(s_, &Stato::extra, n); }

// The setting or menu selected, reported by the families whose words have room for it.
void EcuSimulator2::pagina(int n) { imposta(s_, &Stato::campo, n); }

bool EcuSimulator2::premuto(int tasto, Clock::time_point adesso) const {
  return (tastiPremuti(adesso) & tasto) != 0;
}

// Applies a sentence from the dashboard when its name and field count fit the current family;
// otherwise the state stays as it is. Packed values are split into plain levels here, the reverse
// of what parola18 does when it reports them.
void EcuSimulator2::frase(const std::string& testo) {
  const std::vector<std::string> campi = campiFrase(testo);
  if (campi.empty()) return;
  const std::string& nome = campi[0];
  std::lock_guard<std::mutex> lock(mutex_);
  if (famiglia_ == Famiglia::kYamaha && nome == "PAR-R1" && campi.size() >= 6) {
    // The riding mode and its packed values; the 2020 models add the EBM.
    const int v0 = numero(campi, 1);
    // For a first value of 90 (0x5A) this gives mode 2, power 2 + 1 = 3 and traction 5. Power is
    // sent from 0 but kept from 1, and parola18 takes the one off again.
    s_.modo = v0 & 3;
    s_.potenza = ((v0 >> 2) & 3) + 1;
    s_.trazione = (v0 >> 4) & 15;
    s_.scorrimento = numero(campi, 2) & 3;
    s_.sollevamento = (numero(campi, 2) >> 6) & 3;
    // The engine brake is read only for the two codes that send it, and only if the seventh field
    // is there.
    if (uno(tipoMoto_, {72, 81}) && campi.size() >= 7) s_.freno = ((numero(campi, 6) >> 2) & 3) + 1;
  } else if (famiglia_ == Famiglia::kCbr && nome == "PAR-R1" && campi.size() >= 3) {
    const int v0 = numero(campi, 1);
    const int v1 = numero(campi, 2);
    s_.modo = v0 & 7;
    s_.potenza = (v0 >> 3) & 7;
    // The traction level is split over two values: its low two bits come from the top of the
    // first, its high two from the bottom of the second. With 0x80 and 1 the parts are 2 and 4, so
    // the level is 6.
    s_.trazione = ((v0 >> 6) & 3) | (v1 & 3) << 2;
    s_.freno = (v1 >> 2) & 3;
    s_.sospensione = (v1 >> 4) & 7;
  } else if ((famiglia_ == Famiglia::kCbr2020 || famiglia_ == Famiglia::kCbrHrc) && nome == "PAR-CBR" &&
             campi.size() >= 5) {
    s_.potenza = numero(campi, 1);
    s_.trazione = numero(campi, 2);
    s_.freno = numero(campi, 3);
    s_.impennata = numero(campi, 4);
  } else if (famiglia_ == Famiglia::kZx10r) {
    // KTRC codes 0..4 are levels 1..5 and 5 is off, which lies below level 1.
    if (nome == "SKTRC_UP")
      s_.trazione = s_.trazione == kKtrcOff ? 0 : std::min(s_.trazione + 1, kKtrcOff - 1);
    // Down from code 2 gives 1, from 0 it switches to off, and off stays off. Up is the reverse:
    // off goes to 0, and 4 is the top.
    if (nome == "SKTRC_DN")
      s_.trazione = s_.trazione == 0 || s_.trazione == kKtrcOff ? kKtrcOff : s_.trazione - 1;
    // Power stays within 1..3 and does not wrap at either end.
    if (nome == "POWER_UP") s_.potenza = std::min(s_.potenza + 1, 3);
    if (nome == "POWER_DN") s_.potenza = std::max(s_.potenza - 1, 1);
    if (nome == "KEBC__UP") s_.launch = 1;
    if (nome == "KEBC__DN") s_.launch = 0;
  } else if (famiglia_ == Famiglia::kZx10r21 && nome == "$ZX10R21" && campi.size() >= 14) {
    const int modo = numero(campi, 1);
    // A mode outside 1..7 is ignored and the current one kept, while the other fields still apply.
    if (modo >= 1 && modo <= 7) s_.modo = modo;
    s_.quickshifter = numero(campi, 2) != 0 ? 2 : 1;
    s_.freno = numero(campi, 3) != 0 ? 1 : 0;
    s_.klcm = numero(campi, 4);
    // Power and KTRC come in pairs for the four rider modes, from field 6 to field 13, which is
    // why at least 14 fields are required above.
    for (std::size_t k = 0; k < 4; ++k) {
      s_.potenzaPilota[k] = numero(campi, 6 + 2 * k);
      s_.ktrcPilota[k] = numero(campi, 7 + 2 * k);
    }
  }
}

// Replaces the whole list; an empty one clears the errors. The codes are then shown in turn by
// errore.
void EcuSimulator2::errori(const std::vector<int>& codici) {
  std::lock_guard<std::mutex> lock(mutex_);
  s_.errori = codici;
}

void EcuSimulator2::diagnosi(const std::vector<int>& parole) {
  std::lock_guard<std::mutex> lock(mutex_);
  s_.diagnosi = parole;
}

// Kept outside s_, so the reset in nuovoModello does not touch it.
void EcuSimulator2::setImpulsiMotore(int impulsi) {
  std::lock_guard<std::mutex> lock(mutex_);
  impulsiMotore_ = impulsi;
}

// The code to show in this packet, moving on every 100 ms: with three codes, packets at 0, 100,
// 200 and 300 ms show the first, second, third and first again. The empty list is answered first
// because the remainder by its size would divide by zero. The caller holds the lock.
int EcuSimulator2::errore(std::uint32_t pacchettoMs) const {
  if (s_.errori.empty()) return 0;
  return s_.errori[pacchettoMs / 100 % s_.errori.size()];
}

// Lays errors and diagnosis over the words already in the sample, so it must run after paroleEcu,
// which assigns those fields and would wipe them out.
void EcuSimulator2::diagnosiNeiCampi(std::uint32_t pacchettoMs, int indice, std::uint16_t (&h)[21]) const {
  const std::vector<int>& d = s_.diagnosi;
  // Words beyond the end of the record read as 0, so a short record is allowed.
  const auto parola = [&d](std::size_t i) { return i < d.size() ? unsigned(d[i]) : 0u; };
  switch (famiglia_) {
    case Famiglia::kKawasaki:
      if (indice == 2) h[11] = static_cast<std::uint16_t>(errore(pacchettoMs) & 0x3FF);
      break;
    case Famiglia::kZx10r:
      // Written only when there are errors, because on code 68 the same field already holds the
      // code set through calibrazione, which an empty list must not overwrite.
      if (indice == 5 && !s_.errori.empty()) h[14] = static_cast<std::uint16_t>(errore(pacchettoMs) & 0x3FF);
      break;
    case Famiglia::kYamaha: {
      if (indice == 5) h[11] = static_cast<std::uint16_t>(errore(pacchettoMs) & 0x3FF);
      // The R1 2015's diagnosis mode: the board's marker and the item shown.
      if (d.empty() || !uno(tipoMoto_, {44, 45})) break;
      // The marker goes into sample 0, which is why campi lets that sample through to this method
      // while keeping it from paroleEcu.
      if (indice == 0) {
        h[0] = impulsiMotore_ == 0 ? 960 : 480;
        h[1] = 48000;
      }
      if (indice == 9) {
        h[3] = static_cast<std::uint16_t>(parola(0) & 0x3FF);
        h[4] = static_cast<std::uint16_t>(parola(1) & 0x3FF);
      }
      break;
    }
    case Famiglia::kGsxr: {
      // Words 0..3 of the record are word 18 of samples 6, 7, 8 and 4, over
      // the menu and quickshifter bits the race screen reads there.
      const int campioni[4] = {6, 7, 8, 4};
      // Combined by OR to keep the bits parola18 has put there. The last word is cut to four bits
      // because sample 4 carries launch and quickshifter in bits 6 and 7.
      for (std::size_t i = 0; i < 4; ++i)
        if (indice == campioni[i]) h[11] |= static_cast<std::uint16_t>(parola(i) & (i == 3 ? 0x0Fu : 0xFFu));
      break;
    }
    default:
      break;
  }
}

// Fills one sample under a single lock, so ordinary words and diagnosis reflect the same state. An
// index outside 0..9 changes nothing.
void EcuSimulator2::campi(std::uint32_t pacchettoMs, int indice, std::uint16_t (&h)[21]) const {
  if (indice < 0 || indice > 9) return;
  std::lock_guard<std::mutex> lock(mutex_);
  if (indice != 0) paroleEcu(indice, h);
  diagnosiNeiCampi(pacchettoMs, indice, h);
}

// Chooses which board fields the family uses. Most fill only word 18; a few use word 20 as well or
// instead, and the 2019 Mectronik has a field of its own. The caller holds the lock.
void EcuSimulator2::paroleEcu(int indice, std::uint16_t (&h)[21]) const {
  switch (famiglia_) {
    case Famiglia::kNessuna:
      return;
    case Famiglia::kCampionato:
    case Famiglia::kMectronikR6:
    case Famiglia::kZx10r:
      h[14] = static_cast<std::uint16_t>(parola20(indice) & 0x3FF);
      // The championship ECU speaks through word 20 alone, so its word 18 is left as it was; the
      // other two go on to fill both.
      if (famiglia_ == Famiglia::kCampionato) return;
      break;
    case Famiglia::kMectronik2019:
      // Word 13 of sample 8: both values and the field being edited.
      if (indice == 8) {
        // Two six-bit values and a two-bit field, 14 bits in all, so the ten-bit cut of the other
        // words is not applied. Values 5 and -2 become 25 and 18, and with campo 0 the word is 25
        // + 18 x 64 = 1177.
        h[20] = static_cast<std::uint16_t>(((s_.trazione + kZeroMectronik) & 63) |
                                           ((s_.secondo + kZeroMectronik) & 63) << 6 | (s_.campo & 3) << 12);
      }
      return;
    default:
      break;
  }
  h[11] = static_cast<std::uint16_t>(parola18(indice, orologio_()) & 0x3FF);
}

// Encodes the state as word 18 of sample i, 0 where the family reports nothing. Keys and the
// edited row depend on the time passed in, so they disappear by themselves once it has run out.
// The caller holds the lock.
std::uint32_t EcuSimulator2::parola18(int i, Clock::time_point adesso) const {
  const Stato& s = s_;
  switch (famiglia_) {
    case Famiglia::kKawasaki: {
      // Groups of three codes from 5 by traction 1, 2, 3 and off; power within.
      const int gruppo = s.trazione == 0 ? 3 : s.trazione - 1;
      return i == 3 ? unsigned(5 + 4 * gruppo + (s.potenza - 1)) : 0u;
    }
    case Famiglia::kZx10r:
      if (i == 2)
        return unsigned(s.potenza & 3) | unsigned(s.klcm & 3) << 2 | b(s.qsSu, 4) | b(s.qsGiu, 5) |
               b(s.klcmAttivo, 6) | b(s.launch != 0, 7);
      // Bits 3 and up name the row only while the edit time lasts: KTRC code 3 gives 3 + 4 x 8 =
      // 35 during the edit and 3 after it.
      if (i == 3)
        return unsigned(s.trazione & 7) | unsigned(adesso < s.modificaFino ? s.rigaInModifica : 0) << 3;
      return 0;
    case Famiglia::kZx10r21: {
      // Rider modes report their own power and KTRC, the ones livello and frase store; the check
      // also keeps the index within 0..3.
      const bool pilota = s.modo >= 4 && s.modo <= 7;
      const int potenza = pilota ? s.potenzaPilota[std::size_t(s.modo - 4)] : s.potenza;
      const int ktrc = pilota ? s.ktrcPilota[std::size_t(s.modo - 4)] : s.trazione;
      if (i == 2) return unsigned(s.modo & 15) << 4;
      if (i == 3)
        return unsigned(s.freno & 3) | unsigned(ktrc & 7) << 2 | b(s.klcmAttivo, 6) |
               unsigned(s.quickshifter & 3) << 7;
      if (i == 4) return unsigned(s.klcm & 7) | unsigned(s.campo & 3) << 3 | unsigned(potenza & 3) << 5;
      return 0;
    }
    // Five bits hold the tripled traction, so levels up to 10 fit: level 4 goes out as 12. The
    // campo values 1 to 4 each light one bit, spread over samples 5, 5, 2 and 6.
    case Famiglia::kGsxr:
      // Traction in thirds of a level; the menu the rider is in by its bits.
      if (i == 1)
        return unsigned(s.modo & 3) | b(s.quickshifter != 0, 2) | unsigned((3 * s.trazione) & 31) << 3;
      if (i == 2) return s.campo == 3 ? 1 : 0;
      if (i == 4) return b(s.launch != 0, 6) | b(s.quickshifter == 2, 7);
      if (i == 5) return b(s.campo == 2, 7) | b(s.campo == 1, 6);
      if (i == 6) return b(s.campo == 4, 7);
      return 0;
    case Famiglia::kMotec:
      if (i == 2) return unsigned(s.modo);
      if (i == 7) return unsigned(s.trazione);
      return 0;
    case Famiglia::kMk7:
      return i == 3 ? unsigned(s.trazione) : 0u;
    // Sample 2 packs slide, traction, power and mode from the low bits up. With slide 0, traction
    // 5, power 3 and mode 1 it is 20 + 128 + 256 = 404.
    case Famiglia::kYamaha:
      if (i == 2)
        return unsigned(s.scorrimento & 3) | unsigned(s.trazione & 15) << 2 |
               unsigned((s.potenza - 1) & 3) << 6 | unsigned(s.modo & 3) << 8;
      // Launch in bits 4-5 (both: its second state), lift, quickshifter up;
      // the previous-item key is both launch bits at once.
      if (i == 3)
        return unsigned(s.sospensione & 7) | (s.launch == 2 ? 0x30u : b(s.launch == 1, 4)) |
               unsigned(s.sollevamento & 3) << 6 | b(s.qsSu, 8) | (premuto(kIndietro, adesso) ? 0x30u : 0u);
      if (i == 4)
        return b(premuto(kAvanti, adesso), 0) | b(premuto(kSu, adesso), 1) | b(premuto(kGiu, adesso), 2) |
               b(s.extra != 0, 4);
      if (i == 8) return b(s.qsGiu, 4);
      // Kept from 1 but reported from 0, like the power in sample 2.
      if (i == 9) return unsigned((s.freno - 1) & 3);
      return 0;
    case Famiglia::kR6:
      return i == 2 ? unsigned(s.trazione & 15) << 2 | unsigned((s.potenza - 1) & 3) << 6 : 0u;
    // Sample 2 holds power, traction and quickshifter up; sample 4 holds quickshifter down and
    // three of the keys. The previous-item key has no bit here.
    case Famiglia::kCbr:
      if (i == 2) return unsigned(s.potenza & 7) | unsigned(s.trazione & 15) << 3 | b(s.qsSu, 7);
      if (i == 3) return unsigned(s.modo & 7) | unsigned(s.freno & 3) << 3 | unsigned(s.sospensione & 7) << 5;
      if (i == 4)
        return b(s.qsGiu, 0) | b(premuto(kAvanti, adesso), 4) | b(premuto(kSu, adesso), 5) |
               b(premuto(kGiu, adesso), 6);
      return 0;
    case Famiglia::kCbr2020:
    case Famiglia::kCbrHrc: {
      // Both Hondas share the layout, but the HRC one uses bits 4-7 of sample 4 for extra where
      // the other shows the keys, and it alone reports tyres and sample 9.
      const bool hrc = famiglia_ == Famiglia::kCbrHrc;
      if (i == 2) return unsigned(s.potenza & 7) | unsigned(s.trazione & 15) << 3;
      // The dashboard reads slick tyres from bits 8-9 both set.
      if (i == 3) return unsigned(s.freno & 3) << 3 | b(s.qsSu, 5) | (hrc ? (s.slick ? 0x300u : 0x100u) : 0u);
      if (i == 4) {
        const unsigned tasti =
            b(premuto(kAvanti, adesso), 4) | b(premuto(kSu, adesso), 5) | b(premuto(kGiu, adesso), 6);
        return unsigned(s.impennata & 15) | (hrc ? unsigned(s.extra & 15) << 4 : tasti);
      }
      if (i == 5) return unsigned(s.launch & 15) | b(s.qsGiu, 4);
      if (i == 9 && hrc) return unsigned(s.campo & 15) | unsigned(s.modo & 15) << 4;
      return 0;
    }
    // The offset of 20 makes both values non-negative before they are sent, so -20..20 goes out as
    // 0..40.
    case Famiglia::kMectronikR1:
      if (i == 5) return unsigned(s.campo);
      if (i == 6) return unsigned(s.trazione + kZeroMectronik);
      if (i == 7) return unsigned(s.secondo + kZeroMectronik);
      return 0;
    case Famiglia::kMectronikR6:
      return i == 9 ? unsigned(s.secondo) : 0u;
    // The smaller offset of this ECU: value 3 is sent as 13.
    case Famiglia::kMectronik2023:
      return i == 8 ? unsigned(s.trazione + kZeroMectronik2023) : 0u;
    case Famiglia::kR7:
      return i == 2 ? unsigned(s.trazione) : 0u;
    case Famiglia::kMotore:
      // The R3 shows its value above 128; the PreMoto3 has an on word.
      if (tipoMoto_ == 60) return i == 1 && s.trazione > 0 ? unsigned(128 + s.trazione) : 0u;
      if (i == 2) return s.trazione > 0 ? 1 : 0;
      return i == 3 ? unsigned(s.trazione) : 0u;
    // These do not use word 18; paroleEcu returns before asking for it.
    case Famiglia::kCampionato:
    case Famiglia::kMectronik2019:
    case Famiglia::kNessuna:
      break;
  }
  return 0;
}

// Word 20 for the three families that paroleEcu sends here; whatever is neither the R6 Mectronik
// nor the ZX10R is taken to be the championship ECU, so another family must not be routed here
// without its own branch. The caller holds the lock.
std::uint32_t EcuSimulator2::parola20(int i) const {
  if (famiglia_ == Famiglia::kMectronikR6) return i == 1 ? unsigned(s_.trazione + kZeroMectronik) : 0u;
  // The EWC reports its error code; the road 2016 has nothing there.
  if (famiglia_ == Famiglia::kZx10r) return i == 5 && tipoMoto_ == 68 ? unsigned(s_.extra) : 0u;
  // The championship ECU: the switches (set = B), traction plus 8 and the
  // launch lamp, the traction-control error.
  const int m = s_.modo;
  // The switch bits are not in order on the wire: bits 0, 1, 2 and 3 of the mode go to bits 1, 6,
  // 3 and 5. Mode 5, bits 0 and 2, gives 2 + 8 = 10, and quickshifter up adds 4.
  if (i == 6) return b(m & 1, 1) | b(s_.qsSu, 2) | b(m & 4, 3) | b(m & 8, 5) | b(m & 2, 6);
  // The offset turns traction -8..7 into 0..15, so the starting level 0 is sent as 8; launch adds
  // 128.
  if (i == 9) return unsigned((s_.trazione + 8) & 15) | b(s_.launch != 0, 7);
  if (i == 8) return s_.extra == 1 ? 0x20u : 0u;
  return 0;
}
