// What a SIGKILL while recording leaves of a data logger's session in its
// internal file and on the USB key (memory type 1: both). A child process
// plays the acquisition at 100 Hz in real time (LoggerFeed: a packet every
// 100 ms, a CAN record every millisecond, a GPS fix every 100 ms) into the
// logger in its own thread, the key mounted; the parent kills it at a
// random moment and reads both files. The loss is the time from the newest
// millisecond in a file to the kill, and those milliseconds as bytes at the
// file's own rate; the two files must hold the same bytes, every line whole.
//   vandrel_kill [--runs N]   (default 20)
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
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

#include "bench/support/LoggerFeed.h"
#include "core/AcquisitionSettings.h"
#include "core/Paths.h"
#include "platform/Mount.h"
#include "platform/RootFolder.h"
#include "sim/SimulatedUsbKey.h"

namespace {

constexpr unsigned kInternoEChiavetta = 1;

std::int64_t adessoMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// The child: records until it is killed.
[[noreturn]] void registra(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  acquisitionSettings.setTipoMemoria(kInternoEChiavetta);
  LoggerFeed feed(40, "Kill");
  feed.start();
  app.exec();
  std::_Exit(0);
}

struct Esito {
  std::string testo;
  std::int64_t perdutoMs = 0;
  std::int64_t perdutoByte = 0;
  bool integro = true;
};

// A file after the kill: every line whole, the newest stamp, the bytes of
// the milliseconds after it at the rate of the file's own samples.
Esito leggi(const std::string& percorso, std::int64_t uccisoMs) {
  std::ifstream in(percorso, std::ios::binary);
  std::stringstream tutto;
  tutto << in.rdbuf();
  Esito esito;
  esito.testo = tutto.str();
  esito.integro = !esito.testo.empty() && esito.testo.back() == '\n';
  std::uint32_t primo = 0;
  std::uint32_t ultimo = 0;
  std::size_t byteCampioni = 0;
  std::istringstream righe(esito.testo);
  for (std::string riga; std::getline(righe, riga);) {
    int gruppo = 0;
    unsigned long centesimi = 0, decimo = 0;
    if (std::sscanf(riga.c_str(), "$VAL,%d,%lu.%lu,", &gruppo, &centesimi, &decimo) == 3) {
      ultimo = static_cast<std::uint32_t>(centesimi * 10 + decimo);
      if (primo == 0) primo = ultimo;
      byteCampioni += riga.size() + 1;
    }
  }
  esito.perdutoMs = static_cast<std::int32_t>(static_cast<std::uint32_t>(uccisoMs) - ultimo);
  const double byteAlMs = ultimo > primo ? double(byteCampioni) / double(ultimo - primo) : 0.0;
  esito.perdutoByte =
      static_cast<std::int64_t>(byteAlMs * double(std::max<std::int64_t>(esito.perdutoMs, 0)));
  return esito;
}

void svuota(const std::string& cartella) {
  for (const QString& nome : QDir(QString::fromStdString(cartella)).entryList({"*.dat"}, QDir::Files))
    QFile::remove(QString::fromStdString(cartella) + "/" + nome);
}

void stampa(const char* cosa, const std::vector<std::int64_t>& valori, const char* unita) {
  if (valori.empty()) return;
  std::vector<std::int64_t> v = valori;
  std::sort(v.begin(), v.end());
  long long somma = 0;
  for (std::int64_t x : v) somma += x;
  std::printf("%s: min %lld %s, mean %lld %s, max %lld %s\n", cosa, static_cast<long long>(v.front()), unita,
              somma / static_cast<long long>(v.size()), unita, static_cast<long long>(v.back()), unita);
}

}  // namespace

int main(int argc, char* argv[]) {
  int prove = 20;
  if (argc == 3 && std::strcmp(argv[1], "--runs") == 0) prove = std::atoi(argv[2]);
  const std::string cartella = PATH_DATI_DIR.str();
  QDir().mkpath(QString::fromStdString(cartella));
  QDir().mkpath(QString::fromStdString(PATH_SETTINGS_DIR.str()));
  SimulatedUsbKey chiavetta(RootFolder::prefix());
  chiavetta.inserisci();
  // The mount point as the board leaves it unmounted: its marker visible.
  QDir().mkpath(QString::fromStdString(PATH_USB_MOUNT.str()));
  std::ofstream(PATH_USB_MOUNT_MARKER.str());
  std::mt19937 caso(42);
  std::vector<std::int64_t> msInterno, msChiavetta, byteInterno, byteChiavetta;
  int rotti = 0;
  int diversi = 0;
  for (int i = 0; i < prove; ++i) {
    svuota(cartella);
    svuota(chiavetta.percorso());
    std::fflush(stdout);
    const pid_t figlio = ::fork();
    if (figlio == 0) registra(argc, argv);
    const int attesa = 2000 + static_cast<int>(caso() % 3000);
    std::this_thread::sleep_for(std::chrono::milliseconds(attesa));
    const std::int64_t ucciso = adessoMs();
    ::kill(figlio, SIGKILL);
    ::waitpid(figlio, nullptr, 0);
    // The child's mount outlives it, as a board's does until it boots.
    Mount::unmountAllSimulated();
    const QStringList interni = QDir(QString::fromStdString(cartella)).entryList({"*.dat"}, QDir::Files);
    const QStringList suChiavetta =
        QDir(QString::fromStdString(chiavetta.percorso())).entryList({"*.dat"}, QDir::Files);
    if (interni.size() != 1 || suChiavetta.size() != 1) {
      std::printf("run %d: %d internal files, %d on the key\n", i, int(interni.size()),
                  int(suChiavetta.size()));
      ++rotti;
      continue;
    }
    const Esito interno = leggi(cartella + interni[0].toStdString(), ucciso);
    const Esito copia = leggi(chiavetta.percorso() + "/" + suChiavetta[0].toStdString(), ucciso);
    if (!interno.integro || !copia.integro) ++rotti;
    if (interno.testo != copia.testo) ++diversi;
    msInterno.push_back(interno.perdutoMs);
    msChiavetta.push_back(copia.perdutoMs);
    byteInterno.push_back(interno.perdutoByte);
    byteChiavetta.push_back(copia.perdutoByte);
    std::printf(
        "run %2d: killed after %d ms: internal %zu bytes, %lld ms (%lld bytes) lost; key %zu bytes, %lld ms "
        "(%lld bytes) lost%s%s\n",
        i, attesa, interno.testo.size(), static_cast<long long>(interno.perdutoMs),
        static_cast<long long>(interno.perdutoByte), copia.testo.size(),
        static_cast<long long>(copia.perdutoMs), static_cast<long long>(copia.perdutoByte),
        interno.integro && copia.integro ? "" : ", a line cut",
        interno.testo == copia.testo ? "" : ", the files differ");
  }
  if (msInterno.empty()) return 1;
  std::printf("over %zu runs; %d with a file damaged, %d with the key's file unlike the internal one\n",
              msInterno.size(), rotti, diversi);
  stampa("internal file, lost", msInterno, "ms");
  stampa("internal file, lost", byteInterno, "bytes");
  stampa("key file, lost", msChiavetta, "ms");
  stampa("key file, lost", byteChiavetta, "bytes");
  return rotti == 0 && diversi == 0 ? 0 : 1;
}
