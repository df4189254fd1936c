#include "controller/StartupThread.h"

#include <QDebug>
#include <QFileInfo>
#include <QNetworkInterface>
#include <cctype>
#include <exception>
#include <memory>
#include <stdexcept>

#include "acquisition/DataFileManager.h"
#include "core/Paths.h"
#include "gps/TrackManager.h"
#include "peripherals/video/FileVideoManager.h"
#include "platform/ShellCommand.h"

namespace {

constexpr std::size_t kCircuitiAttesi = 20;

bool haContenuto(const BoardPath& path) {
  const QFileInfo file(path.qstr());
  return file.isFile() && file.isReadable() && file.size() > 0;
}

// Throws when the backup is missing or cannot be parsed.
std::unique_ptr<TrackManager> daBackup() {
  if (!haContenuto(PATH_SD_BACKUP_CIRCUITI)) throw std::runtime_error("no backup");
  return std::make_unique<TrackManager>(PATH_SD_BACKUP_CIRCUITI.str());
}

// The circuit parser never fails as a whole: a record that does not convert
// becomes a circuit named "Error" or "Error%02u". A library without any
// circuit, or with one of those, is a file that could not be read.
bool letta(const TrackManager& libreria) {
  if (libreria.getTrackCount() == 0) return false;
  for (const Track& track : libreria.getTracks()) {
    const std::string& nome = track.getName();
    if (nome == "Error" || (nome.size() == 7 && nome.rfind("Error", 0) == 0 &&
                            std::isdigit(static_cast<unsigned char>(nome[5])) &&
                            std::isdigit(static_cast<unsigned char>(nome[6]))))
      return false;
  }
  return true;
}

void segnalaIncompleti(const TrackManager& libreria) {
  if (libreria.getTrackCount() < kCircuitiAttesi) qDebug("StartupThread: Circuiti incompleti");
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
    // A file that parses is the rider's library, whatever its count: the
    // backup replaces only what cannot be read.
    qDebug("StartupThread: Circuiti caricati");
    if (libreria->getTrackCount() != kCircuitiAttesi) segnalaIncompleti(*libreria);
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
  for (const QNetworkInterface& interfaccia : QNetworkInterface::allInterfaces())
    if (interfaccia.name().startsWith(QLatin1String("wlan"))) return;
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

  controllaWlan();
  emit caricamentoTerminato();

  while (!aperta && !attesa_.interrotta()) {
    if (!attesa_.attendi(serialeMs_)) break;
    qDebug("startupThread: Provo ad aprire la seriale secondaria");
    aperta = tentaSeriale2();
  }
}
