#pragma once

#include <atomic>
#include <string>
#include <thread>

#include "platform/PseudoTerminal.h"

// The USB cable between the dashboard and the PC application. Its PC end is
// a pseudo-terminal linked at "boardsim/cable" under the root folder, there
// while the simulator runs: a person or a test opens it as the PC's serial
// port. While the cable is plugged in, the dashboard's end is a second one
// linked at "/dev/ttyUSB0", and the bytes go across both ways; pulled, that
// link is gone and the dashboard's reads fail, as with a real adapter. What
// one end sends while nobody reads the other is lost, as on a cable; while
// the other end is read but its buffer is full, the bytes wait, and the
// sending end is not read meanwhile (its writer blocks), so that nothing a
// reader would get is dropped.
class SimulatedCable {
 public:
  explicit SimulatedCable(const std::string& root);
  ~SimulatedCable();
  SimulatedCable(const SimulatedCable&) = delete;
  SimulatedCable& operator=(const SimulatedCable&) = delete;

  // Opens the PC end; the cable starts pulled out.
  bool avvia();
  // Take effect within 50 ms.
  void inserisci() { inserito_ = true; }
  void estrai() { inserito_ = false; }
  const std::string& percorsoPc() const { return percorsoPc_; }

 private:
  void trasporta();

  const std::string percorsoCruscotto_;
  const std::string percorsoPc_;
  PseudoTerminal cruscotto_;
  PseudoTerminal pc_;
  // Read from one end, not yet taken by the other.
  std::string versoPc_;
  std::string versoCruscotto_;
  std::atomic<bool> inserito_{false};
  std::atomic<bool> fine_{false};
  std::thread trasporto_;
};
