/*
 * Creates a pseudo-terminal, sets its slave side raw, links it at the given path and moves bytes
 * through the master. The master is non-blocking, and poll supplies the timeouts for reading and
 * writing. open starts by closing what was open and also cleans up through close when a step
 * fails, so the object ends up either fully open or fully closed.
 */
#include "platform/PseudoTerminal.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>

PseudoTerminal::~PseudoTerminal() { close(); }

bool PseudoTerminal::open(const std::string& linkPath) {
  close();
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
    // Logged before close(), whose own system calls could change errno.
    qWarning("SIM: pseudo-terminal not created: %s", std::strerror(errno));
    close();
    return false;
  }
  char name[128];
  if (::ptsname_r(master_, name, sizeof name) != 0) {
    qWarning("SIM: pseudo-terminal without a name: %s", std::strerror(errno));
    close();
    return false;
  }
  slaveName_ = name;
  // A serial device carries bytes as they are: no echo, no line editing,
  // no CR to LF translation. The settings stay while the master is open,
  // whoever opens the slave later.
  const int slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  termios settings{};
  if (slave < 0 || ::tcgetattr(slave, &settings) != 0) {
    qWarning("SIM: pseudo-terminal %s not opened: %s", name, std::strerror(errno));
    if (slave >= 0) ::close(slave);
    close();
    return false;
  }
  ::cfmakeraw(&settings);
  ::tcsetattr(slave, TCSANOW, &settings);
  ::close(slave);

  QDir().mkpath(QFileInfo(QString::fromStdString(linkPath)).absolutePath());
  ::unlink(linkPath.c_str());
  if (::symlink(name, linkPath.c_str()) != 0) {
    qWarning("SIM: link %s not made: %s", linkPath.c_str(), std::strerror(errno));
    close();
    return false;
  }
  // Kept only once the link exists, so close() after an earlier failure has no link path to
  // unlink.
  linkPath_ = linkPath;
  return true;
}

void PseudoTerminal::close() {
  if (!linkPath_.empty()) ::unlink(linkPath_.c_str());
  linkPath_.clear();
  if (master_ >= 0) ::close(master_);
  master_ = -1;
  slaveName_.clear();
}

bool PseudoTerminal::hasReader() const {
  // With no slave descriptor open anywhere the master reports a hang-up.
  pollfd p{master_, POLLOUT, 0};
  return master_ >= 0 && ::poll(&p, 1, 0) >= 0 && (p.revents & POLLHUP) == 0;
}

void PseudoTerminal::discardUnread() {
  if (master_ >= 0) ::tcflush(master_, TCOFLUSH);
}

// Each writeSome call starts a fresh wait, so a slow reader can make the total longer than waitMs.
// On false, part of the data may already have been written.
bool PseudoTerminal::write(const char* data, std::size_t size, int waitMs) {
  while (size > 0) {
    const long n = writeSome(data, size, waitMs);
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

long PseudoTerminal::writeSome(const char* data, std::size_t size, int waitMs) {
  if (size == 0) return 0;
  // One deadline for all rounds: with waitMs 100, a poll interrupted after 30 ms is followed by
  // one of about 70 ms, not another 100.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  for (;;) {
    const ssize_t n = ::write(master_, data, size);
    if (n > 0) return static_cast<long>(n);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) return -1;
    // A negative timeout makes poll wait without limit, which is how a negative waitMs is
    // honoured.
    int left = -1;
    if (waitMs >= 0)
      left = static_cast<int>(std::max<std::int64_t>(0, std::chrono::duration_cast<std::chrono::milliseconds>(
                                                            deadline - std::chrono::steady_clock::now())
                                                            .count()));
    pollfd room{master_, POLLOUT, 0};
    const int ready = ::poll(&room, 1, left);
    if (ready < 0 && errno != EINTR) return -1;
    if (ready == 0) return 0;
  }
}

long PseudoTerminal::read(char* data, std::size_t size, int waitMs) {
  pollfd ready{master_, POLLIN, 0};
  const int n = ::poll(&ready, 1, waitMs);
  // An interrupted wait counts as nothing received, so a caller may get 0 before waitMs has
  // passed.
  if (n == 0 || (n < 0 && errno == EINTR)) return 0;
  if (n < 0) return -1;
  const ssize_t got = ::read(master_, data, size);
  if (got >= 0) return static_cast<long>(got);
  // On Linux, reading the master while no slave is open fails with EIO, which is reported as -1
  // rather than as an empty read.
  return errno == EAGAIN || errno == EINTR ? 0 : -1;
}
