/*
 * Holds a GPIO value file open from construction to destruction, so that each poll costs only a
 * seek and a one-byte read.
 */
#include "acquisition/PinStateReader.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "platform/RootFolder.h"

PinStateReader::PinStateReader(const std::string& boardPath) {
  std::printf("costruttore PinStateReader\n");
  fd_ = ::open(RootFolder::resolve(boardPath).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) {
    // Saved at once, because the printing below may change errno before the exception text is
    // built.
    const int errore = errno;
    std::printf("Errore apertura pin %s\n", boardPath.c_str());
    std::fflush(stdout);
    // A reader without its file would poll nothing 20 times a second, for ever.
    throw std::runtime_error(boardPath + ": " + std::strerror(errore));
  }
  std::printf("aperto %s\n", boardPath.c_str());
  std::printf("fine costruttore PinStateReader\n");
  std::fflush(stdout);
}

PinStateReader::~PinStateReader() {
  if (fd_ >= 0) ::close(fd_);
  std::printf("device chiuso, PinStateReader distrutto\n");
  std::fflush(stdout);
}

bool PinStateReader::isReleased() {
  // Each read moves the file offset, so without the rewind the next poll would not read the level
  // from the start.
  if (::lseek(fd_, 0, SEEK_SET) < 0) std::printf("Error seeking\n");
  char valore = 0;
  const ssize_t letti = ::read(fd_, &valore, 1);
  if (letti < 1) {
    std::printf("errore nella lettura dello stato del pin. byte letti  = %zd\n", letti);
    std::fflush(stdout);
    return true;
  }
  // Any character other than '0' counts as released.
  return valore != '0';
}
