/*
 * Opens a device node and does blocking reads and writes on it, with the error of a failed open or
 * readSome kept for lastError. The static functions work on a bare descriptor and leave the
 * object's state alone.
 */
#include "platform/SerialLine.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>
#include <cerrno>
#include <utility>

SerialLine::SerialLine(std::string path) : path_(std::move(path)) {}

SerialLine::~SerialLine() { close(); }

bool SerialLine::open() {
  close();
  fd_ = ::open(path_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  error_ = fd_ < 0 ? errno : 0;
  return fd_ >= 0;
}

void SerialLine::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

long SerialLine::readSome(char* buffer, std::size_t size) {
  for (;;) {
    const ssize_t n = ::read(fd_, buffer, size);
    if (n >= 0) return static_cast<long>(n);
    if (errno == EINTR) continue;
    error_ = errno;
    return -1;
  }
}

long SerialLine::write(int descriptor, const char* data, std::size_t size) {
  return static_cast<long>(::write(descriptor, data, size));
}

bool SerialLine::writeAll(int descriptor, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(descriptor, data, size);
    if (n < 0 && errno == EINTR) continue;
    // A write that takes nothing counts as a refusal; retrying it could loop forever.
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

int SerialLine::readByteWithin(int descriptor, char& byte, int waitMs) {
  pollfd ready{descriptor, POLLIN, 0};
  const int n = ::poll(&ready, 1, waitMs);
  // An interrupted wait is reported as no byte, possibly before waitMs has passed.
  if (n < 0) return errno == EINTR ? 0 : -1;
  if (n == 0) return 0;
  // Poll woke for a hang-up or an error with nothing to read. Bytes still waiting at a hang-up set
  // POLLIN as well and are read first.
  if ((ready.revents & POLLIN) == 0) return -1;
  for (;;) {
    const ssize_t got = ::read(descriptor, &byte, 1);
    if (got == 1) return 1;
    if (got < 0 && errno == EINTR) continue;
    return -1;
  }
}

void SerialLine::discardInput(int descriptor) { ::tcflush(descriptor, TCIFLUSH); }
