#include "net/CableThread.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <QDebug>
#include <QMetaMethod>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <exception>

#include "core/Paths.h"
#include "net/ProtocolFields.h"
#include "platform/ShellCommand.h"

namespace {

const char* const kParoleSettaggi[] = {
    "OptionWifiSettings", "VisualPistaWifiSettings", "VisualStradaWifiSettings", "AcquisitionWifiSettings",
    "AlarmWifiSettings",  "ConversionWifiSettings",  "CanWifiSettings",          "MarceWifiSettings"};
// "$ONLINE" also covers "$ONLINERAW", "$DownloadFile" its two forms.
const char* const kComandi[] = {"Ready",           "$ONLINE",         "RiceviSettaggi", "SettaggiInviati",
                                "$ResetSessioni",  "$ListaFile",      "$CancellaFile",  "$DownloadFile",
                                "$UpdateSoftware", "$UpdateFirmware", "$Monta",         "$Smonta"};
const char* const kStty = "stty  -F /dev/ttyUSB0 115200 -echo";
constexpr int kLettura = 4096;

// The word of the list the line starts with, or none.
template <std::size_t N>
const char* parolaDi(const QByteArray& riga, const char* const (&parole)[N]) {
  for (const char* parola : parole)
    if (riga.startsWith(parola)) return parola;
  return nullptr;
}

void svuota(int fd) {
  char scarto[64];
  while (::read(fd, scarto, sizeof scarto) > 0) {
  }
}

}  // namespace

CableThread::CableThread(std::string dispositivo, unsigned long attesaMs)
    : dispositivo_(std::move(dispositivo)), attesaMs_(attesaMs) {
  if (::pipe2(sveglia_, O_CLOEXEC | O_NONBLOCK) != 0) qWarning("ERROR: cavo: %s", std::strerror(errno));
}

CableThread::CableThread() : CableThread(PATH_USB_CABLE.str()) {}

CableThread::~CableThread() {
  fine_ = true;
  sveglia();
  wait();
  for (const int fd : sveglia_)
    if (fd >= 0) ::close(fd);
}

bool CableThread::isRigaSettaggi(const QByteArray& riga) {
  return parolaDi(riga, kParoleSettaggi) != nullptr;
}

bool CableThread::isComando(const QByteArray& riga) { return parolaDi(riga, kComandi) != nullptr; }

bool CableThread::apriCavo(const std::string& dispositivo) {
  fd_ = ::open(dispositivo.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd_ < 0) return false;
  ShellCommand::run(kStty);
  return true;
}

bool CableThread::isCollegato() const {
  QReadLocker lock(&lock_);
  return collegato_;
}

int CableThread::inAttesa() const {
  QMutexLocker lock(&codaMutex_);
  return coda_.size();
}

void CableThread::scriviFrase(QString frase) {
  QReadLocker lock(&lock_);
  if (!collegato_) return;
  const QByteArray byte = frase.toUtf8() + '\r';
  {
    QMutexLocker coda(&codaMutex_);
    // Once a line of a reply is dropped, so is the rest of it: the PC never
    // gets a reply that looks whole and is not.
    if (scartando_ || coda_.size() + byte.size() > kCodaMax) {
      if (!scartando_) logScarto_.evento();
      scartando_ = true;
      return;
    }
    coda_ += byte;
  }
  sveglia();
}

void CableThread::rigaEseguita() {
  inCorso_ = false;
  sveglia();
}

void CableThread::sveglia() {
  if (sveglia_[1] < 0) return;
  const char byte = 's';
  [[maybe_unused]] const ssize_t n = ::write(sveglia_[1], &byte, 1);
}

void CableThread::attendi(unsigned long ms) {
  // A reply queued meanwhile wakes the thread; only its end cuts the wait short.
  const auto scadenza = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!fine_) {
    const auto resto =
        std::chrono::duration_cast<std::chrono::milliseconds>(scadenza - std::chrono::steady_clock::now())
            .count();
    if (resto <= 0) return;
    pollfd p{sveglia_[0], POLLIN, 0};
    ::poll(&p, 1, static_cast<int>(resto));
    svuota(sveglia_[0]);
  }
}

void CableThread::run() {
  while (!fine_) {
    try {
      if (!apriCavo(dispositivo_)) {
        attendi(attesaMs_);
        continue;
      }
    } catch (const std::exception&) {
      log_.evento("DEBUG:eccezione cable Thread - apertura");
      attendi(attesaMs_);
      continue;
    }
    linee_.clear();
    emit cavoCollegato();
    {
      QWriteLocker lock(&lock_);
      collegato_ = true;
    }
    attendi(attesaMs_);
    try {
      servi();
    } catch (const std::exception&) {
      log_.evento("DEBUG:eccezione cable Thread");
    }
    emit cavoScollegato();
    chiudi();
  }
}

void CableThread::chiudi() {
  {
    QWriteLocker lock(&lock_);
    collegato_ = false;
  }
  {
    QMutexLocker coda(&codaMutex_);
    coda_.clear();
    scartando_ = false;
  }
  ::close(fd_);
  fd_ = -1;
}

void CableThread::servi() {
  char dati[kLettura];
  while (!fine_) {
    consegna();
    // While a line is out, or its replies are still leaving, the device is
    // not read: the PC's flow holds the rest.
    const bool leggi = libero();
    pollfd p[2] = {{fd_, static_cast<short>(leggi ? POLLIN : 0), 0}, {sveglia_[0], POLLIN, 0}};
    if (inAttesa() > 0) p[0].events |= POLLOUT;
    if (::poll(p, 2, -1) < 0) {
      if (errno == EINTR) continue;
      log_.evento("DEBUG: cavo: attesa non riuscita: ", std::strerror(errno));
      return;
    }
    if (p[1].revents != 0) svuota(sveglia_[0]);
    if ((p[0].revents & POLLOUT) != 0 && !scrivi()) return;
    // The PC's end is gone: what it sent and nobody took goes with it.
    if (!leggi && (p[0].revents & (POLLHUP | POLLERR)) != 0) return;
    if (!leggi || (p[0].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
    const ssize_t n = ::read(fd_, dati, sizeof dati);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n < 0) {
      // A device that fails is a pulled cable: it is opened again.
      log_.evento("DEBUG: cavo: lettura non riuscita: ", std::strerror(errno));
      return;
    }
    if (n == 0) return;
    linee_.append(dati, static_cast<int>(n));
  }
}

bool CableThread::scrivi() {
  QMutexLocker coda(&codaMutex_);
  const ssize_t n = ::write(fd_, coda_.constData(), static_cast<std::size_t>(coda_.size()));
  if (n > 0) coda_.remove(0, static_cast<int>(n));
  // Between lines: what comes next is a reply of its own.
  if (coda_.isEmpty() && !inCorso_) scartando_ = false;
  if (n >= 0 || errno == EAGAIN || errno == EINTR) return true;
  log_.evento("DEBUG: cavo: scrittura non riuscita: ", std::strerror(errno));
  return false;
}

bool CableThread::libero() const { return !inCorso_ && inAttesa() == 0; }

void CableThread::consegna() {
  QByteArray r;
  while (libero() && linee_.next(r)) {
    {
      QMutexLocker coda(&codaMutex_);
      scartando_ = false;
    }
    riga(r);
  }
  if (linee_.takeDropped() > 0) log_.evento("ATTENZIONE:Buffer esaurito cable thread");
}

void CableThread::riga(const QByteArray& riga) {
  if (isRigaSettaggi(riga)) {
    // Held before it goes: its receiver may be done before the emission returns.
    inCorso_ = isSignalConnected(QMetaMethod::fromSignal(&CableThread::settingsArrived));
    emit settingsArrived(QString::fromLatin1(riga));
  }
  if (const char* parola = parolaDi(riga, kComandi)) {
    log_.evento(std::string("DEBUG: ricevuto ") + parola,
                ProtocolFields::perLog(riga).mid(static_cast<int>(std::strlen(parola))).toStdString());
    inCorso_ = isSignalConnected(QMetaMethod::fromSignal(&CableThread::commandArrived));
    emit commandArrived(QString::fromLatin1(riga));
  }
}
