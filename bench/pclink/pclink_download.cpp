// A session download over the data-exchange server as the PC application
// sees it: a session of N MB (default 20) in part files of 5,000,000 bytes,
// asked for by a TCP client on loopback in a thread of its own that reads as
// fast as it can. Figures, per run and their worst: the throughput (MB/s,
// from the request to the end line), the GUI thread's longest stall while
// the session streams (the gap between two turns of its event loop, which a
// 1 ms timer measures; the race screen refreshes once per 100 ms packet),
// and how far the process's resident memory rose above what it held before
// the request (sampled on every turn).
//   pclink_download [--megabytes N] [--runs N]   (defaults 20 and 3)
#include <sys/socket.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include "acquisition/DataFileManager.h"
#include "bench/support/Measure.h"
#include "bench/support/PcEnd.h"
#include "core/Paths.h"
#include "net/PcLinkAccess.h"
#include "net/ServerWifi.h"

namespace {

constexpr std::size_t kParte = 5000000;

class Controller : public PcLinkAccess {
 public:
  CableThread* getCableThread() const override { return nullptr; }
  void creaElencoIndirizzi() override {}
  void inviaSettaggi() override {}
  void inviaCredenziali() override {}
  void inviaPrefisso() override {}
  void ricaricaCredenzialiMail() override {}
  void aggiornaTipoMotoI2C() override {}
  QString getVersioneSoftware() const override { return {}; }
  QString getVersioneFirmware() override { return {}; }
  std::vector<std::string> getRigheCircuiti() const override { return {}; }
  bool importaCircuiti(const std::vector<Track>&) override { return false; }
  bool montaChiavetta() override { return false; }
  bool smontaChiavetta() override { return false; }
  bool aggiornaSoftware() override { return false; }
  bool aggiornaFirmwareScheda() override { return false; }
  void gestisciSettaggiChiavetta() override {}
  QString fraseOnlineRaw() const override { return {}; }
  QString fraseOnlineTpms() const override { return {}; }
  QString fraseOnlineAnalogici() const override { return {}; }
  QString fraseOnlineDigitali() const override { return {}; }
  QString fraseOnlineMulti() const override { return {}; }
  QString fraseOnlineCan(int) const override { return {}; }
  QString fraseRssi() const override { return {}; }
};

// Sample lines of the size the logger writes, in parts as it splits them.
std::size_t scriviSessione(std::size_t byte) {
  QDir().mkpath(QString::fromStdString(PATH_DATI_DIR.str()));
  std::size_t scritti = 0;
  for (int parte = 0; scritti < byte; ++parte) {
    const std::string nome = "Mugello_12052019_101500_7" + (parte == 0 ? "" : "_" + std::to_string(parte)) + ".dat";
    std::ofstream file(PATH_DATI_DIR + nome, std::ios::binary | std::ios::trunc);
    std::size_t inParte = 0;
    for (long riga = 0; inParte < kParte && scritti < byte; ++riga) {
      char testo[128];
      const int n = std::snprintf(testo, sizeof testo, "$VAL,10,%ld.%ld,8712,41,1023,512,77,3,0,1,0,0,0,0,0\n",
                                  riga / 10, riga % 10);
      file.write(testo, n);
      inParte += static_cast<std::size_t>(n);
      scritti += static_cast<std::size_t>(n);
    }
  }
  return scritti;
}

long rssKb() {
  std::ifstream stato("/proc/self/status");
  for (std::string riga; std::getline(stato, riga);)
    if (riga.rfind("VmRSS:", 0) == 0) return std::stol(riga.substr(6));
  return 0;
}

// The PC's side: the list, then the download, read to its end line.
struct Esito {
  double secondi = 0;
  std::size_t byte = 0;
  bool completo = false;
};

Esito scarica(quint16 porta) {
  Esito esito;
  const int fd = connectLoopback(porta);
  if (fd < 0) return esito;
  const auto leggiFinoA = [fd](const std::string& fine, std::size_t& byte) {
    std::string coda;
    std::vector<char> blocco(1 << 16);
    for (;;) {
      const ssize_t n = ::recv(fd, blocco.data(), blocco.size(), 0);
      if (n <= 0) return false;
      byte += static_cast<std::size_t>(n);
      coda.append(blocco.data(), static_cast<std::size_t>(n));
      if (coda.size() > fine.size()) coda.erase(0, coda.size() - fine.size());
      if (coda == fine) return true;
    }
  };
  std::size_t lista = 0;
  const char richiestaLista[] = "ListaFile\n";
  ::send(fd, richiestaLista, sizeof richiestaLista - 1, 0);
  if (!leggiFinoA("FineLista\n", lista)) return esito;
  const char richiesta[] = "DownloadFile,0\n";
  const auto inizio = std::chrono::steady_clock::now();
  ::send(fd, richiesta, sizeof richiesta - 1, 0);
  esito.completo = leggiFinoA("FineDownloadFile\n", esito.byte);
  esito.secondi = std::chrono::duration<double>(std::chrono::steady_clock::now() - inizio).count();
  const char uscita[] = "!exit\n";
  ::send(fd, uscita, sizeof uscita - 1, 0);
  ::close(fd);
  return esito;
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  int megabyte = 20;
  int giri = 3;
  if (!Measure::readOptions(argc, argv, {{"--megabytes", &megabyte}, {"--runs", &giri}},
                            "pclink_download [--megabytes N] [--runs N]"))
    return 2;
  const std::size_t sessione = scriviSessione(static_cast<std::size_t>(megabyte) * 1000000);
  Controller controller;
  DataFileManager dati;
  ServerWifi server(controller);
  server.setDataFileManager(&dati);
  std::printf(
      "session download over the data-exchange server on loopback: %.1f MB in parts of 5,000,000 bytes, "
      "the client in its own thread\n",
      sessione / 1e6);
  std::printf("run  MB/s    longest GUI-thread stall ms  resident memory above the start MB\n");
  double peggioreMbs = 1e9, peggioreStallo = 0, peggioreMemoria = 0;
  for (int giro = 1; giro <= giri; ++giro) {
    std::atomic<bool> finito{false};
    Esito esito;
    const long prima = rssKb();
    long massimo = prima;
    double stallo = 0;
    auto ultimo = std::chrono::steady_clock::now();
    QTimer battito;
    battito.setTimerType(Qt::PreciseTimer);
    QObject::connect(&battito, &QTimer::timeout, [&] {
      const auto ora = std::chrono::steady_clock::now();
      stallo = std::max(stallo, std::chrono::duration<double, std::milli>(ora - ultimo).count());
      ultimo = ora;
      massimo = std::max(massimo, rssKb());
      if (finito) app.quit();
    });
    battito.start(1);
    std::thread client([&] {
      esito = scarica(server.porta());
      finito = true;
    });
    app.exec();
    client.join();
    battito.stop();
    if (!esito.completo || esito.byte < sessione) {
      std::printf("%-4d the download did not end (%zu bytes)\n", giro, esito.byte);
      return 1;
    }
    const double mbs = esito.byte / 1e6 / esito.secondi;
    const double memoria = (massimo - prima) / 1024.0;
    std::printf("%-4d %-7.1f %-28.1f %.1f\n", giro, mbs, stallo, memoria);
    peggioreMbs = std::min(peggioreMbs, mbs);
    peggioreStallo = std::max(peggioreStallo, stallo);
    peggioreMemoria = std::max(peggioreMemoria, memoria);
  }
  std::printf("worst: %.1f MB/s, %.1f ms stall, %.1f MB above the start\n", peggioreMbs, peggioreStallo,
              peggioreMemoria);
  return 0;
}
