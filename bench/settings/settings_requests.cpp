// What the PC application's settings traffic costs a recorded ride: the
// full dashboard's program rides on boardsim with recording on (10 Hz
// sample lines) while a client on loopback, in phases, stays quiet, asks the
// data-exchange server for the settings ("RiceviSettaggi") once a second and
// in a flood (back to back, at most 16 unanswered), sends it
// "SettaggiInviati" once a second and in a flood, and last floods the USB
// cable with "RiceviSettaggi" at the cable's 11,520 bytes a second. Figures
// per phase: the 10 Hz sample lines the phase's time should hold, those the
// session holds, the samples missing (from the gaps between them), the
// requests sent and answered, the answers cut (fewer lines than the most
// an answer on that link held), and the slowest answer of the
// once-a-second phases.
//   settings_requests [--quiet-seconds N] [--steady-seconds N]
//                     [--flood-seconds N] [--bus-khz N]
//   (defaults 10, 30 and 10; the board's bus unpaced unless --bus-khz)
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/support/Measure.h"
#include "bench/support/PcEnd.h"
#include "tests/support/PortaBusVirtuale.h"
#include "tests/support/ProcessoBoardsim.h"

namespace {

constexpr int kAvvioMs = 60000;         // start-up, the circuit and the recording's start
constexpr int kPausaMs = 3000;          // between phases, so that each one's gaps are its own
constexpr int kCodaMassimaMs = 300000;  // at most, for the answers still due after a flood
constexpr int kSilenzioMs = 10000;      // no byte for this long: the answers are over
constexpr int kCavoByteAlSecondo = 11520;
constexpr int kInVolo = 16;  // requests of a flood over the network not yet answered

// The low 32 bits of the wall clock in ms: the sample lines' time base.
std::uint32_t adesso() { return static_cast<std::uint32_t>(QDateTime::currentMSecsSinceEpoch()); }

std::int32_t differenza(std::uint32_t a, std::uint32_t b) { return static_cast<std::int32_t>(a - b); }

void scrivi(const QString& percorso, const std::string& testo) {
  std::ofstream(percorso.toStdString()) << testo;
}

// The ms of every 10 Hz sample line of the session files, in file order.
std::vector<std::uint32_t> campioni(const QString& cartella) {
  std::vector<std::uint32_t> ms;
  for (const QString& nome : QDir(cartella).entryList({"*.dat"}, QDir::Files, QDir::Name)) {
    std::ifstream file((cartella + "/" + nome).toStdString());
    for (std::string riga; std::getline(file, riga);) {
      if (riga.rfind("$VAL,10,", 0) != 0) continue;
      const std::size_t inizio = 8;
      const std::size_t punto = riga.find('.', inizio);
      const std::size_t fine = riga.find(',', inizio);
      if (punto == std::string::npos || fine == std::string::npos || punto > fine) continue;
      ms.push_back(static_cast<std::uint32_t>(std::stoul(riga.substr(inizio, punto - inizio)) * 10 +
                                              std::stoul(riga.substr(punto + 1, fine - punto - 1))));
    }
  }
  return ms;
}

// Samples missing between the lines whose time falls within [da, a]: every
// 100 ms step the lines skip.
int mancanti(const std::vector<std::uint32_t>& ms, std::uint32_t da, std::uint32_t a, int& righe) {
  int persi = 0;
  righe = 0;
  for (std::size_t i = 1; i < ms.size(); ++i) {
    if (differenza(ms[i], da) < 0 || differenza(ms[i], a) > 0) continue;
    ++righe;
    const std::int32_t passo = differenza(ms[i], ms[i - 1]);
    if (passo > 100) persi += passo / 100 - 1;
  }
  return persi;
}

// One end of the PC's link, read and written without blocking.
class Collegamento {
 public:
  explicit Collegamento(int fd) : fd_(fd) { ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK); }
  ~Collegamento() {
    if (fd_ >= 0) ::close(fd_);
  }
  bool valido() const { return fd_ >= 0; }
  // Queues a line to send.
  void accoda(const std::string& riga) { uscita_ += riga; }
  bool inCoda() const { return !uscita_.empty(); }
  // Sends what it can and reads what came within waitMs; counts the end lines.
  void gira(int waitMs, const std::string& fine) {
    pollfd p{fd_, static_cast<short>(POLLIN | (uscita_.empty() ? 0 : POLLOUT)), 0};
    if (::poll(&p, 1, waitMs) <= 0) return;
    if ((p.revents & POLLOUT) != 0) {
      const ssize_t n = ::write(fd_, uscita_.data(), uscita_.size());
      if (n > 0) uscita_.erase(0, static_cast<std::size_t>(n));
    }
    if ((p.revents & POLLIN) != 0) {
      char dati[65536];
      const ssize_t n = ::read(fd_, dati, sizeof dati);
      if (n <= 0) return;
      ultimoByte_ = adesso();
      coda_.append(dati, static_cast<std::size_t>(n));
      for (std::size_t at; (at = coda_.find(fine)) != std::string::npos;) {
        ++risposte_;
        righe_.push_back(righeInCorso_ + righeIn(at + fine.size()));
        righeInCorso_ = 0;
        coda_.erase(0, at + fine.size());
      }
      if (coda_.size() > fine.size()) {
        righeInCorso_ += righeIn(coda_.size() - fine.size());
        coda_.erase(0, coda_.size() - fine.size());
      }
    }
  }
  int risposte() const { return risposte_; }
  // Of the answers from the one numbered `da` on, those with fewer lines
  // than the most an answer on this link held: cut ones.
  int tagliate(int da) const {
    const int piene = *std::max_element(righe_.begin(), righe_.end());
    return static_cast<int>(
        std::count_if(righe_.begin() + da, righe_.end(), [&](int r) { return r < piene; }));
  }
  std::uint32_t ultimoByte() const { return ultimoByte_; }

 private:
  int righeIn(std::size_t byte) const {
    return static_cast<int>(
        std::count(coda_.begin(), coda_.begin() + static_cast<std::ptrdiff_t>(byte), '\n'));
  }

  int fd_;
  std::string uscita_;
  std::string coda_;
  int risposte_ = 0;
  // The lines of each answer, and those of the one coming, already out of coda_.
  std::vector<int> righe_;
  int righeInCorso_ = 0;
  std::uint32_t ultimoByte_ = adesso();
};

struct Fase {
  std::string nome;
  std::uint32_t da = 0, a = 0;
  int inviate = 0, risposte = 0, tagliate = 0;
  double rispostaMassimaMs = 0;
};

// One request a second for the seconds given, each answered before the next.
void unoAlSecondo(Collegamento& c, const std::string& richiesta, const std::string& fine, int secondi,
                  Fase& f) {
  const int prima = c.risposte();
  f.da = adesso();
  for (int i = 0; i < secondi; ++i) {
    const std::uint32_t inizio = adesso();
    c.accoda(richiesta);
    ++f.inviate;
    const int finora = c.risposte();
    QDeadlineTimer limite(kSilenzioMs);
    while (c.risposte() == finora && !limite.hasExpired()) c.gira(10, fine);
    if (c.risposte() == finora) break;
    f.rispostaMassimaMs = std::max(f.rispostaMassimaMs, double(differenza(adesso(), inizio)));
    while (differenza(adesso(), inizio) < 1000) c.gira(10, fine);
  }
  f.risposte = c.risposte() - prima;
  if (f.risposte > 0) f.tagliate = c.tagliate(prima);
  f.a = adesso();
}

// Requests for the seconds given: back to back with at most kInVolo of them
// unanswered, or at the bytes a second given whatever is answered (the
// cable's pace); then the answers still due, until they stop.
void flood(Collegamento& c, const std::string& richiesta, const std::string& fine, int secondi,
           int byteAlSecondo, Fase& f) {
  const int prima = c.risposte();
  f.da = adesso();
  const QDeadlineTimer fineInvio(secondi * 1000);
  long long byte = 0;
  while (!fineInvio.hasExpired()) {
    const double trascorsi = differenza(adesso(), f.da) / 1000.0;
    const bool permesso =
        byteAlSecondo == 0 ? f.inviate - (c.risposte() - prima) < kInVolo : byte < trascorsi * byteAlSecondo;
    if (permesso) {
      c.accoda(richiesta);
      byte += static_cast<long long>(richiesta.size());
      ++f.inviate;
    }
    c.gira(1, fine);
  }
  const QDeadlineTimer limite(kCodaMassimaMs);
  while (c.risposte() - prima < f.inviate && !limite.hasExpired() &&
         differenza(adesso(), c.ultimoByte()) < kSilenzioMs)
    c.gira(10, fine);
  f.risposte = c.risposte() - prima;
  if (f.risposte > 0) f.tagliate = c.tagliate(prima);
  f.a = adesso();
}

void pausa(int ms) {
  const QDeadlineTimer fine(ms);
  while (!fine.hasExpired()) QThread::msleep(10);
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  int quieti = 10, regolari = 30, flood_ = 10, busKhz = 0;
  if (!Measure::readOptions(argc, argv,
                            {{"--quiet-seconds", &quieti},
                             {"--steady-seconds", &regolari},
                             {"--flood-seconds", &flood_},
                             {"--bus-khz", &busKhz}},
                            "settings_requests [--quiet-seconds N] [--steady-seconds N] [--flood-seconds N] "
                            "[--bus-khz N]"))
    return 2;
  if (std::string(KELVRA_BRASK).empty()) {
    std::puts("built without the programs");
    return 1;
  }
  if (!qEnvironmentVariableIsSet("TZ")) qputenv("TZ", "UTC");
  QTemporaryDir root;
  QDir().mkpath(root.path() + "/home/root/settings");
  scrivi(root.path() + "/home/root/settings/acquisitionSettings.cfg",
         "recordingActive=1\nautoStartCriteria=1\nminSpeed=20\nacquisitionFrequency=10\n");
  scrivi(root.path() + "/scenario.txt",
         "cable in\n" + (busKhz > 0 ? "bus-khz " + std::to_string(busKhz) + "\n" : std::string()));
  ProcessoBoardsim sim;
  std::string errore;
  if (!sim.avvia(KELVRA_BOARDSIM, root.path().toStdString(), (root.path() + "/scenario.txt").toStdString(),
                 usaPortaBusVirtuale(), errore, {"--gps-hold", "4"})) {
    std::printf("boardsim: %s\n", errore.c_str());
    return 1;
  }
  QProcess cruscotto;
  QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
  ambiente.insert("KELVRA_ROOT", root.path());
  ambiente.insert("QT_QPA_PLATFORM", "offscreen");
  ambiente.insert("KELVRA_VIRTUALCAN_PORT", QString::number(usaPortaBusVirtuale()));
  ambiente.insert("KELVRA_EXCHANGE_PORT", "0");
  cruscotto.setProcessEnvironment(ambiente);
  cruscotto.setProcessChannelMode(QProcess::MergedChannels);
  const QString registro = root.path() + "/dashboard.log";
  cruscotto.setStandardOutputFile(registro);
  cruscotto.start(KELVRA_BRASK, QStringList());
  if (!cruscotto.waitForStarted(5000)) {
    std::puts("the dashboard did not start");
    return 1;
  }
  const auto leggiRegistro = [&registro] {
    std::ifstream file(registro.toStdString());
    std::stringstream testo;
    testo << file.rdbuf();
    return QString::fromStdString(testo.str());
  };
  // The server's port, as the dashboard logs it; then the session's start.
  const QRegularExpression righaPorta("WIFI: in ascolto sulla porta (\\d+)");
  const QString dati = root.path() + "/home/root/dati";
  QDeadlineTimer avvio(kAvvioMs);
  quint16 porta = 0;
  while (!avvio.hasExpired() && (porta == 0 || QDir(dati).entryList({"*.dat"}, QDir::Files).isEmpty())) {
    const QRegularExpressionMatch m = righaPorta.match(leggiRegistro());
    if (m.hasMatch()) porta = static_cast<quint16>(m.captured(1).toUInt());
    QThread::msleep(100);
  }
  if (porta == 0 || QDir(dati).entryList({"*.dat"}, QDir::Files).isEmpty()) {
    std::puts("the dashboard did not start recording");
    return 1;
  }
  // The recording's own start is no part of the quiet phase.
  pausa(2 * kPausaMs);

  std::vector<Fase> fasi;
  const std::string settaggi = "RiceviSettaggi\n";
  {
    Fase f{"quiet", adesso()};
    pausa(quieti * 1000);
    f.a = adesso();
    fasi.push_back(f);
  }
  {
    Collegamento wifi(connectLoopback(porta));
    if (!wifi.valido()) {
      std::puts("no connection to the data-exchange server");
      return 1;
    }
    Fase regolare{"RiceviSettaggi 1/s, WiFi"};
    unoAlSecondo(wifi, settaggi, "FineSettaggi\n", regolari, regolare);
    fasi.push_back(regolare);
    pausa(kPausaMs);
    Fase inondata{"RiceviSettaggi flood, WiFi"};
    flood(wifi, settaggi, "FineSettaggi\n", flood_, 0, inondata);
    fasi.push_back(inondata);
  }
  pausa(kPausaMs);
  {
    Collegamento wifi(connectLoopback(porta));
    Fase regolare{"SettaggiInviati 1/s, WiFi"};
    unoAlSecondo(wifi, "SettaggiInviati\n", "SettaggiRicevuti\n", regolari, regolare);
    fasi.push_back(regolare);
    pausa(kPausaMs);
    Fase inondata{"SettaggiInviati flood, WiFi"};
    flood(wifi, "SettaggiInviati\n", "SettaggiRicevuti\n", flood_, 0, inondata);
    fasi.push_back(inondata);
  }
  pausa(kPausaMs);
  {
    Collegamento cavo(openCablePcEnd((root.path() + "/boardsim/cable").toStdString(), false));
    if (!cavo.valido()) {
      std::puts("no cable");
      return 1;
    }
    Fase f{"RiceviSettaggi flood, cable 11520 B/s"};
    flood(cavo, settaggi, "FineSettaggi\n", flood_, kCavoByteAlSecondo, f);
    fasi.push_back(f);
  }
  pausa(kPausaMs);
  cruscotto.terminate();
  cruscotto.waitForFinished(20000);
  sim.ferma();

  const std::vector<std::uint32_t> ms = campioni(dati);
  std::printf(
      "the full dashboard riding on boardsim (bus %s), recording 10 Hz sample lines; the PC's client on "
      "loopback\n",
      busKhz > 0 ? (std::to_string(busKhz) + " kHz").c_str() : "unpaced");
  std::printf("%-40s %-8s %-10s %-8s %-8s %-9s %-8s %s\n", "phase", "seconds", "expected", "lines", "missing",
              "requests", "cut", "answered (slowest ms)");
  for (const Fase& f : fasi) {
    int righe = 0;
    const int persi = mancanti(ms, f.da, f.a, righe);
    const std::int32_t durata = differenza(f.a, f.da);
    std::printf("%-40s %-8.1f %-10d %-8d %-8d %-9d %-8d %d", f.nome.c_str(), durata / 1000.0, durata / 100,
                righe, persi, f.inviate, f.tagliate, f.risposte);
    if (f.rispostaMassimaMs > 0) std::printf(" (%.0f)", f.rispostaMassimaMs);
    std::putchar('\n');
  }
  return 0;
}
