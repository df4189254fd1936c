// How much of a session survives a SIGKILL of the process while it records.
// A child process plays the acquisition at 100 Hz in real time (a packet
// every 100 ms stamped like the board's, a CAN record every millisecond, a
// GPS fix every 100 ms) through the controller's six-packet queue into the
// logger in its own thread; the parent kills it at a random moment and reads
// what the file holds. The loss is the time from the newest millisecond in
// the file to the moment of the kill.
//   logger_kill [--runs N]   (default 20)
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "acquisition/DataLogger.h"
#include "bench/support/LoggerFeed.h"
#include "core/Paths.h"

namespace {

std::int64_t adessoMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// The child: records until it is killed.
[[noreturn]] void registra(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  LoggerFeed feed(40, "Kill");
  feed.start();
  app.exec();
  std::_Exit(0);
}

struct Esito {
  std::int64_t perdutoMs = 0;
  bool integro = true;
  std::size_t righe = 0;
};

// The file after the kill: every line whole, the newest stamp.
Esito leggi(const std::string& percorso, std::int64_t uccisoMs) {
  std::ifstream in(percorso, std::ios::binary);
  std::stringstream tutto;
  tutto << in.rdbuf();
  const std::string testo = tutto.str();
  Esito esito;
  esito.integro = !testo.empty() && testo.back() == '\n';
  std::uint32_t ultimo = 0;
  std::istringstream righe(testo);
  for (std::string riga; std::getline(righe, riga);) {
    ++esito.righe;
    int gruppo = 0;
    unsigned long centesimi = 0, decimo = 0;
    if (std::sscanf(riga.c_str(), "$VAL,%d,%lu.%lu,", &gruppo, &centesimi, &decimo) == 3)
      ultimo = static_cast<std::uint32_t>(centesimi * 10 + decimo);
  }
  esito.perdutoMs = static_cast<std::int32_t>(static_cast<std::uint32_t>(uccisoMs) - ultimo);
  return esito;
}

}  // namespace

int main(int argc, char* argv[]) {
  int prove = 20;
  if (argc == 3 && std::strcmp(argv[1], "--runs") == 0) prove = std::atoi(argv[2]);
  const std::string cartella = PATH_DATI_DIR.str();
  QDir().mkpath(QString::fromStdString(cartella));
  QDir().mkpath(QString::fromStdString(PATH_SETTINGS_DIR.str()));
  std::mt19937 caso(42);
  std::vector<std::int64_t> perdite;
  int rotti = 0;
  for (int i = 0; i < prove; ++i) {
    for (const QString& nome : QDir(QString::fromStdString(cartella)).entryList(QDir::Files))
      QFile::remove(QString::fromStdString(cartella) + nome);
    std::fflush(stdout);
    const pid_t figlio = ::fork();
    if (figlio == 0) registra(argc, argv);
    const int attesa = 2000 + static_cast<int>(caso() % 3000);
    std::this_thread::sleep_for(std::chrono::milliseconds(attesa));
    const std::int64_t ucciso = adessoMs();
    ::kill(figlio, SIGKILL);
    ::waitpid(figlio, nullptr, 0);
    const QStringList file = QDir(QString::fromStdString(cartella)).entryList(QDir::Files);
    if (file.size() != 1) {
      std::printf("run %d: %d files\n", i, static_cast<int>(file.size()));
      ++rotti;
      continue;
    }
    const Esito esito = leggi(cartella + file[0].toStdString(), ucciso);
    if (!esito.integro) ++rotti;
    perdite.push_back(esito.perdutoMs);
    std::printf("run %2d: killed after %d ms, %zu lines, last %lld ms lost%s\n", i, attesa, esito.righe,
                static_cast<long long>(esito.perdutoMs), esito.integro ? "" : ", last line cut");
  }
  if (perdite.empty()) return 1;
  std::sort(perdite.begin(), perdite.end());
  long long somma = 0;
  for (std::int64_t p : perdite) somma += p;
  std::printf("lost at a kill: min %lld ms, mean %lld ms, max %lld ms over %zu runs; %d files damaged\n",
              static_cast<long long>(perdite.front()), somma / static_cast<long long>(perdite.size()),
              static_cast<long long>(perdite.back()), perdite.size(), rotti);
  return perdite.back() <= 2000 && rotti == 0 ? 0 : 1;
}
