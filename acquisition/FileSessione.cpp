/*
 * Appends text to one data file through a raw descriptor and remembers the length reached by the
 * last whole text, so that a write cut short can be truncated back to it.
 */
#include "acquisition/FileSessione.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDebug>
#include <cerrno>

#include "acquisition/RegistroScritture.h"

bool FileSessione::apri(const std::string& percorso) {
  chiudi();
  fd_ = ::open(percorso.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  struct stat info {};
  if (fd_ < 0 || ::fstat(fd_, &info) != 0) {
    chiudi();
    return false;
  }
  // Set only once the open has succeeded: chiudi reports a close to the register only when a path
  // is stored, so a failed open is never reported there.
  percorso_ = percorso;
  lunghezza_ = info.st_size;
  RegistroScritture::istanza().aperto(percorso_);
  return true;
}

bool FileSessione::scrivi(const std::string& testo) {
  if (fd_ < 0) return false;
  std::size_t scritti = 0;
  while (scritti < testo.size()) {
    const ssize_t n = ::write(fd_, testo.data() + scritti, testo.size() - scritti);
    // A signal interrupted the call before it took anything, so the same rest is offered again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      qDebug("ERROR: errore scrittura file dati %s", percorso_.c_str());
      if (scritti > 0 && ::ftruncate(fd_, lunghezza_) != 0)
        qDebug("ERROR: riga incompleta non tolta da %s", percorso_.c_str());
      chiudi();
      return false;
    }
    scritti += static_cast<std::size_t>(n);
  }
  lunghezza_ += static_cast<off_t>(testo.size());
  return true;
}

bool FileSessione::chiudi() {
  const bool chiuso = fd_ < 0 || ::close(fd_) == 0;
  if (fd_ >= 0 && !percorso_.empty()) RegistroScritture::istanza().chiuso(percorso_);
  fd_ = -1;
  percorso_.clear();
  lunghezza_ = 0;
  return chiuso;
}
