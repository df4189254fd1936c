/*
 * Sets a key by overwriting the first byte of its existing value file; without creating or
 * truncating it, a missing file is reported as a failure.
 */
#include "platform/SimulatedKey.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace SimulatedKey {

bool imposta(const std::string& percorso, bool premuto) {
  const int fd = ::open(percorso.c_str(), O_WRONLY | O_CLOEXEC);
  const bool scritto = fd >= 0 && ::pwrite(fd, premuto ? "0" : "1", 1, 0) == 1;
  if (!scritto) std::fprintf(stderr, "cannot write %s: %s\n", percorso.c_str(), std::strerror(errno));
  if (fd >= 0) ::close(fd);
  return scritto;
}

}  // namespace SimulatedKey
