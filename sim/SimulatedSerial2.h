#pragma once

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>

#include "platform/PseudoTerminal.h"

// The acquisition board's end of serial line 2: a pseudo-terminal linked at
// "/dev/ttymxc1" under the root folder. Every sentence the dashboard sends
// (the bytes up to each carriage return) goes to the log, one line each:
//   <ms since the simulator started> <length with the CR> <text without the CR>
// The line can be opened late and closed at any time, as a board whose
// serial port is missing or goes away.
class SimulatedSerial2 {
 public:
  SimulatedSerial2(const std::string& root, const std::string& logPath);
  ~SimulatedSerial2();
  SimulatedSerial2(const SimulatedSerial2&) = delete;
  SimulatedSerial2& operator=(const SimulatedSerial2&) = delete;

  // Also hands every sentence, without its carriage return, to this
  // receiver, in the line's reader thread. Set before the first opening.
  void setRicevitore(std::function<void(const std::string&)> ricevitore) {
    ricevitore_ = std::move(ricevitore);
  }

  // The first call opens at once and answers whether it worked; later calls
  // (scenario events) take effect within 50 ms.
  bool apri();
  void chiudi();
  bool isAperta() const { return aperta_; }
  const std::string& percorso() const { return percorso_; }

 private:
  void leggi();
  void registra(const std::string& frase);

  const std::string percorso_;
  const std::string logPath_;
  const std::chrono::steady_clock::time_point avvio_;
  std::FILE* log_ = nullptr;
  PseudoTerminal terminale_;
  std::atomic<bool> voluta_{false};
  std::atomic<bool> aperta_{false};
  std::atomic<bool> fine_{false};
  std::thread lettore_;
  std::string frase_;
  std::function<void(const std::string&)> ricevitore_;
};
