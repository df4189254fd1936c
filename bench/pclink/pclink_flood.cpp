// The PC application misbehaving against the whole dashboard: the
// controller in process on boardsim (the board, the GPS and the USB cable
// played by the simulator), floods of commands over the cable at its real
// 11,520 bytes a second and over the data-exchange server on loopback as
// fast as it takes them, then clients that close without reading. Figures
// per flood: the GUI thread's longest stall (the gap between two turns of
// its event loop, which a 1 ms timer measures; the race screen refreshes
// once per 100 ms packet), the time from the flood's start to its last
// answer, the rise of the resident memory, the bytes logged, and the
// largest step of the GPS clock offset (fixes handled late look like a
// clock set by hand). Last, of N clients that each connect right after one
// that sent a line and closed without reading, how many were reset.
//   pclink_flood [--seconds N] [--tries N]   (defaults 10 and 300)
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QApplication>
#include <QDir>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "acquisition/FileSessione.h"
#include "bench/support/CockpitOnBoardsim.h"
#include "bench/support/Measure.h"
#include "bench/support/PcEnd.h"
#include "controller/Cockpit.h"
#include "core/Paths.h"
#include "core/Time.h"
#include "net/ServerWifi.h"
#include "platform/RootFolder.h"

namespace {

constexpr int kByteCavoSecondo = 11520;
// Answers still missing this long after the cable's flood started: given up.
constexpr double kAttesaMassimaS = 600;

std::atomic<long long> byteLog{0};

void conta(QtMsgType, const QMessageLogContext&, const QString& testo) {
  byteLog += testo.toUtf8().size() + 1;
}

long rssKb() {
  std::ifstream stato("/proc/self/status");
  for (std::string riga; std::getline(stato, riga);)
    if (riga.rfind("VmRSS:", 0) == 0) return std::stol(riga.substr(6));
  return 0;
}

double adesso() { return Measure::wallSeconds(); }

// Counts the answers that arrive, whole lines only (over the cable each
// line after the first begins with the CR that ended the one before).
class Risposte {
 public:
  explicit Risposte(std::vector<std::string> attese) : attese_(std::move(attese)) {}
  void aggiungi(const char* dati, std::size_t n) {
    coda_.append(dati, n);
    std::size_t inizio = 0;
    for (std::size_t fine; (fine = coda_.find('\n', inizio)) != std::string::npos; inizio = fine + 1) {
      const std::size_t testo = coda_[inizio] == '\r' ? inizio + 1 : inizio;
      for (const std::string& attesa : attese_)
        if (coda_.compare(testo, attesa.size(), attesa) == 0) ++contate_;
    }
    coda_.erase(0, inizio);
  }
  long contate() const { return contate_; }

 private:
  const std::vector<std::string> attese_;
  std::string coda_;
  long contate_ = 0;
};

// One flood's figures, taken in the GUI thread while the PC's side runs.
struct Cifre {
  double stalloMs = 0;
  double rispostaS = 0;
  double memoriaMb = 0;
  double logKb = 0;
  double passoGpsS = 0;
  long inviate = 0;
  long risposte = 0;
};

// Runs the PC's side in a thread of its own while the event loop turns;
// it reports the seconds from its start to its last answer.
Cifre misura(QApplication& app, const std::function<void(Cifre&)>& pc) {
  Cifre cifre;
  std::atomic<bool> finito{false};
  const long prima = rssKb();
  long massimo = prima;
  const long long logPrima = byteLog;
  const std::int64_t scartoPrima = gpsClockOffsetMs;
  std::int64_t passo = 0;
  auto ultimo = std::chrono::steady_clock::now();
  QTimer battito;
  battito.setTimerType(Qt::PreciseTimer);
  QObject::connect(&battito, &QTimer::timeout, [&] {
    const auto ora = std::chrono::steady_clock::now();
    cifre.stalloMs =
        std::max(cifre.stalloMs, std::chrono::duration<double, std::milli>(ora - ultimo).count());
    ultimo = ora;
    massimo = std::max(massimo, rssKb());
    passo = std::max(passo, std::abs(gpsClockOffsetMs - scartoPrima));
    if (finito) app.quit();
  });
  battito.start(1);
  std::thread lato([&] {
    pc(cifre);
    finito = true;
  });
  app.exec();
  lato.join();
  cifre.memoriaMb = (massimo - prima) / 1024.0;
  cifre.logKb = (byteLog - logPrima) / 1024.0;
  cifre.passoGpsS = passo / 1000.0;
  return cifre;
}

// Sends each line over and over for `secondi` of the cable's speed, one
// after the other, no faster than the cable (a line the dashboard does not
// take waits, as in a PC's driver), reading the answers, until every line
// is answered or kAttesaMassimaS has passed.
void cavo(Cifre& cifre, int fd, const std::vector<std::pair<std::string, std::string>>& righe, int secondi) {
  std::string uscita;
  std::vector<std::string> attese;
  for (const auto& [riga, risposta] : righe) {
    const long quante = long(secondi) * kByteCavoSecondo / long(riga.size());
    for (long i = 0; i < quante; ++i) uscita += riga;
    cifre.inviate += quante;
    attese.push_back(risposta);
  }
  Risposte risposte(attese);
  const double inizio = adesso();
  std::size_t inviato = 0;
  double t = 0;
  while (risposte.contate() < cifre.inviate && t < kAttesaMassimaS) {
    t = adesso() - inizio;
    const std::size_t permesso = std::min(uscita.size(), std::size_t(t * kByteCavoSecondo));
    pollfd p{fd, POLLIN, 0};
    if (inviato < permesso) p.events |= POLLOUT;
    ::poll(&p, 1, 5);
    if ((p.revents & POLLOUT) != 0) {
      const ssize_t n = ::write(fd, uscita.data() + inviato, permesso - inviato);
      if (n > 0) inviato += std::size_t(n);
    }
    if ((p.revents & POLLIN) != 0) {
      char dati[65536];
      const ssize_t n = ::read(fd, dati, sizeof dati);
      if (n > 0) risposte.aggiungi(dati, std::size_t(n));
    }
  }
  cifre.risposte = risposte.contate();
  cifre.rispostaS = t;
}

// Sends `prima` once, then `riga` as fast as the server takes it for
// `secondi`, reading the answers, until each is answered or as long again
// has passed; then it closes, as a client that gives up does (the server
// drops what it had not read).
void tcp(Cifre& cifre, quint16 porta, const std::string& prima, const std::string& riga,
         const std::string& risposta, int secondi) {
  const int fd = connectLoopback(porta);
  if (fd < 0) return;
  const double inizio = adesso();
  if (!prima.empty()) ::send(fd, prima.data(), prima.size(), MSG_NOSIGNAL);
  ::fcntl(fd, F_SETFL, O_NONBLOCK);
  Risposte risposte({risposta});
  std::string blocco;
  while (blocco.size() < 65536) blocco += riga;
  const long perBlocco = long(blocco.size() / riga.size());
  blocco.resize(std::size_t(perBlocco) * riga.size());
  std::size_t inBlocco = 0;
  for (;;) {
    const double t = adesso() - inizio;
    const bool invia = t < secondi || inBlocco != 0;
    pollfd p{fd, short(POLLIN | (invia ? POLLOUT : 0)), 0};
    ::poll(&p, 1, 5);
    if ((p.revents & POLLOUT) != 0) {
      const ssize_t n = ::send(fd, blocco.data() + inBlocco, blocco.size() - inBlocco, MSG_NOSIGNAL);
      if (n > 0) inBlocco += std::size_t(n);
      if (inBlocco == blocco.size()) {
        inBlocco = 0;
        cifre.inviate += perBlocco;
      }
    }
    if ((p.revents & POLLIN) != 0) {
      char dati[65536];
      const ssize_t n = ::recv(fd, dati, sizeof dati, 0);
      if (n > 0) risposte.aggiungi(dati, std::size_t(n));
      if (n == 0) break;
    }
    if ((!invia && risposte.contate() >= cifre.inviate) || t > 2.0 * secondi) break;
  }
  cifre.risposte = risposte.contate();
  cifre.rispostaS = adesso() - inizio;
  ::send(fd, "!exit\n", 6, MSG_NOSIGNAL);
  ::close(fd);
}

// Client A sends a line and closes without reading; B, right after, asks
// for the circuits: the tries in which B was reset or closed unanswered.
long resettati(quint16 porta, int prove) {
  long persi = 0;
  for (int i = 0; i < prove; ++i) {
    const int a = connectLoopback(porta);
    if (a >= 0) {
      ::send(a, "ListaFile\n", 10, MSG_NOSIGNAL);
      ::close(a);
    }
    const int b = connectLoopback(porta);
    if (b < 0) {
      ++persi;
      continue;
    }
    ::send(b, "Traguardi\n", 10, MSG_NOSIGNAL);
    std::string ricevuto;
    bool servito = false;
    const double inizio = adesso();
    while (!servito && adesso() - inizio < 5) {
      pollfd p{b, POLLIN, 0};
      if (::poll(&p, 1, 100) <= 0) continue;
      char dati[4096];
      const ssize_t n = ::recv(b, dati, sizeof dati, 0);
      if (n <= 0) break;
      ricevuto.append(dati, std::size_t(n));
      servito = ricevuto.find("FineTraguardi\n") != std::string::npos;
    }
    if (!servito) ++persi;
    ::send(b, "!exit\n", 6, MSG_NOSIGNAL);
    ::close(b);
  }
  return persi;
}

void stampa(const char* cosa, const Cifre& c) {
  std::printf("%-48s %-9.1f %-9.1f %-8.1f %-10.1f %-6.1f %ld/%ld\n", cosa, c.stalloMs, c.rispostaS,
              c.memoriaMb, c.logKb, c.passoGpsS, c.risposte, c.inviate);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char* argv[]) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QDir().mkpath(QString::fromStdString(RootFolder::resolve("/home/root/settings")));
  qInstallMessageHandler(conta);
  int secondi = 10;
  int prove = 300;
  if (!Measure::readOptions(argc, argv, {{"--seconds", &secondi}, {"--tries", &prove}},
                            "pclink_flood [--seconds N] [--tries N]"))
    return 2;
  CockpitOnBoardsim sim;
  std::string errore;
  if (!sim.avvia("cable in\n", errore)) {
    std::fprintf(stderr, "pclink_flood: %s\n", errore.c_str());
    return 1;
  }
  ServerWifi* server = sim.cockpit().getServerWifi();
  const quint16 porta = server != nullptr ? server->porta() : 0;
  const int fd = openCablePcEnd(RootFolder::resolve("/boardsim/cable"), true);
  if (porta == 0 || fd < 0) {
    std::fputs("pclink_flood: no server or no cable\n", stderr);
    return 1;
  }
  // A first GPS fix sets the offset the floods must not move.
  for (const double inizio = adesso(); gpsClockOffsetMs == 0 && adesso() - inizio < 30;)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);

  std::printf(
      "the whole dashboard on boardsim: floods of %d s over the USB cable at %d bytes a second and over the "
      "data-exchange server on loopback\n",
      secondi, kByteCavoSecondo);
  std::printf("%-48s %-9s %-9s %-8s %-10s %-6s %s\n", "flood", "stall ms", "answer s", "mem MB", "log KB",
              "gps s", "answered/sent");
  stampa("cable: $ResetSessioni, then SettaggiInviati", misura(app, [&](Cifre& c) {
           cavo(c, fd, {{"$ResetSessioni\r", "$NumeroAzzerato"}, {"SettaggiInviati\r", "SettaggiRicevuti"}},
                secondi);
         }));
  stampa("WiFi: SettaggiInviati",
         misura(app, [&](Cifre& c) { tcp(c, porta, "", "SettaggiInviati\n", "SettaggiRicevuti", secondi); }));
  stampa("WiFi: CancellaFile,999", misura(app, [&](Cifre& c) {
           tcp(c, porta, "ListaFile\n", "CancellaFile,999\n", "FileCancellato", secondi);
         }));
  // The session being recorded: its file held open as the logger holds it.
  const std::string nome = PATH_DATI_DIR + "Mugello_12052019_101500_9.dat";
  QDir().mkpath(QString::fromStdString(PATH_DATI_DIR.str()));
  FileSessione registrazione;
  registrazione.apri(nome);
  stampa("WiFi: CancellaFile,0 on the session recorded", misura(app, [&](Cifre& c) {
           tcp(c, porta, "ListaFile\n", "CancellaFile,0\n", "FileCancellato", secondi);
         }));
  registrazione.chiudi();
  long persi = 0;
  misura(app, [&](Cifre&) { persi = resettati(porta, prove); });
  std::printf("clients reset right after one that sent \"ListaFile\" and closed: %ld of %d\n", persi, prove);
  ::close(fd);
  return 0;
}
