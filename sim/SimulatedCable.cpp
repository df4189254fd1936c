#include "sim/SimulatedCable.h"

#include <chrono>

#include "core/Paths.h"

namespace {

constexpr int kAttesaMs = 25;
constexpr std::size_t kBlocco = 4096;

// One step of the bytes from one end to the other; inViaggio holds those
// read from `da` that `a` has not taken yet.
void passa(PseudoTerminal& da, PseudoTerminal& a, std::string& inViaggio) {
  // Nobody reads the other end: what was on its way is lost, as on a cable.
  if (!a.isOpen() || !a.hasReader()) inViaggio.clear();
  if (!inViaggio.empty()) {
    // The other end's buffer is full: this end is not read until it has room,
    // so its writer waits, as behind a cable's flow control.
    const long n = a.writeSome(inViaggio.data(), inViaggio.size(), kAttesaMs);
    if (n > 0) inViaggio.erase(0, static_cast<std::size_t>(n));
    if (n < 0) inViaggio.clear();
    return;
  }
  char dati[kBlocco];
  const long n = da.read(dati, sizeof dati, kAttesaMs);
  if (n < 0) {
    // Nobody has this end open: nothing to read until someone does.
    std::this_thread::sleep_for(std::chrono::milliseconds(kAttesaMs));
    return;
  }
  if (n == 0 || !a.isOpen() || !a.hasReader()) return;
  inViaggio.assign(dati, static_cast<std::size_t>(n));
  const long scritti = a.writeSome(inViaggio.data(), inViaggio.size(), 0);
  if (scritti > 0) inViaggio.erase(0, static_cast<std::size_t>(scritti));
  if (scritti < 0) inViaggio.clear();
}

}  // namespace

SimulatedCable::SimulatedCable(const std::string& root)
    : percorsoCruscotto_(root + PATH_USB_CABLE.boardText()), percorsoPc_(root + "/boardsim/cable") {}

SimulatedCable::~SimulatedCable() {
  fine_ = true;
  if (trasporto_.joinable()) trasporto_.join();
}

bool SimulatedCable::avvia() {
  if (!pc_.open(percorsoPc_)) return false;
  trasporto_ = std::thread([this] { trasporta(); });
  return true;
}

void SimulatedCable::trasporta() {
  // Only this thread touches the terminals once it runs.
  while (!fine_) {
    if (inserito_ && !cruscotto_.isOpen()) cruscotto_.open(percorsoCruscotto_);
    if (!inserito_ && cruscotto_.isOpen()) {
      // Pulled: what was on its way in either direction is gone with it.
      cruscotto_.close();
      versoPc_.clear();
      versoCruscotto_.clear();
    }
    if (cruscotto_.isOpen()) passa(cruscotto_, pc_, versoPc_);
    passa(pc_, cruscotto_, versoCruscotto_);
  }
  cruscotto_.close();
  pc_.close();
}
