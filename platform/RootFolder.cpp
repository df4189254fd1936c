/*
 * Maps board paths under the folder named by KELVRA_ROOT; a non-empty prefix is also what marks a
 * simulation.
 */
#include "platform/RootFolder.h"

#include <QtGlobal>
#include <cstdlib>

namespace RootFolder {

std::string prefix() {
  // Read on every call: tests give each case a folder of its own.
  const char* env = std::getenv("KELVRA_ROOT");
  if (env == nullptr) return std::string();
  // "/tmp/board/" becomes "/tmp/board", so "/etc/mtab" resolves to "/tmp/board/etc/mtab". A root
  // of "/" becomes empty and counts as the board.
  std::string root(env);
  while (!root.empty() && root.back() == '/') root.pop_back();
  return root;
}

bool isSimulation() { return !prefix().empty(); }

std::string resolve(const char* boardPath) { return prefix() + boardPath; }

std::string resolve(const std::string& boardPath) { return prefix() + boardPath; }

void logAtStart() {
  if (isSimulation())
    qInfo(
        "Root folder %s (KELVRA_ROOT): simulation, the board's paths lie under it and shell commands are "
        "logged, not run",
        prefix().c_str());
  else
    qInfo("Root folder /: running on the board");
}

}  // namespace RootFolder
