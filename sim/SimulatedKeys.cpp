/*
 * Maps each key to its GPIO value file and creates both files at the released level, ready for
 * imposta to change.
 */
#include "sim/SimulatedKeys.h"

#include <fcntl.h>
#include <unistd.h>
#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/SimulatedKey.h"

SimulatedKeys::SimulatedKeys(const std::string& root) : root_(root) {}

std::string SimulatedKeys::percorso(Tasto tasto) const {
  return root_ + (tasto == UP ? "/sys/class/gpio/gpio8/value" : "/sys/class/gpio/gpio6/value");
}

bool SimulatedKeys::prepara() {
  for (Tasto tasto : {UP, DN}) {
    const std::string path = percorso(tasto);
    QDir().mkpath(QFileInfo(QString::fromStdString(path)).absolutePath());
    // Truncating drops the level an earlier run left, so a key held down then starts released.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, "1\n", 2) != 2) {
      // Printed before the descriptor is closed, since close may change errno.
      std::fprintf(stderr, "boardsim: cannot write %s: %s\n", path.c_str(), std::strerror(errno));
      if (fd >= 0) ::close(fd);
      return false;
    }
    ::close(fd);
  }
  return true;
}

void SimulatedKeys::imposta(Tasto tasto, bool premuto) { SimulatedKey::imposta(percorso(tasto), premuto); }
