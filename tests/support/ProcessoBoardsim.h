#pragma once

#include <QProcess>
#include <QStringList>
#include <cstdint>
#include <string>

// boardsim as a program of its own on a test's root folder, playing its
// CAN buses on the test program's virtual-bus port; stopped at the end.
class ProcessoBoardsim {
 public:
  ~ProcessoBoardsim() { ferma(); }

  // Starts the program with the scenario file (and more of its options) and
  // waits until it says it is ready. False, with why, when it does not start.
  bool avvia(const QString& programma, const std::string& root, const std::string& scenario,
             std::uint16_t portaCan, std::string& errore, const QStringList& opzioni = {});
  void ferma();
  QProcess& processo() { return processo_; }

 private:
  QProcess processo_;
};
