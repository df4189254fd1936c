#include "acquisition/DataLogger.h"

#include <unistd.h>
#include <QDebug>
#include <QMetaType>
#include <QMutexLocker>
#include <QTimer>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <stdexcept>

#include "acquisition/NomeFileDati.h"
#include "acquisition/RigheFileDati.h"
#include "acquisition/SettingsTransfer.h"
#include "acquisition/UsbKeyMount.h"
#include "core/AcquisitionSettings.h"
#include "core/ContatoriSettings.h"
#include "core/Edition.h"
#include "core/Paths.h"

namespace {

constexpr BoardPath kDropCaches{"/proc/sys/vm/drop_caches"};

const std::vector<SettingsTransfer::File> kSettaggiEsportati = {
    {"conversionSettings.cfg"}, {"acquisitionSettings.cfg"}, {"opzioniSettings.cfg"}, {"canSettings.cfg"}};

// The memory types: the internal file only (0, and 3, which copies the
// sessions at shutdown), the key only (2); any other writes both.
constexpr unsigned kSoloInterna = 0;
constexpr unsigned kSoloChiavetta = 2;
constexpr unsigned kCopiaAlloSpegnimento = 3;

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

DataLogger::~DataLogger() {
  chiudi();
  lasciaChiavetta();
}

std::string DataLogger::fileAperto() const { return dati_.percorso(); }

std::string DataLogger::fileChiavettaAperto() const { return chiavetta_.percorso(); }

void DataLogger::inizializzaDatalogger() {
  qDebug("DataLogger: inizializza datalogger vuoto");
  battito_ = 0;
  numeroParte_ = 0;
  video_ = false;
  impostazioni_ = ImpostazioniRegistrazione::correnti();
  valori_.setImpostazioni(*impostazioni_);
  valori_.azzera();
  pacchettiCan_.clear();
  // A key still held by a recording that never ended goes first.
  lasciaChiavetta();
  erroreUsbSegnalato_ = false;
  // Taken once: a memory type changed during the recording counts from the next.
  modalitaMemoria_ = Edition::dataLogger ? acquisitionSettings.getTipoMemoria() : kSoloInterna;
  if (modalitaMemoria_ == kSoloInterna || modalitaMemoria_ == kCopiaAlloSpegnimento) return;
  chiavettaMontata_ = UsbKeyMount::montaChiavetta();
  if (chiavettaMontata_) {
    qDebug("DataLogger: chiavetta montata-1");
  } else {
    qDebug("DataLogger: chiavetta NON montata-1");
    emit erroreChiavetta();
  }
}

bool DataLogger::scritturaChiavetta() const {
  return chiavettaMontata_ && modalitaMemoria_ != kSoloInterna && modalitaMemoria_ != kCopiaAlloSpegnimento;
}

void DataLogger::lasciaChiavetta() {
  chiavetta_.chiudi();
  if (!chiavettaMontata_) return;
  UsbKeyMount::smontaChiavetta();
  chiavettaMontata_ = false;
}

void DataLogger::setTrack(std::string name) {
  chiudi();
  chiavetta_.chiudi();
  dataSessione_ = Date();
  const Time apertura = Time::now();
  try {
    const int sessione = contatoriSettings.getNumeroSessione();
    nomeBase_ = PATH_DATI_DIR + nomeSessione(nomeSicuro(name), dataSessione_, apertura, sessione);
    qDebug("DataLogger: Apro file datalogger");
    // The file is made with its header, by startSession: a store that
    // cannot take the header gets no file, and uses up no session number.
    if (modalitaMemoria_ != kSoloChiavetta) inAttesa_ = nomeBase_ + ".dat";
    erroreSegnalato_ = false;
    if (chiavettaMontata_) esportaSettaggiVosk();
    if (!scritturaChiavetta()) return;
    // Named as the session copies are, in the key's root; the prefix and the
    // circuit come from the links and are made safe for a file name there.
    const std::string percorso =
        PATH_USB_MOUNT +
        nomeCopiaChiavetta(sessione, acquisitionSettings.getPrefisso(), name, dataSessione_, apertura);
    qDebug("DEBUG: Creo file usb su:%s", percorso.c_str());
    if (!chiavetta_.apri(percorso)) {
      qDebug("ERROR: errore apertura file test Usb");
      erroreUsbSegnalato_ = false;
      segnalaErroreChiavetta();
    }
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
  // The key's file is never split; with the key alone there is nothing to split.
  if (modalitaMemoria_ == kSoloChiavetta) return;
  try {
    apri(nomeBase_ + "_" + std::to_string(numeroParte_) + ".dat", "ERROR: errore apertura file progressivo");
  } catch (const std::runtime_error&) {
    segnalaErrore();
  }
}

bool DataLogger::apri(const std::string& percorso, const char* messaggio) {
  erroreSegnalato_ = false;
  if (dati_.apri(percorso)) return true;
  qDebug("%s", messaggio);
  segnalaErrore();
  return false;
}

void DataLogger::chiudi() {
  inAttesa_.clear();
  if (!dati_.chiudi()) segnalaErrore();
}

void DataLogger::segnalaErrore() {
  if (erroreSegnalato_) return;
  erroreSegnalato_ = true;
  emit erroreScrittura();
}

void DataLogger::segnalaErroreChiavetta() {
  if (erroreUsbSegnalato_) return;
  erroreUsbSegnalato_ = true;
  emit erroreChiavetta();
}

bool DataLogger::scriviIntero(const std::string& testo) {
  if (!dati_.aperto()) return false;
  // Nothing more is written to a file that failed until the next open.
  if (dati_.scrivi(testo)) return true;
  segnalaErrore();
  return false;
}

bool DataLogger::scriviChiavetta(const std::string& testo) {
  // A key file that failed stays closed for the rest of this data file.
  if (!scritturaChiavetta() || !chiavetta_.aperto()) return false;
  if (chiavetta_.scrivi(testo)) return true;
  segnalaErroreChiavetta();
  return false;
}

void DataLogger::scrivi(const std::string& testo) {
  QMutexLocker lock(&mutexScrittura_);
  scriviIntero(testo);
  scriviChiavetta(testo);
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
  bool intestato = false;
  bool fallito = false;
  if (!inAttesa_.empty()) {
    const std::string percorso = inAttesa_;
    inAttesa_.clear();
    const bool esisteva = ::access(percorso.c_str(), F_OK) == 0;
    if (apri(percorso, "ERROR: errore apertura file test")) {
      intestato = scriviIntero(blocco);
      if (!intestato) {
        qDebug("ERROR: erore scrittura impostazioni sessione");
        fallito = true;
        if (!esisteva) ::unlink(percorso.c_str());
      }
    }
  } else if (dati_.aperto() && !scriviIntero(blocco)) {
    qDebug("ERROR: erore scrittura impostazioni sessione");
    fallito = true;
  }
  // The key's copy follows the internal header, and stands alone with the key alone.
  const bool suChiavetta = !fallito && scriviChiavetta(blocco);
  // The number goes to this session only now that a file of it is kept.
  if (intestato || (suChiavetta && modalitaMemoria_ == kSoloChiavetta))
    contatoriSettings.nextNumeroSessione();
  emit confermaRegistrazione(dati_.aperto() || chiavetta_.aperto());
}

void DataLogger::logRMC(GPS_RMC rmc, Time, float altezza) {
  scrivi(rigaGps(rmc, altezza, impostazioni_->fuso()) + "\n");
}

void DataLogger::logFraseX2(QString nome) { scrivi("\n" + unaRiga(nome.toStdString()) + "\n"); }

void DataLogger::chiudiDatalogger() {
  chiudi();
  lasciaChiavetta();
  emit confermaRegistrazione(false);
}

void DataLogger::faiSync() {
  if (dati_.aperto()) azzeraCache();
  // A key pulled out may go on taking lines into the system's buffers that
  // never reach it: its device gone, its file has failed.
  QMutexLocker lock(&mutexScrittura_);
  if (chiavetta_.aperto() && ::access(PATH_USB_DEVICE.str().c_str(), F_OK) != 0) {
    qDebug("ERROR: chiavetta rimossa durante la registrazione: %s", chiavetta_.percorso().c_str());
    chiavetta_.chiudi();
    segnalaErroreChiavetta();
  }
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
    // Whole files or the set that was there, and no secret on the key.
    std::string errore;
    if (SettingsTransfer::esporta(kSettaggiEsportati, errore))
      qDebug("DataLogger:  Settaggi Vosk esportati correttamente");
    else
      qDebug("DataLogger: esportazione settaggi non riuscita: %s", errore.c_str());
  } catch (const std::exception&) {
  }
}
