/*
 * Runs the shutdown and stand-by sequences: the recording is closed first, then counters,
 * conversion settings and circuits are written, and only then are the SD card and the power dealt
 * with. Shutdown has two halves, the second called through dopoVideo once the video has ended.
 * Stand-by and resume are a pair guarded by the link's suspended state, so a repeated request does
 * nothing. The flags erroreLogger_ and sdRilasciata_ are shared by both sequences and decide
 * whether shutdown still touches the card. Other parts of the controller are reached only through
 * the functions in Azioni.
 */
#include "controller/PowerControl.h"

#include <sys/stat.h>
#include <unistd.h>
#include <QDebug>
#include <QMetaObject>
#include <QSemaphore>
#include <cerrno>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <utility>

#include "acquisition/DataLogger.h"
#include "acquisition/I2C.h"
#include "controller/OpenCloseJournal.h"
#include "core/AcquisitionSettings.h"
#include "core/Contatori.h"
#include "core/Edition.h"
#include "core/Paths.h"
#include "gps/TrackManager.h"
#include "platform/Mount.h"
#include "platform/ProcessEnd.h"
#include "platform/RootFolder.h"
#include "platform/ShellCommand.h"
#include "ui/PageId.h"
#include "vehicle/ConversionSettings.h"

namespace {

// The data logger's memory type that copies the sessions at shutdown.
constexpr unsigned kCopiaAlloSpegnimento = 3;

void sincronizza(const char* messaggio = nullptr) {
  ::sync();
  if (messaggio != nullptr) qDebug("%s", messaggio);
}

}  // namespace

// The Azioni members without a default (mostraPagina, avvioInCorso, fermaRegistrazione,
// spiaMemoria, ripresa, verificaCanDopo) must be filled in: calling an empty std::function throws.
// The pointers are not owned.
PowerControl::PowerControl(Contatori* contatori, TrackManager* const* libreria, I2C* link, DataLogger* logger,
                           const OpenCloseJournal& journal, Azioni azioni)
    : contatori_(contatori),
      libreria_(libreria),
      link_(link),
      logger_(logger),
      journal_(journal),
      azioni_(std::move(azioni)) {}

// Blocks the calling thread for up to kAttesaChiusuraMs. The logger has to live in another thread
// with a running event loop; otherwise the queued request cannot run during the wait, which then
// simply expires.
void PowerControl::chiudiRegistrazione() {
  azioni_.fermaRegistrazione();
  if (logger_ == nullptr) return;
  // A semaphore, not a nested event loop: nothing else runs meanwhile.
  auto chiuso = std::make_shared<QSemaphore>();
  // Connected before the request is posted, so a quick confirmation is not missed. The direct
  // connection runs the lambda in the emitting thread, which can release the semaphore while this
  // one is blocked. The lambda shares ownership of the semaphore, so a confirmation arriving after
  // the timeout still finds it alive.
  const QMetaObject::Connection conferma = QObject::connect(
      logger_, &DataLogger::confermaRegistrazione, logger_,
      [chiuso](bool conferma) {
        // Only a false announces the closed file; a true leaves the wait running.
        if (!conferma) chiuso->release();
      },
      Qt::DirectConnection);
  QMetaObject::invokeMethod(logger_, "chiudiDatalogger", Qt::QueuedConnection);
  if (chiuso->tryAcquire(1, kAttesaChiusuraMs))
    qDebug("Logger: file di sessione chiuso");
  else
    qDebug("Logger: chiusura del file di sessione non confermata dopo %d ms", kAttesaChiusuraMs);
  // Each closing makes its own connection, and without this they would pile up with every
  // stand-by.
  QObject::disconnect(conferma);
}

TrackManager* PowerControl::libreriaCaricata() const {
  // The start-up thread sets the library while start-up runs: the pointer is
  // read only once start-up is over.
  return azioni_.avvioInCorso() ? nullptr : *libreria_;
}

// True also covers having nothing to copy, either no library or another number of circuits, so
// only a failed save counts as an error. The result of mkdir is ignored because the folder usually
// exists already.
bool PowerControl::salvaBackup(const char* messaggioErrore) {
  ::mkdir(PATH_SD_BACKUP.str().c_str(), 0775);
  TrackManager* libreria = libreriaCaricata();
  if (libreria == nullptr || libreria->getTrackCount() != kCircuitiInUso) return true;
  try {
    libreria->saveToFile(PATH_SD_BACKUP_CIRCUITI.str());
    ::sync();
  } catch (const std::runtime_error&) {
    qDebug("%s", messaggioErrore);
    return false;
  }
  return true;
}

void PowerControl::shutdown() {
  if (spegnimento_) return;
  // Set before any step that may let events through, so a second request returns at once.
  spegnimento_ = true;
  azioni_.spegnimentoIniziato();
  azioni_.chiudiProcessoVideo();
  azioni_.annullaDtcMotec();
  azioni_.azzeraCalibrazioneAprilia();
  qDebug("Spengo il sistema");
  azioni_.mostraPagina(PageId::kNeroPage);
  qDebug("schermata nera");
  chiudiRegistrazione();
  if (Edition::dataLogger && acquisitionSettings.getTipoMemoria() == kCopiaAlloSpegnimento)
    azioni_.copiaSessioniSuChiavetta();
  contatori_->salva();
  conversionSettings.salva();
  qDebug("salvati contatori");
  TrackManager* libreria = libreriaCaricata();
  if (libreria != nullptr) {
    try {
      libreria->saveToFile(PATH_CIRCUITI.str());
    } catch (const std::runtime_error&) {
      // The old file stays; the power-off must still come.
      qDebug("Errore salvataggio circuiti");
    }
  }
  qDebug("salvato track manager");
  sincronizza("sync");
  sincronizza("sync");
  // A failed backup is only logged here, since the power-off follows anyway.
  if (!erroreLogger_ && !sdRilasciata_) salvaBackup("Errore creazione backup");
  qDebug("stoppata registrazione");
  // The recorder ends its file on the SD card: the card stays until it has.
  azioni_.dopoVideo([this] { completaShutdown(); });
}

void PowerControl::completaShutdown() {
  // Marked before the last sync, so that the mark is on disk when the power goes.
  journal_.segnaChiusuraCorretta();
  azioni_.spegniCamera();
  qDebug("Scrivo chiusura");
  sincronizza("sync2");
  if (!erroreLogger_ && !sdRilasciata_) {
    // A failed unmount is logged and does not hold up the power-off.
    const int esito = Mount::unmount(PATH_SD_MOUNT.boardText());
    qDebug("Smontata chiavetta");
    if (esito != 0) qDebug(" ATTENZIONE:non sono riuscito a smontare la chiavetta nello shutdown");
  }
  qDebug("Smetto di trasmettere I2C");
  link_->setDisabilitato(true);
  qDebug("spengo sistema");
  ShellCommand::run("poweroff");
  qDebug("eseguito poweroff");
  // On the board nothing may run after the power-off; in simulation it has
  // ended the event loop and main ends the process the same way.
  if (!RootFolder::isSimulation()) endProcess(0);
}

void PowerControl::sospendi(bool sospendi) {
  qDebug("Cockpit:slot sospendi");
  if (sospendi)
    entraInStandby();
  else
    esciDaStandby();
}

void PowerControl::entraInStandby() {
  if (link_->isSospeso()) return;
  zx10r_ = false;
  standby_ = true;
  // Bluetooth and the camera are left alone while start-up is still running.
  if (!azioni_.avvioInCorso()) azioni_.sospendiBluetooth(true);
  azioni_.chiudiProcessoVideo();
  link_->setSospeso(true);
  azioni_.mostraPagina(PageId::kNeroPage);
  azioni_.azzeraCalibrazioneAprilia();
  qDebug("Cockpit:nero");
  chiudiRegistrazione();
  qDebug("Cockpit:stoppata registrazione");
  sincronizza();
  sincronizza();
  contatori_->salva();
  conversionSettings.salva();
  qDebug("Cockpit:salvati contatori");
  sincronizza();
  TrackManager* libreria = libreriaCaricata();
  if (libreria != nullptr) {
    try {
      libreria->saveToFile(PATH_CIRCUITI.str());
    } catch (const std::runtime_error&) {
      qDebug("Cockpit:Errore salvataggio circuiti");
    }
    qDebug("Cockpit:salvato track manager");
    sincronizza();
  }
  if (!erroreLogger_ && !salvaBackup("Cockpit:Errore creazione backup")) {
    sincronizza();
    azioni_.spiaMemoria(true);
    // Nothing in this class clears this flag again, so after one failed backup the later stand-bys
    // and the shutdown skip the card.
    erroreLogger_ = true;
  }
  sdRilasciata_ = true;
  qDebug("Cockpit:Smontata chiavetta");
  sincronizza();
  if (!azioni_.avvioInCorso()) azioni_.spegniCamera();
}

void PowerControl::esciDaStandby() {
  if (!link_->isSospeso()) return;
  qDebug(
      "Cockpit: esco dalla sospensione n:%d "
      "-----------------------------------------------------------------------------------------------",
      riprese_);
  standby_ = false;
  // Raised after the log line, so the first resume is logged as number 0.
  ++riprese_;
  if (!azioni_.avvioInCorso()) azioni_.sospendiBluetooth(false);
  // The link is released before the settings are resent over it further down.
  link_->setSospeso(false);
  if (!azioni_.avvioInCorso()) azioni_.riprendiCamera();
  azioni_.avviaProcessoVideo();
  qDebug("Cockpit:race");
  sincronizza();
  azioni_.mostraPagina(PageId::kRaceWidgetQuor);
  qDebug("Cockpit:Schermata Race");
  sincronizza();
  link_->reinviaSettaggi();
  qDebug("Cockpit:inviati settaggi");
  sincronizza();
  sdRilasciata_ = false;
  qDebug("Messaggio relativo al montaggio dopo sospensione:  %s\n", std::strerror(errno));
  sincronizza();
  azioni_.ripresa();
  // False during stand-by and true from here until setFlagZx10r or the next stand-by changes it.
  zx10r_ = true;
  azioni_.verificaCanDopo(kVerificaCanDopoRipresaMs);
}
