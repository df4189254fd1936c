#include "platform/I2cBus.h"

#include <fcntl.h>
#include <linux/i2c-dev.h>
#include <linux/i2c.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <string>

#include "platform/I2cSimProtocol.h"
#include "platform/RootFolder.h"

namespace {

bool isSocket(int fd) {
  struct stat st;
  return ::fstat(fd, &st) == 0 && S_ISSOCK(st.st_mode);
}

int connettiSimulatore(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) {
    errno = ENAMETOOLONG;
    return -1;
  }
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    const int error = errno;
    ::close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

// A transfer that failed half-way leaves the stream out of step: shut it, so
// that every later transfer on this descriptor fails at once.
int guasto(int fd, int error) {
  ::shutdown(fd, SHUT_RDWR);
  errno = error;
  return -1;
}

// One request and its answer. Answers the answer's status turned into the
// ioctl's result: 0, or -1 with errno.
int scambia(int fd, const std::uint8_t (&richiesta)[I2cSimProtocol::RICHIESTA],
            std::uint8_t (&risposta)[I2cSimProtocol::RISPOSTA]) {
  int inviati = 0;
  while (inviati < I2cSimProtocol::RICHIESTA) {
    const ssize_t n = ::send(fd, richiesta + inviati, I2cSimProtocol::RICHIESTA - inviati, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return guasto(fd, n < 0 ? errno : EIO);
    inviati += static_cast<int>(n);
  }
  int ricevuti = 0;
  while (ricevuti < I2cSimProtocol::RISPOSTA) {
    pollfd p{fd, POLLIN, 0};
    const int pronto = ::poll(&p, 1, I2cBus::ATTESA_RISPOSTA_MS);
    if (pronto < 0 && errno == EINTR) continue;
    if (pronto <= 0) return guasto(fd, pronto == 0 ? ETIMEDOUT : errno);
    const ssize_t n = ::recv(fd, risposta + ricevuti, I2cSimProtocol::RISPOSTA - ricevuti, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return guasto(fd, n < 0 ? errno : EIO);
    ricevuti += static_cast<int>(n);
  }
  if (risposta[0] != 0) {
    errno = risposta[0];
    return -1;
  }
  return 0;
}

}  // namespace

namespace I2cBus {

int apri(const char* boardPath) {
  const std::string path = RootFolder::resolve(boardPath);
  struct stat st;
  if (::stat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) return connettiSimulatore(path);
  return ::open(path.c_str(), O_RDWR | O_CLOEXEC);
}

int impostaSlave(int fd, int indirizzo, bool forzato) {
  if (!isSocket(fd)) return ::ioctl(fd, forzato ? I2C_SLAVE_FORCE : I2C_SLAVE, indirizzo) < 0 ? -1 : 0;
  std::uint8_t richiesta[I2cSimProtocol::RICHIESTA] = {};
  std::uint8_t risposta[I2cSimProtocol::RISPOSTA];
  richiesta[0] = I2cSimProtocol::INDIRIZZO;
  richiesta[1] = static_cast<std::uint8_t>(indirizzo);
  richiesta[2] = forzato ? 1 : 0;
  return scambia(fd, richiesta, risposta);
}

int trasferisci(int fd, bool lettura, std::uint8_t comando, std::uint8_t dati[BLOCCO]) {
  if (!isSocket(fd)) {
    i2c_smbus_data blocco;
    blocco.block[0] = BLOCCO;
    if (!lettura) std::memcpy(blocco.block + 1, dati, BLOCCO);
    i2c_smbus_ioctl_data argomenti;
    argomenti.read_write = lettura ? I2C_SMBUS_READ : I2C_SMBUS_WRITE;
    argomenti.command = comando;
    argomenti.size = I2C_SMBUS_I2C_BLOCK_BROKEN;
    argomenti.data = &blocco;
    if (::ioctl(fd, I2C_SMBUS, &argomenti) < 0) return -1;
    if (!lettura) return BLOCCO;
    const int lunghezza = blocco.block[0] > BLOCCO ? BLOCCO : blocco.block[0];
    std::memcpy(dati, blocco.block + 1, lunghezza);
    return lunghezza;
  }
  std::uint8_t richiesta[I2cSimProtocol::RICHIESTA] = {};
  std::uint8_t risposta[I2cSimProtocol::RISPOSTA];
  richiesta[0] = lettura ? I2cSimProtocol::LEGGI : I2cSimProtocol::SCRIVI;
  richiesta[1] = comando;
  if (!lettura) std::memcpy(richiesta + 2, dati, BLOCCO);
  if (scambia(fd, richiesta, risposta) != 0) return -1;
  if (lettura) std::memcpy(dati, risposta + 1, BLOCCO);
  return BLOCCO;
}

void chiudi(int fd) {
  if (fd >= 0) ::close(fd);
}

}  // namespace I2cBus
