#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>
#include <QDebug>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

bool writeAll(int fd, const std::string& text) {
  const char* data = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, data, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

bool writeFileAtomically(const std::string& path, const std::string& content) {
  const std::string temporary = path + ".new";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    qWarning("ERROR: cannot write %s: %s", path.c_str(), std::strerror(errno));
    ::sync();
    return false;
  }
  const bool written = writeAll(fd, content) && ::fsync(fd) == 0;
  const bool closed = ::close(fd) == 0;
  const bool replaced = written && closed && std::rename(temporary.c_str(), path.c_str()) == 0;
  if (!replaced) {
    qWarning("ERROR: cannot write %s: %s", path.c_str(), std::strerror(errno));
    ::unlink(temporary.c_str());
  }
  ::sync();
  return replaced;
}
