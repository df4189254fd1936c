#include "sim/SimulatedSerial2.h"

#include <QDir>
#include <QFileInfo>

namespace {
constexpr int kAttesaMs = 50;
// The board takes its time to program the flash before it says it is done.
constexpr int kProgrammazioneMs = 200;
const char* const kComando = "Bootloader Kelvra";

int cifra(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The record's length in characters from its byte count, 0 while unknown,
// -1 when it is no record.
int lunghezzaRecord(const std::string& record) {
  if (record.size() < 3) return 0;
  const int alta = cifra(record[1]), bassa = cifra(record[2]);
  if (alta < 0 || bassa < 0) return -1;
  return 11 + 2 * (alta * 16 + bassa);
}

bool checksumValido(const std::string& record) {
  unsigned somma = 0;
  for (std::size_t i = 1; i + 1 < record.size(); i += 2) {
    const int alta = cifra(record[i]), bassa = cifra(record[i + 1]);
    if (alta < 0 || bassa < 0) return false;
    somma += static_cast<unsigned>(alta * 16 + bassa);
  }
  return (somma & 0xFF) == 0;
}

}  // namespace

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
  if (ricevuto_ != nullptr) std::fclose(ricevuto_);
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
    if (fineInAttesa_ && std::chrono::steady_clock::now() >= fineAlle_) {
      fineInAttesa_ = false;
      rispondi('b');
    }
    const long n = terminale_.read(dati, sizeof dati, kAttesaMs);
    // While no program has the line open its master reads as hung up at
    // once: wait as a read would, not spin.
    if (n < 0) std::this_thread::sleep_for(std::chrono::milliseconds(kAttesaMs));
    for (long i = 0; i < n; ++i) {
      if (inBootloader_) {
        bootloader(dati[i]);
        continue;
      }
      if (dati[i] != '\r') {
        frase_ += dati[i];
        continue;
      }
      registra(frase_);
      if (frase_ == kComando) avviaBootloader();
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

void SimulatedSerial2::avviaBootloader() {
  inBootloader_ = true;
  fineInAttesa_ = false;
  records_ = 0;
  record_.clear();
  frase_.clear();
  if (ricevuto_ != nullptr) std::fclose(ricevuto_);
  ricevuto_ = immagine_.empty() ? nullptr : std::fopen(immagine_.c_str(), "wb");
  if (silenteDa_ != 0) rispondi('a');
}

void SimulatedSerial2::rispondi(char byte) { terminale_.write(&byte, 1, kAttesaMs); }

void SimulatedSerial2::bootloader(char byte) {
  if (ricevuto_ != nullptr) {
    std::fputc(byte, ricevuto_);
    std::fflush(ricevuto_);
  }
  // A new upload may start while this one waits for what never comes.
  if (byte == '\r' && frase_ == kComando) {
    registra(frase_);
    avviaBootloader();
    return;
  }
  frase_ = byte == '\r' || frase_.size() > 64 ? std::string() : frase_ + byte;
  if (record_.empty() && byte != ':') return;  // the line breaks between records
  record_ += byte;
  const int lunghezza = lunghezzaRecord(record_);
  if (lunghezza == 0 || (lunghezza > 0 && static_cast<int>(record_.size()) < lunghezza)) return;
  ++records_;
  const bool valido = lunghezza > 0 && checksumValido(record_);
  const bool fine = valido && record_.compare(7, 2, "01") == 0;
  record_.clear();
  frase_.clear();
  if (silenteDa_ > 0 && records_ >= silenteDa_) return;
  if (!valido || records_ == fallisceA_) {
    inBootloader_ = false;
    rispondi('b');
    return;
  }
  rispondi('a');
  if (fine) {
    // The image is whole: the command reader has the line again at once,
    // while the 'b' follows once the flash is programmed.
    inBootloader_ = false;
    fineInAttesa_ = true;
    fineAlle_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(kProgrammazioneMs);
  }
}
