#include "sim/SimulatedCable.h"

#include <chrono>

#include "core/Paths.h"

namespace {

constexpr int kAttesaMs = 25;
constexpr std::size_t kBlocco = 4096;

// What arrived at one end, handed to the other while someone reads it there.
void passa(PseudoTerminal& da, PseudoTerminal& a) {
  char dati[kBlocco];
  const long n = da.read(dati, sizeof dati, kAttesaMs);
  if (n < 0) {
    // Nobody has this end open: nothing to read until someone does.
    std::this_thread::sleep_for(std::chrono::milliseconds(kAttesaMs));
    return;
  }
  if (n > 0 && a.isOpen() && a.hasReader()) a.write(dati, static_cast<std::size_t>(n), 0);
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
    if (!inserito_ && cruscotto_.isOpen()) cruscotto_.close();
    if (cruscotto_.isOpen()) passa(cruscotto_, pc_);
    passa(pc_, cruscotto_);
  }
  cruscotto_.close();
  pc_.close();
}
