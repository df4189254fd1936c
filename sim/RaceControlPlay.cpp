/*
 * Carries scenario events into the board's buffers in two stages. leggi turns the words of a line
 * into a Comando without touching the object; esegui stores its effect, and applica copies that
 * effect into each new buffer. The stored state is shared by the last two, which both hold the
 * mutex throughout, so a buffer cannot mix the code of one event with the value of another.
 */
#include "sim/RaceControlPlay.h"

#include <QDateTime>
#include <cstdlib>

#include "core/SettingsStore.h"

namespace {

bool numero(const std::string& testo, unsigned long long massimo, unsigned long long& valore) {
  // strtoull would stop at once on an empty text and let it pass as 0.
  if (testo.empty()) return false;
  char* fine = nullptr;
  // An explicit base keeps leading zeros decimal: "010" is 10, not 8.
  const int base = testo.rfind("0x", 0) == 0 ? 16 : 10;
  valore = std::strtoull(testo.c_str(), &fine, base);
  // strtoull accepts a minus sign and wraps the number round, so the sign is refused here.
  return *fine == '\0' && testo[0] != '-' && valore <= massimo;
}

}  // namespace

bool RaceControlPlay::isComando(const std::string& parola) {
  return parola == "transponder" || parola == "race-direction";
}

bool RaceControlPlay::leggi(const std::vector<std::string>& p, Comando& comando) {
  if (p.size() < 4) return false;
  if (p[2] == "race-direction") {
    // Three leading words plus six values. On false, comando may already be partly filled.
    if (p.size() != 9) return false;
    comando.direzione = true;
    for (int i = 0; i < 6; ++i) {
      unsigned long long v = 0;
      if (!numero(p[3 + std::size_t(i)], 0xFFFF, v)) return false;
      comando.parole[i] = static_cast<std::uint32_t>(v);
    }
    return true;
  }
  if (p[2] != "transponder" || p.size() > 5) return false;
  static const struct {
    const char* parola;
    Evento evento;
  } kEventi[] = {{"finish", Evento::Finish},
                 {"split1", Evento::Split1},
                 {"split2", Evento::Split2},
                 {"split3", Evento::Split3},
                 {"pit", Evento::Pit}};
  bool noto = false;
  for (const auto& e : kEventi) {
    if (p[3] != e.parola) continue;
    comando.evento = e.evento;
    noto = true;
  }
  if (!noto) return false;
  if (p.size() == 5) {
    // Three bytes of the buffer carry it.
    unsigned long long v = 0;
    if (!numero(p[4], 0xFFFFFF, v)) return false;
    comando.centesimi = static_cast<long long>(v);
  }
  return true;
}

std::uint16_t RaceControlPlay::codice(Evento evento, unsigned tipo) {
  switch (evento) {
    case Evento::Finish:
      if (tipo == 2 || tipo == 4) return kCodiceFinish;
      if (tipo == 3 || tipo == 5) return kCodiceLap;
      return 0;
    case Evento::Pit:
      return tipo >= 4 && tipo <= 6 ? kCodicePit : 0;
    default:
      // Relies on the order of Evento: Split2 is 2, so index 1 gives 24.
      return tipo == 4 || tipo == 5 ? kCodiceSplit[static_cast<int>(evento) - 1] : 0;
  }
}

unsigned RaceControlPlay::tipoTransponder(const std::string& root) {
  SettingsStore store;
  store.addUInt("I,TRANSPONDER", 0);
  store.load(root + "/home/root/settings/conversionSettings.cfg");
  return store.getUInt("I,TRANSPONDER");
}

void RaceControlPlay::esegui(const Comando& comando, unsigned tipo) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (comando.direzione) {
    direzione_ = true;
    for (int i = 0; i < 6; ++i) parole_[i] = comando.parole[i];
    return;
  }
  const std::uint16_t c = codice(comando.evento, tipo);
  // A crossing that gives no code leaves an event still being played untouched.
  if (c == 0) return;
  codice_ = c;
  // 01:00:00.25 UTC gives 360025. The last hundredth of a day, 8639999, still fits in three bytes.
  valore_ =
      comando.centesimi >= 0
          ? static_cast<std::uint32_t>(comando.centesimi)
          : static_cast<std::uint32_t>(QDateTime::currentDateTimeUtc().time().msecsSinceStartOfDay() / 10);
  // An event arriving before the previous one has ended replaces it and restarts the count.
  bufferRimasti_ = kBufferEvento;
}

void RaceControlPlay::applica(std::uint16_t (&campi)[10][BufferScheda::CAMPI]) {
  std::lock_guard<std::mutex> lock(mutex_);
  constexpr int kDatoScheda = 19;
  constexpr int kBatteria = 12;
  if (bufferRimasti_ > 0) {
    --bufferRimasti_;
    campi[1][kDatoScheda] = codice_;
    // 360025 is 0x057E59, so records 2, 3 and 4 get 0x59, 0x7E and 0x05.
    for (int b = 0; b < 3; ++b)
      campi[2 + b][kDatoScheda] = static_cast<std::uint16_t>((valore_ >> (8 * b)) & 0xFF);
  } else {
    campi[1][kDatoScheda] = 0;
  }
  // Until the first race-direction event, the battery field and records 5 to 9 keep what the
  // caller put there.
  if (!direzione_) return;
  for (int i = 0; i < 5; ++i) campi[5 + i][kDatoScheda] = static_cast<std::uint16_t>(parole_[i]);
  campi[1][kBatteria] = static_cast<std::uint16_t>(parole_[5]);
}
