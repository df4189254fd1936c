#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDebug>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

constexpr mode_t kNewFileMode = 0644;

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
  // The replaced file keeps its permission bits; a new one gets the usual ones.
  struct stat old;
  const bool replacing = ::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode);
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kNewFileMode);
  if (fd < 0) {
    qWarning("ERROR: cannot write %s: %s", path.c_str(), std::strerror(errno));
    ::sync();
    return false;
  }
  int error = 0;
  if ((replacing && ::fchmod(fd, old.st_mode & 07777) != 0) || !writeAll(fd, content) || ::fsync(fd) != 0)
    error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && std::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) {
    qWarning("ERROR: cannot write %s: %s", path.c_str(), std::strerror(error));
    ::unlink(temporary.c_str());
  }
  ::sync();
  return error == 0;
}
