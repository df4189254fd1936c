#include "platform/I2cBus.h"

#include <fcntl.h>
#include <linux/i2c-dev.h>
#include <linux/i2c.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/I2cSimProtocol.h"
#include "platform/RootFolder.h"

namespace {

// The connection to the simulator listening on one socket node. The
// descriptors handed out are duplicates of it; its mutex keeps each request
// and its answer together when two of them are used at once.
struct Connessione {
  std::string percorso;
  dev_t dispositivo;
  ino_t inode;
  int fd;
  std::mutex scambio;
  ~Connessione() { ::close(fd); }
};

// A descriptor handed out on a simulated node: its connection and the slave
// address selected on it.
struct Simulato {
  std::shared_ptr<Connessione> connessione;
  std::uint8_t indirizzo;
};

std::mutex mutex;  // the two tables below
std::vector<std::shared_ptr<Connessione>> connessioni;
std::map<int, Simulato> simulati;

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
  // A read of the answer gives up after this long: one call per read, no poll.
  const timeval attesa{0, I2cBus::ATTESA_RISPOSTA_MS * 1000};
  if (::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &attesa, sizeof attesa) != 0 ||
      ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    const int error = errno;
    ::close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

// Between exchanges a sound connection has nothing to read: anything there
// (the simulator gone, a failed exchange's shutdown) ends it.
bool inPiedi(int fd) {
  pollfd p{fd, POLLIN, 0};
  return ::poll(&p, 1, 0) == 0;
}

// A descriptor on the connection to the simulator at path, made when there
// is none yet or when the one there is no longer stands.
int apriSimulato(const std::string& path, const struct stat& nodo) {
  std::lock_guard<std::mutex> lock(mutex);
  connessioni.erase(std::remove_if(connessioni.begin(), connessioni.end(),
                                   [](const std::shared_ptr<Connessione>& c) { return !inPiedi(c->fd); }),
                    connessioni.end());
  auto trovata = std::find_if(connessioni.begin(), connessioni.end(),
                              [&](const std::shared_ptr<Connessione>& c) { return c->percorso == path; });
  if (trovata != connessioni.end() &&
      ((*trovata)->dispositivo != nodo.st_dev || (*trovata)->inode != nodo.st_ino)) {
    connessioni.erase(trovata);
    trovata = connessioni.end();
  }
  if (trovata == connessioni.end()) {
    const int fd = connettiSimulatore(path);
    if (fd < 0) return -1;
    auto connessione = std::make_shared<Connessione>();
    connessione->percorso = path;
    connessione->dispositivo = nodo.st_dev;
    connessione->inode = nodo.st_ino;
    connessione->fd = fd;
    connessioni.push_back(connessione);
    trovata = connessioni.end() - 1;
  }
  const int fd = ::fcntl((*trovata)->fd, F_DUPFD_CLOEXEC, 0);
  if (fd < 0) return -1;
  simulati[fd] = {*trovata, I2cSimProtocol::NESSUN_INDIRIZZO};
  return fd;
}

// The simulated descriptor's state, or null for a device node.
Simulato* simulato(int fd) {
  const auto it = simulati.find(fd);
  return it != simulati.end() ? &it->second : nullptr;
}

// A transfer that failed half-way leaves the stream out of step: shut it, so
// that every later transfer on this connection fails at once, and the next
// opening of the node connects again.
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
    const ssize_t n = ::recv(fd, risposta + ricevuti, I2cSimProtocol::RISPOSTA - ricevuti, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return guasto(fd, ETIMEDOUT);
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
  if (::stat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) return apriSimulato(path, st);
  const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd >= 0) {
    // A simulated descriptor closed without chiudi may have had this number.
    std::lock_guard<std::mutex> lock(mutex);
    simulati.erase(fd);
  }
  return fd;
}

int impostaSlave(int fd, int indirizzo, bool forzato) {
  {
    std::lock_guard<std::mutex> lock(mutex);
    if (Simulato* s = simulato(fd)) {
      s->indirizzo = static_cast<std::uint8_t>(indirizzo & 0x7F);
      return 0;
    }
  }
  return ::ioctl(fd, forzato ? I2C_SLAVE_FORCE : I2C_SLAVE, indirizzo) < 0 ? -1 : 0;
}

int trasferisci(int fd, bool lettura, std::uint8_t comando, std::uint8_t dati[BLOCCO]) {
  std::shared_ptr<Connessione> connessione;
  std::uint8_t indirizzo = I2cSimProtocol::NESSUN_INDIRIZZO;
  {
    std::lock_guard<std::mutex> lock(mutex);
    if (Simulato* s = simulato(fd)) {
      connessione = s->connessione;
      indirizzo = s->indirizzo;
    }
  }
  if (connessione == nullptr) {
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
  richiesta[1] = indirizzo;
  richiesta[2] = comando;
  if (!lettura) std::memcpy(richiesta + 3, dati, BLOCCO);
  std::lock_guard<std::mutex> lock(connessione->scambio);
  if (scambia(fd, richiesta, risposta) != 0) return -1;
  if (lettura) std::memcpy(dati, risposta + 1, BLOCCO);
  return BLOCCO;
}

void chiudi(int fd) {
  if (fd < 0) return;
  {
    std::lock_guard<std::mutex> lock(mutex);
    simulati.erase(fd);
  }
  ::close(fd);
}

}  // namespace I2cBus
