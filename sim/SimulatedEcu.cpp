/*
 * Keeps the state common to the simulated control units behind one mutex and cuts their serial
 * sentences into fields. A key press is stored with its expiry time, so nothing has to release it:
 * tastiPremuti compares that time with the one it is given.
 */
#include "sim/SimulatedEcu.h"

#include <cstdlib>
#include <sstream>

void SimulatedEcu::setOrologio(std::function<Clock::time_point()> orologio) {
  std::lock_guard<std::mutex> lock(mutex_);
  orologio_ = std::move(orologio);
}

void SimulatedEcu::setTipoMoto(int tipoMoto) {
  std::lock_guard<std::mutex> lock(mutex_);
  tipoMoto_ = tipoMoto;
  tasti_ = 0;
  tastiFino_ = {};
  // Runs with mutex_ already held and not recursive: an override that called imposta or tipoMoto
  // would deadlock.
  nuovoModello();
}

int SimulatedEcu::tipoMoto() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return tipoMoto_;
}

void SimulatedEcu::premi(int tasti) {
  std::lock_guard<std::mutex> lock(mutex_);
  tasti_ = tasti;
  tastiFino_ = orologio_() + std::chrono::milliseconds(kPressioneMs);
}

int SimulatedEcu::tastiPremuti(Clock::time_point adesso) const { return adesso < tastiFino_ ? tasti_ : 0; }

int SimulatedEcu::tastoDi(const std::string& nome, std::initializer_list<NomeTasto> tabella) {
  for (const NomeTasto& t : tabella)
    if (nome == t.nome) return t.tasto;
  return 0;
}

bool SimulatedEcu::uno(int codice, std::initializer_list<int> codici) {
  for (int c : codici)
    if (c == codice) return true;
  return false;
}

std::vector<std::string> SimulatedEcu::campiFrase(std::string testo) {
  while (!testo.empty() && testo.back() == ' ') testo.pop_back();
  std::vector<std::string> campi;
  std::istringstream in(testo);
  // "A,,5" gives "A", "" and "5", but a comma at the very end adds no empty field.
  for (std::string campo; std::getline(in, campo, ',');) campi.push_back(campo);
  return campi;
}

int SimulatedEcu::numero(const std::vector<std::string>& campi, std::size_t i) {
  return i < campi.size() ? std::atoi(campi[i].c_str()) : 0;
}
