#include "sim/SimulatedSerial2.h"

#include <QDir>
#include <QFileInfo>

namespace {
constexpr int kAttesaMs = 50;
}

SimulatedSerial2::SimulatedSerial2(const std::string& root, const std::string& logPath)
    : percorso_(root + "/dev/ttymxc1"), logPath_(logPath), avvio_(std::chrono::steady_clock::now()) {
  if (!logPath_.empty()) {
    QDir().mkpath(QFileInfo(QString::fromStdString(logPath_)).absolutePath());
    log_ = std::fopen(logPath_.c_str(), "w");
  }
}

SimulatedSerial2::~SimulatedSerial2() {
  fine_ = true;
  if (lettore_.joinable()) lettore_.join();
  terminale_.close();
  if (log_ != nullptr) std::fclose(log_);
}

bool SimulatedSerial2::apri() {
  if (!lettore_.joinable()) {
    // The first opening is the caller's, so that it hears whether it worked.
    aperta_ = terminale_.open(percorso_);
    voluta_ = aperta_.load();
    lettore_ = std::thread([this] { leggi(); });
    return aperta_;
  }
  voluta_ = true;
  return true;
}

void SimulatedSerial2::chiudi() {
  if (!lettore_.joinable()) {
    lettore_ = std::thread([this] { leggi(); });
  }
  voluta_ = false;
}

void SimulatedSerial2::leggi() {
  char dati[256];
  while (!fine_) {
    // Only this thread touches the terminal once it runs.
    if (voluta_ && !terminale_.isOpen()) aperta_ = terminale_.open(percorso_);
    if (!voluta_ && terminale_.isOpen()) {
      terminale_.close();
      aperta_ = false;
      frase_.clear();
    }
    if (!terminale_.isOpen()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(kAttesaMs));
      continue;
    }
    const long n = terminale_.read(dati, sizeof dati, kAttesaMs);
    for (long i = 0; i < n; ++i) {
      if (dati[i] != '\r') {
        frase_ += dati[i];
        continue;
      }
      registra(frase_);
      frase_.clear();
    }
  }
}

void SimulatedSerial2::registra(const std::string& frase) {
  if (ricevitore_) ricevitore_(frase);
  if (log_ == nullptr) return;
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - avvio_)
          .count();
  std::fprintf(log_, "%lld %zu %s\n", static_cast<long long>(ms), frase.size() + 1, frase.c_str());
  std::fflush(log_);
}
