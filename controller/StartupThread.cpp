#include "controller/StartupThread.h"

#include <QDebug>
#include <QFileInfo>
#include <cstdio>
#include <exception>
#include <memory>
#include <stdexcept>

#include "acquisition/DataFileManager.h"
#include "core/Edition.h"
#include "core/Paths.h"
#include "gps/TrackManager.h"
#include "peripherals/video/FileVideoManager.h"
#include "platform/AtomicFile.h"
#include "platform/NetworkInterfaces.h"
#include "platform/ShellCommand.h"

namespace {

constexpr const char* kSuffissoDanneggiato = ".danneggiato";
constexpr int kCopieDanneggiate = 100;

bool haContenuto(const BoardPath& path) {
  const QFileInfo file(path.qstr());
  return file.isFile() && file.isReadable() && file.size() > 0;
}

// Throws when the backup is missing or cannot be parsed.
std::unique_ptr<TrackManager> daBackup() {
  if (!haContenuto(PATH_SD_BACKUP_CIRCUITI)) throw std::runtime_error("no backup");
  return std::make_unique<TrackManager>(PATH_SD_BACKUP_CIRCUITI.str());
}

// The circuit parser never fails as a whole: it skips the records that do
// not convert. A library without any circuit is a file that gave nothing.
bool letta(const TrackManager& libreria) { return libreria.getTrackCount() != 0; }

// A circuits file with records that could not be read is kept beside it
// before anything replaces it, for the rider's laps to be recovered by
// hand: moved when nothing of it loaded, copied when the rest did (the file
// stays the library's until the next save).
void conservaDanneggiato(bool nienteLetto) {
  const std::string file = PATH_CIRCUITI.str();
  std::string copia = file + kSuffissoDanneggiato;
  for (int n = 1; n < kCopieDanneggiate && QFileInfo::exists(QString::fromStdString(copia)); ++n)
    copia = file + kSuffissoDanneggiato + "." + std::to_string(n);
  int errore = 0;
  const bool conservato =
      nienteLetto ? std::rename(file.c_str(), copia.c_str()) == 0 : copyFileAtomically(file, copia, errore);
  if (conservato)
    qDebug("StartupThread: circuiti non leggibili conservati in %s", copia.c_str());
  else
    qDebug("StartupThread ERRORE: circuiti non leggibili non conservati in %s", copia.c_str());
}

void segnalaIncompleti(const TrackManager& libreria) {
  if (libreria.getTrackCount() < kCircuitiInUso) qDebug("StartupThread: Circuiti incompleti");
}

}  // namespace

StartupThread::StartupThread(TrackManager** libreria, DataFileManager** fileManager, FileVideoManager** video)
    : libreria_(libreria), fileManager_(fileManager), video_(video) {}

StartupThread::~StartupThread() {
  attesa_.interrompi();
  wait();
}

void StartupThread::setAttese(unsigned long serialeMs, unsigned long hubMs) {
  serialeMs_ = serialeMs;
  hubMs_ = hubMs;
}

bool StartupThread::apriSeriale(const QString& percorso) {
  seriale_ = std::make_unique<SerialLine>(percorso.toLatin1().toStdString());
  return seriale_->open();
}

void StartupThread::chiudiSeriale() {
  if (seriale_) seriale_->close();
}

bool StartupThread::isSeriale2Aperta() const {
  QReadLocker lock(&lock_);
  return seriale2Aperta_;
}

TrackManager* StartupThread::caricaCircuiti() {
  std::unique_ptr<TrackManager> libreria;
  bool nelCatch = false;
  if (haContenuto(PATH_CIRCUITI)) {
    try {
      libreria = std::make_unique<TrackManager>(PATH_CIRCUITI.str());
    } catch (const std::exception&) {
      nelCatch = true;
    }
  }
  if (libreria && (libreria->lettura().skipped > 0 || libreria->lettura().tooLarge))
    conservaDanneggiato(!letta(*libreria));
  if (nelCatch) {
    qDebug("StartupThread ERRORE: Circuiti non caricati nel catch");
    try {
      libreria = daBackup();
      qDebug("StartupThread: Circuiti caricati da backup nel catch");
    } catch (const std::exception&) {
      qDebug("StartupThread: no file di backup Creo trackmanager vuoto...");
      libreria = std::make_unique<TrackManager>();
    }
    segnalaIncompleti(*libreria);
    return libreria.release();
  }
  if (libreria && letta(*libreria)) {
    // A file that gives circuits is the rider's library, whatever its
    // count: the backup replaces only what gave nothing.
    qDebug("StartupThread: Circuiti caricati");
    if (libreria->getTrackCount() != kCircuitiInUso) segnalaIncompleti(*libreria);
    return libreria.release();
  }
  qDebug("StartupThread ERRORE: Circuiti non caricati <20");
  try {
    libreria = daBackup();
    qDebug("StartupThread: Circuiti caricati da backup");
  } catch (const std::exception&) {
    qDebug("StartupThread: No file su sd Creo trackmanager vuoto...1");
    libreria = std::make_unique<TrackManager>();
  }
  segnalaIncompleti(*libreria);
  return libreria.release();
}

bool StartupThread::tentaSeriale2() {
  if (!apriSeriale(PATH_SERIAL2.qstr())) return false;
  {
    QWriteLocker lock(&lock_);
    seriale2Aperta_ = true;
  }
  attesa_.attendi(serialeMs_);
  qDebug("startupThread: Provo ad aprire la seriale secondaria");
  emit seriale2Aperta(seriale_->descriptor());
  return true;
}

void StartupThread::controllaWlan() {
  // In simulation the interfaces of the simulated WiFi world, not this machine's.
  for (const NetworkInterfaces::Interface& interfaccia : NetworkInterfaces::list())
    if (interfaccia.name.rfind("wlan", 0) == 0) return;
  qDebug(
      "StartUpThread:---------------------------------------------------------------- WLAN ASSENTE  "
      "1----------------------------------------------------------------");
  ShellCommand::run("sh -c \"echo 0 > /sys/bus/usb/devices/usb1/authorized\"");
  attesa_.attendi(hubMs_);
  ShellCommand::run("sh -c \"echo 1 > /sys/bus/usb/devices/usb1/authorized\"");
  attesa_.attendi(hubMs_);
  qDebug("StartUpThread: fine reset Hub 1");
}

void StartupThread::run() {
  *libreria_ = caricaCircuiti();
  emit circuitiCaricati();

  bool aperta = tentaSeriale2();

  try {
    (*fileManager_)->carica();
    if (video_ != nullptr && *video_ != nullptr) (*video_)->load();
  } catch (const std::exception&) {
    qDebug("StartupThread ERRORE : caricamento file manager");
  }
  qDebug("StartupThread: Fine caricamento trackmanager");
  emit fileManagerCaricati();

  // The data logger has no WLAN adapter to bring back with a hub reset.
  if constexpr (!Edition::dataLogger) controllaWlan();
  emit caricamentoTerminato();

  while (!aperta && !attesa_.interrotta()) {
    if (!attesa_.attendi(serialeMs_)) break;
    qDebug("startupThread: Provo ad aprire la seriale secondaria");
    aperta = tentaSeriale2();
  }
}
