#include "platform/SerialLine.h"

#include <fcntl.h>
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

int SerialLine::readByte(char& byte) {
  for (;;) {
    const ssize_t n = ::read(fd_, &byte, 1);
    if (n >= 0) return static_cast<int>(n);
    if (errno == EINTR) continue;
    error_ = errno;
    return -1;
  }
}

long SerialLine::write(int descriptor, const char* data, std::size_t size) {
  return static_cast<long>(::write(descriptor, data, size));
}
