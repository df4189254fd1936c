/*
 * Asks the file system for its free bytes and applies any simulated limit.
 */
#include "platform/FreeSpace.h"

#include <sys/statvfs.h>
#include <algorithm>

#include "platform/Mount.h"

namespace FreeSpace {

long long bytes(const std::string& path) {
  struct statvfs fs {};
  if (::statvfs(path.c_str(), &fs) != 0) return -1;
  const long long liberi = static_cast<long long>(fs.f_bavail) * static_cast<long long>(fs.f_frsize);
  const long long simulati = Mount::simulatedSpaceLeft(path);
  // Negative means no simulated limit: 500 free with 200 simulated gives 200, with -1 gives 500.
  return simulati >= 0 ? std::min(liberi, simulati) : liberi;
}

}  // namespace FreeSpace
