#include "acquisition/DataLogger.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDebug>
#include <QMetaType>
#include <QMutexLocker>
#include <QTimer>
#include <cerrno>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <stdexcept>

#include "acquisition/NomeFileDati.h"
#include "acquisition/RigheFileDati.h"
#include "core/ContatoriSettings.h"
#include "core/Paths.h"

namespace {

constexpr BoardPath kDropCaches{"/proc/sys/vm/drop_caches"};

const char* const kSettaggiEsportati[] = {"conversionSettings.cfg", "acquisitionSettings.cfg",
                                          "opzioniSettings.cfg", "canSettings.cfg"};

}  // namespace

DataLogger::DataLogger() : impostazioni_(ImpostazioniRegistrazione::correnti()) {
  // The types of the queued calls, registered by the names the slots use.
  qRegisterMetaType<SensorDataPacket>("SensorDataPacket");
  qRegisterMetaType<GPS_RMC>("GPS_RMC");
  qRegisterMetaType<Time>("Time");
  qRegisterMetaType<std::string>("std::string");
  qRegisterMetaType<std::vector<int>>("std::vector<int>");
  qRegisterMetaType<std::vector<DatiTempoT*>*>("std::vector<DatiTempoT*>*");
  valori_.setImpostazioni(*impostazioni_);
  valori_.azzera();
  timerSync_ = new QTimer(this);
  timerSync_->setInterval(PERIODO_SYNC_MS);
  connect(timerSync_, &QTimer::timeout, this, &DataLogger::faiSync);
  timerSync_->start();
}

DataLogger::~DataLogger() { chiudi(); }

std::string DataLogger::fileAperto() const { return fd_ >= 0 ? percorsoAperto_ : std::string(); }

void DataLogger::inizializzaDatalogger() {
  qDebug("DataLogger: inizializza datalogger vuoto");
  battito_ = 0;
  numeroParte_ = 0;
  video_ = false;
  impostazioni_ = ImpostazioniRegistrazione::correnti();
  valori_.setImpostazioni(*impostazioni_);
  valori_.azzera();
  pacchettiCan_.clear();
}

void DataLogger::setTrack(std::string name) {
  chiudi();
  dataSessione_ = Date();
  const Time apertura = Time::now();
  try {
    const int sessione = contatoriSettings.getNumeroSessione();
    nomeBase_ = PATH_DATI_DIR + nomeSessione(nomeSicuro(name), dataSessione_, apertura, sessione);
    qDebug("DataLogger: Apro file datalogger");
    // The file is made with its header, by startSession: a store that
    // cannot take the header gets no file, and uses up no session number.
    inAttesa_ = nomeBase_ + ".dat";
    erroreSegnalato_ = false;
  } catch (const std::runtime_error&) {
    segnalaErrore();
  }
}

void DataLogger::setTrack(QString nome) { setTrack(nome.toStdString()); }

void DataLogger::spezzaFile() {
  QMutexLocker lock(&mutexScrittura_);
  ++numeroParte_;
  chiudi();
  if (nomeBase_.empty()) {
    qDebug("DataLogger: nessuna sessione da continuare");
    return;
  }
  qDebug("DataLogger:  Creo nuovo file progressivo");
  try {
    apri(nomeBase_ + "_" + std::to_string(numeroParte_) + ".dat", "ERROR: errore apertura file progressivo");
  } catch (const std::runtime_error&) {
    segnalaErrore();
  }
}

bool DataLogger::apri(const std::string& percorso, const char* messaggio) {
  erroreSegnalato_ = false;
  fd_ = ::open(percorso.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  struct stat info {};
  if (fd_ < 0 || ::fstat(fd_, &info) != 0) {
    qDebug("%s", messaggio);
    chiudi();
    segnalaErrore();
    return false;
  }
  percorsoAperto_ = percorso;
  lunghezza_ = info.st_size;
  return true;
}

void DataLogger::chiudi() {
  inAttesa_.clear();
  if (fd_ >= 0 && ::close(fd_) != 0) segnalaErrore();
  fd_ = -1;
  percorsoAperto_.clear();
}

void DataLogger::segnalaErrore() {
  if (erroreSegnalato_) return;
  erroreSegnalato_ = true;
  emit erroreScrittura();
}

bool DataLogger::scriviIntero(const std::string& testo) {
  if (fd_ < 0) return false;
  std::size_t scritti = 0;
  while (scritti < testo.size()) {
    const ssize_t n = ::write(fd_, testo.data() + scritti, testo.size() - scritti);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      qDebug("ERROR: errore scrittura file dati %s", percorsoAperto_.c_str());
      // A full store takes lines whole or not at all: what went in of this
      // one is taken back, and nothing more is written until the next open.
      if (scritti > 0 && ::ftruncate(fd_, lunghezza_) != 0)
        qDebug("ERROR: riga incompleta non tolta da %s", percorsoAperto_.c_str());
      segnalaErrore();
      chiudi();
      return false;
    }
    scritti += static_cast<std::size_t>(n);
  }
  lunghezza_ += static_cast<off_t>(testo.size());
  return true;
}

void DataLogger::scrivi(const std::string& testo) {
  QMutexLocker lock(&mutexScrittura_);
  scriviIntero(testo);
}

void DataLogger::startSession() {
  // What this file's header describes is what its lines carry until the next session.
  impostazioni_ = ImpostazioniRegistrazione::correnti();
  valori_.setImpostazioni(*impostazioni_);
  std::string blocco = righeIntestazione(dataSessione_, impostazioni_->fuso(), impostazioni_->prefisso()) +
                       impostazioni_->settaggiCanali() + "\n" + impostazioni_->settaggiBase() + "\n";
  for (const ImpostazioniRegistrazione::Gruppo& gruppo : impostazioni_->gruppi())
    blocco += rigaCanali(gruppo.numero, gruppo.ids) + "\n";
  QMutexLocker lock(&mutexScrittura_);
  if (!inAttesa_.empty()) {
    const std::string percorso = inAttesa_;
    inAttesa_.clear();
    const bool esisteva = ::access(percorso.c_str(), F_OK) == 0;
    if (apri(percorso, "ERROR: errore apertura file test")) {
      if (scriviIntero(blocco)) {
        // The number goes to this file only now that it is kept.
        contatoriSettings.nextNumeroSessione();
      } else {
        qDebug("ERROR: erore scrittura impostazioni sessione");
        if (!esisteva) ::unlink(percorso.c_str());
      }
    }
  } else if (fd_ >= 0 && !scriviIntero(blocco)) {
    qDebug("ERROR: erore scrittura impostazioni sessione");
  }
  emit confermaRegistrazione(fd_ >= 0);
}

void DataLogger::logRMC(GPS_RMC rmc, Time, float altezza) {
  scrivi(rigaGps(rmc, altezza, impostazioni_->fuso()) + "\n");
}

void DataLogger::logFraseX2(QString nome) { scrivi("\n" + unaRiga(nome.toStdString()) + "\n"); }

void DataLogger::chiudiDatalogger() {
  chiudi();
  emit confermaRegistrazione(false);
}

void DataLogger::faiSync() {
  if (fd_ >= 0) azzeraCache();
}

void DataLogger::azzeraCache() {
  ::sync();
  std::ofstream cache(kDropCaches.str());
  if (cache.is_open()) cache << 3 << "\n";
}

void DataLogger::setBattito(int battito) { battito_ = battito; }

void DataLogger::videoAttivo(bool attivo) { video_ = attivo; }

void DataLogger::chiudiFile() { emit fineChiusuraFile(); }

void DataLogger::aggiungiDatiCan(std::vector<DatiTempoT*>* nuoviPacchetti) {
  if (nuoviPacchetti == nullptr) return;
  for (DatiTempoT* record : *nuoviPacchetti) pacchettiCan_.emplace_back(record);
  delete nuoviPacchetti;
}

void DataLogger::aggiungiDati(std::vector<DatiTempoT*>* nuoviPacchetti, SensorDataPacket dataPacket) {
  aggiungiDatiCan(nuoviPacchetti);
  elaboraPacchetto(dataPacket);
}

void DataLogger::impostaValoriIniziali(std::vector<int> valori, std::vector<int> valoriCan) {
  qDebug("DataLogger: imposto valori iniziali");
  valori_.impostaValoriIniziali(valori, valoriCan);
}

void DataLogger::elaboraPacchetto(const SensorDataPacket& pacchetto) {
  const std::uint32_t t = static_cast<std::uint32_t>(pacchetto.tempo);
  // Records from before a clock change or the 32-bit wrap would wait for
  // ever at the front, or pull the window back by hours: they are dropped.
  int scartati = 0;
  while (!pacchettiCan_.empty() && std::abs(std::int64_t{DatiTempoT::differenza(
                                       pacchettiCan_.front()->getTempo(), t)}) > DISTANZA_MASSIMA_CAN_MS) {
    pacchettiCan_.pop_front();
    ++scartati;
  }
  if (scartati > 0) qDebug("DataLogger: scartati %d dati can lontani dal pacchetto", scartati);

  std::uint32_t inizio = t - 99;
  if (!pacchettiCan_.empty() && DatiTempoT::differenza(inizio, pacchettiCan_.front()->getTempo()) >= 0)
    inizio = pacchettiCan_.front()->getTempo();
  for (std::uint32_t m = inizio;; ++m) {
    if (pacchettiCan_.empty() || DatiTempoT::differenza(pacchettiCan_.front()->getTempo(), m) > 0) {
      valori_.aggiornaValoriCorrenti(pacchetto, nullptr, m, battito_);
    } else {
      while (!pacchettiCan_.empty() && DatiTempoT::differenza(pacchettiCan_.front()->getTempo(), m) <= 0) {
        valori_.aggiornaValoriCorrenti(pacchetto, pacchettiCan_.front().get(), m, battito_);
        pacchettiCan_.pop_front();
      }
    }
    if (m % 2 == 0) scriviVal(3, m);
    if (m % 5 == 0) scriviVal(2, m);
    if (m % 10 == 0) scriviVal(1, m);
    if (m % 100 == 0) scriviVal(0, m);
    if (m == t) break;
  }
}

void DataLogger::scriviVal(int indiceGruppo, std::uint32_t m) {
  const ImpostazioniRegistrazione::Gruppo& gruppo = impostazioni_->gruppi()[indiceGruppo];
  if (gruppo.ids.empty()) return;
  rigaVal(riga_, gruppo.numero, m, valori_.valori(), gruppo.indici);
  emit bytesScritti(static_cast<int>(riga_.size()));
  riga_ += '\n';
  scrivi(riga_);
}

void DataLogger::esportaSettaggiVosk() {
  try {
    qDebug("DataLogger: Esporto settaggi Vosk");
    ::mkdir(PATH_USB_SETTINGS.str().c_str(), 0775);
    ::sync();
    for (const char* nome : kSettaggiEsportati) {
      std::ofstream destinazione(PATH_USB_SETTINGS_DIR2 + nome, std::ios::binary | std::ios::trunc);
      if (!destinazione.is_open()) continue;
      std::ifstream sorgente(PATH_SETTINGS_DIR + nome, std::ios::binary);
      if (sorgente.is_open()) destinazione << sorgente.rdbuf();
    }
    qDebug("DataLogger:  Settaggi Vosk esportati correttamente");
  } catch (const std::exception&) {
  }
  ::sync();
}
