#include "sim/CommandInput.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// A line longer than any command is not one: it is dropped, not kept growing.
constexpr std::size_t kRigaMassima = 256;

}  // namespace

CommandInput::CommandInput(std::function<void(const Scenario::Evento&)> esegui, QObject* parent)
    : QObject(parent), esegui_(std::move(esegui)) {}

CommandInput::~CommandInput() {
  notifica_.reset();
  if (chiudiFd_) ::close(fd_);
}

bool CommandInput::apri(const std::string& percorso) {
  if (percorso == "-") {
    fd_ = STDIN_FILENO;
  } else {
    // Read and write: the FIFO never reads as ended while its writers come and go.
    fd_ = ::open(percorso.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) {
      std::fprintf(stderr, "boardsim: cannot open %s: %s\n", percorso.c_str(), std::strerror(errno));
      return false;
    }
    chiudiFd_ = true;
  }
  ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
  notifica_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
  connect(notifica_.get(), &QSocketNotifier::activated, this, &CommandInput::leggi);
  return true;
}

void CommandInput::leggi() {
  char blocco[512];
  const ssize_t n = ::read(fd_, blocco, sizeof blocco);
  if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
  if (n <= 0) {
    // Its end (or a failure): no more commands from it.
    notifica_->setEnabled(false);
    return;
  }
  resto_.append(blocco, static_cast<std::size_t>(n));
  for (std::size_t fine; (fine = resto_.find('\n')) != std::string::npos;) {
    riga(resto_.substr(0, fine));
    resto_.erase(0, fine + 1);
  }
  if (resto_.size() > kRigaMassima) resto_.clear();
}

void CommandInput::riga(const std::string& testo) {
  if (testo.find_first_not_of(" \t\r") == std::string::npos) return;
  Scenario::Evento evento;
  if (!Scenario::leggiComando(testo, evento)) {
    std::fprintf(stderr, "boardsim: no such command: %s\n", testo.c_str());
    return;
  }
  esegui_(evento);
}
