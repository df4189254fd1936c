#include "acquisition/DataLogger.h"

#include <sys/stat.h>
#include <unistd.h>
#include <QDebug>
#include <QMetaType>
#include <QMutexLocker>
#include <QTimer>
#include <cstdlib>
#include <exception>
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

std::string DataLogger::fileAperto() const { return fileDati_.is_open() ? percorsoAperto_ : std::string(); }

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
    contatoriSettings.nextNumeroSessione();
    qDebug("DataLogger: Apro file datalogger");
    apri(nomeBase_ + ".dat", "ERROR: errore apertura file test");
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

void DataLogger::apri(const std::string& percorso, const char* messaggio) {
  erroreSegnalato_ = false;
  fileDati_.clear();
  fileDati_.open(percorso, std::ios::out | std::ios::app | std::ios::binary);
  if (!fileDati_.is_open() || !fileDati_.good()) {
    qDebug("%s", messaggio);
    chiudi();
    segnalaErrore();
    return;
  }
  percorsoAperto_ = percorso;
}

void DataLogger::chiudi() {
  if (fileDati_.is_open()) {
    fileDati_.close();
    if (fileDati_.fail()) segnalaErrore();
  }
  fileDati_.clear();
  percorsoAperto_.clear();
}

void DataLogger::segnalaErrore() {
  if (erroreSegnalato_) return;
  erroreSegnalato_ = true;
  emit erroreScrittura();
}

void DataLogger::controllaStream() {
  if (fileDati_.good()) return;
  qDebug("ERROR: errore scrittura file dati %s", percorsoAperto_.c_str());
  segnalaErrore();
  // Nothing more reaches a stream in error: the lines are lost until the next open.
  chiudi();
}

void DataLogger::scrivi(const std::string& testo, bool svuota) {
  QMutexLocker lock(&mutexScrittura_);
  if (!fileDati_.is_open()) return;
  fileDati_.write(testo.data(), static_cast<std::streamsize>(testo.size()));
  if (svuota) fileDati_.flush();
  controllaStream();
}

void DataLogger::startSession() {
  // What this file's header describes is what its lines carry until the next session.
  impostazioni_ = ImpostazioniRegistrazione::correnti();
  valori_.setImpostazioni(*impostazioni_);
  scriviIntestazioneSessione();
  std::string blocco = impostazioni_->settaggiCanali() + "\n" + impostazioni_->settaggiBase() + "\n";
  for (const ImpostazioniRegistrazione::Gruppo& gruppo : impostazioni_->gruppi())
    blocco += rigaCanali(gruppo.numero, gruppo.ids) + "\n";
  QMutexLocker lock(&mutexScrittura_);
  if (fileDati_.is_open()) {
    fileDati_ << blocco;
    fileDati_.flush();
    controllaStream();
  }
  emit confermaRegistrazione(fileDati_.is_open());
}

void DataLogger::scriviIntestazioneSessione() {
  scrivi(righeIntestazione(dataSessione_, impostazioni_->fuso(), impostazioni_->prefisso()), true);
}

void DataLogger::logRMC(GPS_RMC rmc, Time, float altezza) {
  scrivi(rigaGps(rmc, altezza, impostazioni_->fuso()) + "\n", true);
}

void DataLogger::logFraseX2(QString nome) { scrivi("\n" + unaRiga(nome.toStdString()) + "\n", false); }

void DataLogger::chiudiDatalogger() {
  chiudi();
  emit confermaRegistrazione(false);
}

void DataLogger::faiSync() {
  if (fileDati_.is_open()) azzeraCache();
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
  scrivi(riga_, true);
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
