#pragma once

#include <functional>

// What the board settings pushes need of the board link: one write command
// per transaction under the link's lock, and the link state a push changes.
class BoardTransactions {
 public:
  // Lock, open the bus, the command, close. False when the bus did not open.
  // A failed command, or a bus that did not open when reportOpenFailure,
  // books one complete resend.
  virtual bool runTransaction(const std::function<int()>& command, bool reportOpenFailure) = 0;
  // The engine pulses per turn, which halve the engine word when 0.
  virtual void setEnginePulsesPerTurn(int pulses) = 0;
  // A complete send starts: a failure from now on books another one.
  virtual void clearResendPending() = 0;
  // The smoothing filters prime again.
  virtual void riprendi() = 0;

 protected:
  ~BoardTransactions() = default;
};
