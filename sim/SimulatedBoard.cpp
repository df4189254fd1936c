/*
 * Plays an I2C slave over a Unix stream socket. One thread polls for connections and requests,
 * carries out each complete request against the board's buffer and state, and sends back a status
 * with 32 data bytes. Setters called from other threads reach the same state under mutex_, while
 * the client list belongs to the bus thread until it is joined. Buffers made from a ride are built
 * on demand, when a read of block 0 finds one due. The destructor ends the thread through a pipe
 * that the poll also watches.
 */
#include "sim/SimulatedBoard.h"

#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/I2cSimProtocol.h"
#include "sim/Ride.h"

using Clock = std::chrono::steady_clock;

SimulatedBoard::SimulatedBoard(const std::string& root, const std::string& logPath)
    : percorso_(root + "/dev/i2c-2"), avvio_(Clock::now()) {
  if (!logPath.empty()) {
    QDir().mkpath(QFileInfo(QString::fromStdString(logPath)).absolutePath());
    log_ = std::fopen(logPath.c_str(), "w");
    if (log_ == nullptr)
      std::fprintf(stderr, "boardsim: cannot write %s: %s\n", logPath.c_str(), std::strerror(errno));
  }
}

SimulatedBoard::~SimulatedBoard() {
  // Not joinable when avvia was never called or failed; the descriptors it opened before failing
  // are still closed below.
  if (thread_.joinable()) {
    const char fine = 'x';
    if (::write(svegliaScrittura_, &fine, 1) != 1)
      std::fputs("boardsim: cannot stop the bus thread\n", stderr);
    thread_.join();
  }
  // Only after the join: the bus thread uses the clients without a lock, and writes to the log.
  for (const Cliente& cliente : clienti_) ::close(cliente.fd);
  if (ascolto_ >= 0) {
    ::close(ascolto_);
    ::unlink(percorso_.c_str());
  }
  if (svegliaLettura_ >= 0) ::close(svegliaLettura_);
  if (svegliaScrittura_ >= 0) ::close(svegliaScrittura_);
  if (log_ != nullptr) std::fclose(log_);
}

// Once this returns the previous ride is no longer in use, since generaSeDovuto holds the mutex
// for as long as it reads one.
void SimulatedBoard::setRide(const Ride* ride) {
  std::lock_guard<std::mutex> lock(mutex_);
  ride_ = ride;
}

void SimulatedBoard::setAggiunta(Aggiunta aggiunta) {
  std::lock_guard<std::mutex> lock(mutex_);
  aggiunta_ = std::move(aggiunta);
}

void SimulatedBoard::setComando(Comando comando) {
  std::lock_guard<std::mutex> lock(mutex_);
  comando_ = std::move(comando);
}

bool SimulatedBoard::avvia() {
  // bind fails on a path that exists, so a socket file left there is removed after the folder is
  // made.
  QDir().mkpath(QFileInfo(QString::fromStdString(percorso_)).absolutePath());
  ::unlink(percorso_.c_str());
  sockaddr_un indirizzo{};
  indirizzo.sun_family = AF_UNIX;
  // Equality is refused too, because the terminating null must also fit.
  if (percorso_.size() >= sizeof indirizzo.sun_path) {
    std::fprintf(stderr, "boardsim: socket path too long: %s\n", percorso_.c_str());
    return false;
  }
  std::memcpy(indirizzo.sun_path, percorso_.c_str(), percorso_.size() + 1);
  ascolto_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (ascolto_ < 0 ||
      ::bind(ascolto_, reinterpret_cast<const sockaddr*>(&indirizzo), sizeof indirizzo) != 0 ||
      ::listen(ascolto_, 8) != 0) {
    std::fprintf(stderr, "boardsim: cannot listen on %s: %s\n", percorso_.c_str(), std::strerror(errno));
    return false;
  }
  int sveglia[2];
  if (::pipe2(sveglia, O_CLOEXEC) != 0) return false;
  svegliaLettura_ = sveglia[0];
  svegliaScrittura_ = sveglia[1];
  // The first read of block 0 finds a buffer already due.
  prossimoBuffer_ = Clock::now();
  // Started last: servi reads the descriptors and the schedule set above without a lock.
  thread_ = std::thread([this] { servi(); });
  return true;
}

std::uint32_t SimulatedBoard::msDallAvvio() const {
  return static_cast<std::uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - avvio_).count());
}

// With a ride set, the next read of block 0 that finds a buffer due replaces this one.
void SimulatedBoard::pubblica(const std::uint8_t (&buffer)[BufferScheda::DIMENSIONE]) {
  std::lock_guard<std::mutex> lock(mutex_);
  std::memcpy(buffer_, buffer, sizeof buffer_);
}

void SimulatedBoard::setChiaveSpenta(bool spenta) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Bit 0 is the key and bit 1 the supply, each changed without touching the other: from 2,
  // switching the key off gives 3.
  stato_.alimentazione = static_cast<std::uint8_t>((stato_.alimentazione & ~1) | (spenta ? 1 : 0));
}

void SimulatedBoard::setAlimentazioneSpenta(bool spenta) {
  std::lock_guard<std::mutex> lock(mutex_);
  stato_.alimentazione = static_cast<std::uint8_t>((stato_.alimentazione & ~2) | (spenta ? 2 : 0));
}

void SimulatedBoard::setAlimentazioneNellaParolaDiStato(bool si) {
  std::lock_guard<std::mutex> lock(mutex_);
  stato_.alimentazioneNellaParolaDiStato = si;
}

void SimulatedBoard::setVersioneFirmware(std::uint8_t v1, std::uint8_t v2) {
  std::lock_guard<std::mutex> lock(mutex_);
  stato_.versione1 = v1;
  stato_.versione2 = v2;
}

void SimulatedBoard::setVelocitaBus(int khz) {
  std::lock_guard<std::mutex> lock(mutex_);
  busKhz_ = khz;
}

void SimulatedBoard::falliscePerTrasferimenti(int n) {
  std::lock_guard<std::mutex> lock(mutex_);
  trasferimentiFalliti_ = n;
}

void SimulatedBoard::silenziosaPer(int ms) {
  std::lock_guard<std::mutex> lock(mutex_);
  silenziosaFino_ = Clock::now() + std::chrono::milliseconds(ms);
}

void SimulatedBoard::senzaDatiNuoviPer(int ms) {
  std::lock_guard<std::mutex> lock(mutex_);
  vecchiaFino_ = Clock::now() + std::chrono::milliseconds(ms);
}

std::vector<SimulatedBoard::Scrittura> SimulatedBoard::scritture() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return scritture_;
}

int SimulatedBoard::letture() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return letture_;
}

void SimulatedBoard::generaSeDovuto(Clock::time_point adesso) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (ride_ == nullptr || adesso < prossimoBuffer_) return;
  // The buffer of the 100 ms that end now; a late wake-up does not shift the schedule.
  while (prossimoBuffer_ <= adesso) prossimoBuffer_ += std::chrono::milliseconds(PERIODO_MS);
  // The schedule has already moved on, so when the stale period ends a new buffer waits for the
  // next 100 ms mark.
  if (adesso < vecchiaFino_) return;
  // Rounded down to a whole period: at 1234 ms, fine is 1200 and the ten rows are for 1110, 1120,
  // up to 1200.
  const std::uint32_t fine = msDallAvvio() / PERIODO_MS * PERIODO_MS;
  std::uint16_t campi[10][BufferScheda::CAMPI];
  for (int i = 0; i < 10; ++i) {
    // Before 90 ms the earlier rows would fall below zero and wrap around, being unsigned; they
    // take time 0 instead.
    const std::uint32_t t = fine >= 90u - 10u * i ? fine - 90 + 10 * i : 0;
    ride_->campi(t, i, campi[i]);
  }
  // Runs with mutex_ held, so it must not call a method of this class that locks it.
  if (aggiunta_) aggiunta_(fine, campi);
  BufferScheda::Stato stato = stato_;
  stato.nuoviDati = true;
  BufferScheda::codifica(campi, stato, buffer_);
}

void SimulatedBoard::servi() {
  // The thread sleeps until a request comes: the buffer of the last 100 ms
  // is built when a read asks for it, as if it had been built on time.
  for (;;) {
    std::vector<pollfd> attesi;
    // The order matters: the stop pipe is entry 0, the listener entry 1, and client i is entry i +
    // 2.
    attesi.push_back({svegliaLettura_, POLLIN, 0});
    attesi.push_back({ascolto_, POLLIN, 0});
    for (const Cliente& cliente : clienti_) attesi.push_back({cliente.fd, POLLIN, 0});
    // An interrupted poll leaves every revents at 0, so the pass does nothing and polls again.
    if (::poll(attesi.data(), attesi.size(), -1) < 0 && errno != EINTR) return;
    if (attesi[0].revents != 0) return;
    if (attesi[1].revents & POLLIN) {
      const int fd = ::accept4(ascolto_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd >= 0) clienti_.push_back({fd, 0, {}});
    }
    // Clients that arrived just now were not polled: only the first ones are.
    for (std::size_t i = 0; i + 2 < attesi.size(); ++i) {
      if (attesi[i + 2].revents == 0) continue;
      Cliente& cliente = clienti_[i];
      // A stream may deliver a request in pieces. Asking only for the missing bytes leaves a
      // following request in the socket.
      const ssize_t n = ::recv(cliente.fd, cliente.richiesta + cliente.ricevuti,
                               I2cSimProtocol::RICHIESTA - cliente.ricevuti, 0);
      if (n <= 0) {
        ::close(cliente.fd);
        // Marked rather than erased here, so that the indexes keep matching attesi until the loop
        // ends.
        cliente.fd = -1;
        continue;
      }
      cliente.ricevuti += static_cast<int>(n);
      if (cliente.ricevuti == I2cSimProtocol::RICHIESTA) {
        rispondi(cliente);
        cliente.ricevuti = 0;
      }
    }
    clienti_.erase(
        std::remove_if(clienti_.begin(), clienti_.end(), [](const Cliente& c) { return c.fd < 0; }),
        clienti_.end());
    connessi_ = static_cast<int>(clienti_.size());
  }
}

void SimulatedBoard::rispondi(Cliente& cliente) {
  std::uint8_t risposta[I2cSimProtocol::RISPOSTA] = {};
  std::uint8_t dati[32];
  std::memcpy(dati, cliente.richiesta + 3, sizeof dati);
  risposta[0] = esegui(cliente, dati);
  int khz = 0;
  {
    // The lock is released before the sleep, so setters do not wait for the simulated transfer;
    // the other clients do.
    std::lock_guard<std::mutex> lock(mutex_);
    khz = busKhz_;
  }
  if (khz > 0) {
    // Address, command and 32 data bytes; a read addresses the board twice.
    const int bytes = cliente.richiesta[0] == I2cSimProtocol::LEGGI ? 35 : 34;
    // At 100 kHz a read takes 35 * 9 * 1000 / 100 = 3150 microseconds, a write 3060.
    std::this_thread::sleep_for(std::chrono::microseconds(bytes * 9 * 1000 / khz));
  }
  if (cliente.richiesta[0] == I2cSimProtocol::LEGGI) std::memcpy(risposta + 1, dati, sizeof dati);
  // MSG_NOSIGNAL turns a client that has hung up into a failed send instead of a SIGPIPE that
  // would end the process.
  if (::send(cliente.fd, risposta, sizeof risposta, MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof risposta)) {
    ::close(cliente.fd);
    cliente.fd = -1;
  }
}

std::uint8_t SimulatedBoard::esegui(const Cliente& cliente, std::uint8_t (&dati)[32]) {
  const std::uint8_t operazione = cliente.richiesta[0];
  const std::uint8_t indirizzo = cliente.richiesta[1];
  const std::uint8_t argomento = cliente.richiesta[2];
  const Clock::time_point adesso = Clock::now();
  // Called before taking the lock, because generaSeDovuto locks the same non-recursive mutex.
  if (operazione == I2cSimProtocol::LEGGI && argomento == 0) generaSeDovuto(adesso);
  std::lock_guard<std::mutex> lock(mutex_);
  // Checked before the failure count, so unacknowledged transfers do not use up the failures asked
  // for.
  if (indirizzo != INDIRIZZO || adesso < silenziosaFino_) return ENXIO;  // no acknowledge
  if (trasferimentiFalliti_ > 0) {
    --trasferimentiFalliti_;
    return EIO;
  }
  if (operazione == I2cSimProtocol::LEGGI) {
    if (argomento == 0) {
      // A read takes the whole buffer as it stands; the next one finds no new data.
      std::memcpy(inLettura_, buffer_, sizeof inLettura_);
      // Cleared after the copy, so the flag still shows in the read under way. Byte 260 reaches
      // the reader with block 8 of inLettura_, and a buffer replaced meanwhile does not mix into
      // the later blocks.
      buffer_[260] = 0;
      ++letture_;
    }
    // The 384 bytes make blocks 0 to 11; a higher number reads as zeros and still succeeds.
    if (argomento < BufferScheda::DIMENSIONE / 32)
      std::memcpy(dati, inLettura_ + 32 * argomento, sizeof dati);
    else
      std::memset(dati, 0, sizeof dati);
    return 0;
  }
  if (operazione == I2cSimProtocol::SCRIVI) {
    Scrittura scrittura;
    scrittura.comando = argomento;
    std::memcpy(scrittura.dati, dati, sizeof dati);
    scritture_.push_back(scrittura);
    // Also called with mutex_ held, after the write is recorded.
    if (comando_) comando_(argomento, dati);
    if (log_ != nullptr) {
      std::fprintf(log_, "%u 0x%02X", msDallAvvio(), argomento);
      for (std::uint8_t b : dati) std::fprintf(log_, " %02X", b);
      std::fputc('\n', log_);
      std::fflush(log_);
    }
    return 0;
  }
  return EINVAL;
}
