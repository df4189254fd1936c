/*
 * Overlays a team motorcycle's values on the ten records of a board buffer. Words of a scenario
 * line pass through leggi into a Comando, esegui stores its values, and applica writes them, with
 * ride data and fixed values, into each buffer it is given. The stored values and the active flag
 * share one mutex, so a buffer is filled from one consistent state. Commands are kept even while
 * inactive, but applica leaves the buffer untouched until setAttiva(true).
 */
#include "sim/TeamRacePlay.h"

#include <algorithm>
#include <sstream>

#include "core/SettingsStore.h"
#include "sim/Ride.h"

namespace {

bool numero(const std::string& testo, long minimo, long massimo, int& valore) {
  std::istringstream in(testo);
  long v = 0;
  if (testo.compare(0, 2, "0x") == 0) {
    in.str(testo.substr(2));
    in >> std::hex;
  }
  // The eof test demands that the whole word was read, so "12x" fails, while "0x1F" gives 31. On
  // failure valore keeps its old value.
  if (!(in >> v) || !in.eof() || v < minimo || v > massimo) return false;
  valore = static_cast<int>(v);
  return true;
}

constexpr int kMessaggio = 16;
// Sent as the best lap until a first lap is complete.
constexpr std::uint32_t kNessunGiro = 599999;
// Fields of the board record: word n (0..7) is h3+n; 18 h11, 17 h12, 20 h14.
constexpr int kParola0 = 3;
constexpr int kParola18 = 11;
constexpr int kParola17 = 12;
constexpr int kParola20 = 14;

// Byte n counted from the low end: 524 is 2 * 256 + 12, so byte 0 is 12 and byte 1 is 2.
std::uint16_t byte(std::uint32_t v, int n) { return static_cast<std::uint16_t>((v >> (8 * n)) & 0xFF); }

}  // namespace

bool TeamRacePlay::leggi(const std::vector<std::string>& p, std::size_t da, Comando& c) {
  if (p.size() < da + 3 || p[da] != "team") return false;
  const std::string& cosa = p[da + 1];
  const std::size_t valori = p.size() - da - 2;
  if (cosa == "speed" && valori == 1) {
    c.tipo = Comando::kVelocita;
    if (p[da + 2] == "ride") {
      c.valori[0] = -1;
      return true;
    }
    return numero(p[da + 2], 0, 1023, c.valori[0]);
  }
  if (cosa == "message" && valori == 1) {
    c.tipo = Comando::kMessaggio;
    c.testo = p[da + 2] == "off" ? std::string() : p[da + 2];
    std::replace(c.testo.begin(), c.testo.end(), '_', ' ');
    // Longer texts are refused, not cut; the replacement above is one for one and does not change
    // the length.
    return c.testo.size() <= kMessaggio;
  }
  if (cosa == "flags" && valori == 3) {
    c.tipo = Comando::kBandiere;
    // A bad second or third word returns with the earlier ones already stored in c, so a caller
    // must drop the command when this is false.
    for (int i = 0; i < 3; ++i)
      if (!numero(p[da + 2 + std::size_t(i)], 0, 255, c.valori[i])) return false;
    return true;
  }
  // The commands with a single number differ only in their upper limit. The pit time may reach
  // 65535 because applica splits it over two bytes.
  const struct {
    const char* parola;
    Comando::Tipo tipo;
    long massimo;
  } singoli[] = {{"indicators", Comando::kIndicatori, 31},
                 {"pit", Comando::kPit, 65535},
                 {"stop", Comando::kStop, 255},
                 {"suspension", Comando::kSospensioni, 255}};
  for (const auto& s : singoli) {
    if (cosa != s.parola || valori != 1) continue;
    c.tipo = s.tipo;
    return numero(p[da + 2], 0, s.massimo, c.valori[0]);
  }
  return false;
}

bool TeamRacePlay::squadraDelCruscotto(const std::string& root) {
  SettingsStore store;
  store.addUInt("I,TIPO_SENSORE_ACQUA", 8);
  store.load(root + "/home/root/settings/conversionSettings.cfg");
  return store.getUInt("I,TIPO_SENSORE_ACQUA") == 65;
}

void TeamRacePlay::setAttiva(bool attiva) {
  std::lock_guard<std::mutex> lock(mutex_);
  attiva_ = attiva;
}

bool TeamRacePlay::isAttiva() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return attiva_;
}

void TeamRacePlay::esegui(const Comando& c) {
  std::lock_guard<std::mutex> lock(mutex_);
  switch (c.tipo) {
    case Comando::kVelocita:
      velocita_ = c.valori[0];
      break;
    case Comando::kMessaggio:
      messaggio_ = c.testo;
      break;
    case Comando::kBandiere:
      // The three words change together under the lock, so no buffer mixes old and new flags.
      std::copy(c.valori, c.valori + 3, bandiere_);
      break;
    case Comando::kIndicatori:
      indicatori_ = c.valori[0];
      break;
    case Comando::kPit:
      pit_ = c.valori[0];
      break;
    case Comando::kStop:
      stop_ = c.valori[0];
      break;
    case Comando::kSospensioni:
      sospensioni_ = c.valori[0];
      break;
  }
}

void TeamRacePlay::applica(std::uint32_t fineMs, std::uint16_t (&campi)[10][BufferScheda::CAMPI]) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!attiva_) return;
  const Ride::Stato stato = ride_.statoA(fineMs);
  const auto w = [&campi](int campione, int parola) -> std::uint16_t& {
    return campi[campione][kParola0 + parola];
  };
  for (int i = 0; i < 10; ++i) {
    // Clears the team's words first, so slots not set below, such as those after a short message,
    // carry 0 instead of what the buffer held before.
    for (int parola = 0; parola < 8; ++parola) w(i, parola) = 0;
    campi[i][kParola18] = 0;
    campi[i][kParola20] = 0;
  }
  // The engine and the speed word of the last record.
  campi[9][0] = static_cast<std::uint16_t>(stato.giri);
  // A held 0 is a real speed, only a negative value hands the word back to the ride, whose
  // fraction is dropped.
  campi[9][1] = static_cast<std::uint16_t>(velocita_ >= 0 ? velocita_ : int(stato.kmh));
  campi[9][kParola17] = 128;  // battery 12.8
  // Water 85, switches A 3 and D 5, throttle 52.4 % of its 1000.
  const std::uint16_t parola18[] = {85, 3, 5, byte(524, 0), byte(524, 1)};
  for (int i = 0; i < 5; ++i) campi[i][kParola18] = parola18[i];
  // Oil at 95 and 4.5 bar, fuel at 3.5 bar; the flags, indicators and suspension state.
  campi[0][kParola20] = 95;
  campi[1][kParola20] = 45;
  campi[2][kParola20] = 70;
  for (int i = 0; i < 3; ++i) campi[3 + i][kParola20] = static_cast<std::uint16_t>(bandiere_[i]);
  campi[7][kParola20] = static_cast<std::uint16_t>(indicatori_);
  campi[8][kParola20] = static_cast<std::uint16_t>(sospensioni_);

  // Lap and best lap as three bytes, the pit time as two.
  const std::uint32_t giro = fineMs % kGiroMs;
  // With fineMs at 100000 the lap clock is 7655 and the best lap 91111. The loop below sends the
  // high byte first: 0, 29, 231 in records 1 to 3 and 1, 99, 231 in records 5 to 7.
  const std::uint32_t migliore = fineMs >= kGiroMs ? kGiroMs - 1234 : kNessunGiro;
  for (int n = 0; n < 3; ++n) {
    w(1 + n, 3) = byte(giro, 2 - n);
    w(5 + n, 3) = byte(migliore, 2 - n);
  }
  // High byte first as well: 1234 becomes 4 here and 210 in record 9.
  w(8, 3) = byte(std::uint32_t(pit_), 1);
  w(9, 3) = byte(std::uint32_t(pit_), 0);
  w(4, 4) = static_cast<std::uint16_t>(stop_);
  // Suspensions (front 32767 less 12.3 mm, rear 16384 plus 5.67) in word 4
  // of records 0 to 3, the four lambdas (0.98, 1.00, 1.02, 0.95) in word 5.
  const std::uint32_t sospensioni[] = {32767 - 1230, 16384 + 567};
  for (int k = 0; k < 2; ++k) {
    // Low byte first, the reverse of the lap times: 31537 gives 49 in record 0 and 123 in record
    // 1. Record 4 of the same word belongs to the stop code.
    w(2 * k, 4) = byte(sospensioni[k], 0);
    w(2 * k + 1, 4) = byte(sospensioni[k], 1);
  }
  const std::uint32_t lambda[] = {980, 1000, 1020, 950};
  for (int k = 0; k < 4; ++k) {
    w(2 * k, 5) = byte(lambda[k], 0);
    w(2 * k + 1, 5) = byte(lambda[k], 1);
  }
  // Tyres: pressures 2.19 and 1.92 bar, temperatures 78 and 85.
  w(0, 0) = 160;
  w(2, 0) = 128;
  w(4, 0) = 140;
  w(6, 0) = 135;
  // The message, and its enable word.
  for (int i = 0; i < kMessaggio && i < int(messaggio_.size()); ++i)
    w(i % 8, 1 + i / 8) = static_cast<std::uint8_t>(messaggio_[std::size_t(i)]);
  // Characters 0 to 7 fill word 1 and 8 to 15 word 2 of records 0 to 7, so character 9 lands in
  // record 1, word 2. That leaves record 8 of word 1 free for the enable word.
  w(8, 1) = messaggio_.empty() ? 0 : 1;
}
