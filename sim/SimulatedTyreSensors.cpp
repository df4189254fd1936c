/*
 * Turns scenario words into sensor changes, and the sensors into the board's record fields. leggi
 * only parses, touching no sensor, and esegui applies the result under the lock. comando keeps the
 * identifiers the dashboard sends; applica compares them with the sensors at each call, so a
 * change on either side shows the next time the records are filled.
 */
#include "sim/SimulatedTyreSensors.h"

#include <sstream>

namespace {

bool intero(const std::string& testo, std::uint32_t massimo, std::uint32_t& valore) {
  std::istringstream in(testo);
  long long v = 0;
  // The eof test refuses "12x" and "7.5", where a number is read but text remains. Reading into a
  // signed, wider type lets negative and too large values be seen before the cast.
  if (!(in >> v) || !in.eof() || v < 0 || v > massimo) return false;
  valore = static_cast<std::uint32_t>(v);
  return true;
}

constexpr std::uint32_t kLetturaMassima = 1023;

}  // namespace

SimulatedTyreSensors::SimulatedTyreSensors()
    // Two sensors of the road, the battery not reported.
    : sensori_{{1193046, 230, 75, 0}, {6636321, 210, 80, 0}} {}

bool SimulatedTyreSensors::leggi(const std::vector<std::string>& p, std::size_t da, Comando& c) {
  // For "at 5 tpms rear pressure 80", da is 2 and the size must be exactly 6.
  if (p.size() != da + 4 || p[da] != "tpms") return false;
  if (p[da + 1] == "front")
    c.ruota = kAnteriore;
  else if (p[da + 1] == "rear")
    c.ruota = kPosteriore;
  else
    return false;
  const struct {
    const char* parola;
    Campo campo;
  } campi[] = {{"id", kId}, {"pressure", kPressione}, {"temperature", kTemperatura}, {"battery", kBatteria}};
  for (const auto& campo : campi) {
    if (p[da + 2] != campo.parola) continue;
    c.campo = campo.campo;
    return intero(p[da + 3], c.campo == kId ? kIdMassimo : kLetturaMassima, c.valore);
  }
  return false;
}

void SimulatedTyreSensors::esegui(const Comando& c) {
  std::lock_guard<std::mutex> lock(mutex_);
  Sensore& s = sensori_[c.ruota];
  switch (c.campo) {
    case kId:
      s.id = c.valore;
      break;
    case kPressione:
      s.pressione = static_cast<std::uint16_t>(c.valore);
      break;
    case kTemperatura:
      s.temperatura = static_cast<std::uint16_t>(c.valore);
      break;
    case kBatteria:
      s.batteria = static_cast<std::uint16_t>(c.valore);
      break;
  }
}

void SimulatedTyreSensors::comando(std::uint8_t comando, const std::uint8_t (&dati)[32]) {
  if (comando != kComandoIdentificativi) return;
  std::lock_guard<std::mutex> lock(mutex_);
  for (int ruota = 0; ruota < 2; ++ruota) {
    const std::uint8_t* b = dati + 3 * ruota;
    // Bytes 12 34 56 (hex) give 0x123456, which is 1193046, the front sensor's initial identifier.
    idScheda_[ruota] = std::uint32_t(b[0]) << 16 | std::uint32_t(b[1]) << 8 | b[2];
  }
}

void SimulatedTyreSensors::applica(std::uint16_t (&campi)[10][BufferScheda::CAMPI]) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (int ruota = 0; ruota < 2; ++ruota) {
    const Sensore& s = sensori_[ruota];
    const bool sentito = idScheda_[ruota] == 0 || idScheda_[ruota] == s.id;
    const std::uint16_t letture[3] = {s.pressione, s.temperatura, s.batteria};
    // Rear temperature goes to record 3 * 1 + 1 = 4. An unheard sensor writes zeros, so no old
    // reading stays behind.
    for (int k = 0; k < 3; ++k) campi[3 * ruota + k][20] = sentito ? letture[k] : 0;
  }
}

std::uint32_t SimulatedTyreSensors::idScheda(Ruota ruota) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return idScheda_[ruota];
}
