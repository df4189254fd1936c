/*
 * Opens the PC's side of a link as a plain file descriptor. On success the caller owns it and has
 * to close it; on failure it is closed here and -1 comes back.
 */
#include "bench/support/PcEnd.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

int connectLoopback(std::uint16_t port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

int openCablePcEnd(const std::string& path, bool nonBlocking) {
  // O_NOCTTY keeps the terminal from becoming the program's controlling terminal.
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  termios t{};
  if (fd < 0 || ::tcgetattr(fd, &t) != 0) {
    // The path may open and still not be a terminal, in which case tcgetattr fails with a
    // descriptor to release.
    if (fd >= 0) ::close(fd);
    return -1;
  }
  ::cfmakeraw(&t);
  ::cfsetspeed(&t, B115200);
  ::tcsetattr(fd, TCSANOW, &t);
  if (nonBlocking) ::fcntl(fd, F_SETFL, O_NONBLOCK);
  return fd;
}
