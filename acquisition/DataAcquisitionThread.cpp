#include "acquisition/DataAcquisitionThread.h"

#include <QDateTime>
#include <QDebug>

#include "acquisition/I2C.h"
#include "acquisition/OrologioAcquisizione.h"

namespace {

// Signed difference a - b of two readings of the 32-bit clock: right across
// its wrap-around and for readings taken early.
std::int32_t differenza(std::uint32_t a, std::uint32_t b) { return static_cast<std::int32_t>(a - b); }

}  // namespace

DataAcquisitionThread::DataAcquisitionThread(I2C* link) : link_(link) {
  start(QThread::TimeCriticalPriority);
}

DataAcquisitionThread::DataAcquisitionThread(I2C* link, OrologioAcquisizione* orologio)
    : link_(link), orologio_(orologio) {}

DataAcquisitionThread::~DataAcquisitionThread() {
  attesa_.interrompi();
  wait();
}

std::uint32_t DataAcquisitionThread::adesso() {
  if (orologio_ != nullptr) return orologio_->adesso();
  return static_cast<std::uint32_t>(QDateTime::currentMSecsSinceEpoch());
}

void DataAcquisitionThread::dormi(std::uint32_t ms) {
  if (orologio_ != nullptr)
    orologio_->dormi(ms);
  else
    attesa_.attendi(ms);
}

void DataAcquisitionThread::run() {
  inizia();
  while (!attesa_.interrotta()) ciclo();
}

void DataAcquisitionThread::inizia() {
  t0_ = ultimo_ = adesso();
  n_ = 1;
  letturaCompleta_ = true;
  scartaProssimo_ = false;
  polling_ = false;
  dormi(100);
}

void DataAcquisitionThread::ciclo() {
  const std::uint32_t f = adesso();
  bool letto = false;
  std::uint32_t programmato = 0;
  if (differenza(f, ultimo_) > static_cast<std::int32_t>(SALTO_OROLOGIO_MS) ||
      differenza(ultimo_, f) > static_cast<std::int32_t>(SALTO_OROLOGIO_MS)) {
    qDebug("Data Acquisition: riaggiusto il tempo 1, attuale=%d ultimo=%d", static_cast<int>(f),
           static_cast<int>(ultimo_));
    n_ = 0;
    t0_ = f;
    polling_ = false;
    leggi(f);
    letto = true;
  } else {
    if (differenza(f, dovuto()) >= 2) letturaCompleta_ = false;
    if (n_ % 2 == 0) {
      // A poll is stamped when it is made: the tick it repeats is past.
      programmato = polling_ ? f : dovuto();
      leggi(programmato);
      letto = true;
    } else {
      emit aggiornaRpm();
    }
  }

  // A board with no new buffer keeps the read tick, so that it is read again
  // at once. A disabled link is a tick like any other: it sleeps to the next one.
  const bool ripeti = letto && statoUltimo_ == SensorSample::BUFFER_NON_NUOVO;
  const std::uint32_t a = adesso();
  ultimo_ = a;
  if (differenza(a, f) > static_cast<std::int32_t>(SALTO_OROLOGIO_MS) ||
      differenza(f, a) > static_cast<std::int32_t>(SALTO_OROLOGIO_MS)) {
    qDebug("Data Acquisition: riaggiusto il tempo 2, attuale=%d ultimo=%d", static_cast<int>(a),
           static_cast<int>(f));
    t0_ = a;
    n_ = statoUltimo_ == SensorSample::BUFFER_NON_NUOVO ? 0 : 1;
    polling_ = false;
  } else if (ripeti) {
    polling_ = true;
  } else {
    // A tick that had to poll shows the board's buffers coming after it: a
    // schedule left there would poll for every later one and stamp each early
    // by the lag. Lock onto the buffer just found instead.
    if (polling_) t0_ = programmato + kRelockMarginMs - TICK_MS * n_;
    polling_ = false;
    ++n_;
  }

  if (differenza(a, dovuto()) > static_cast<std::int32_t>(RITARDO_MASSIMO_MS)) {
    while (differenza(dovuto(), a) < 0) ++n_;
    polling_ = false;
    scartaProssimo_ = true;
    qDebug("DEBUG: Saltato frase, ideale=%lu buffer=%d attuale=%lu", static_cast<unsigned long>(dovuto()),
           static_cast<int>(RITARDO_MASSIMO_MS), static_cast<unsigned long>(a));
  }

  const std::int32_t ritardo = differenza(dovuto(), a);
  if (ritardo > static_cast<std::int32_t>(SALTO_OROLOGIO_MS)) {
    qDebug("Data Acquisition: riaggiusto il tempo, delay=%d", static_cast<int>(ritardo));
    n_ = 0;
    t0_ = a;
    polling_ = false;
    dormi(TICK_MS);
  } else if (ritardo > 0) {
    dormi(static_cast<std::uint32_t>(ritardo));
  }
}

void DataAcquisitionThread::leggi(std::uint32_t programmato) {
  const SensorDataPacket pacchetto =
      link_->leggiDati(static_cast<int>(programmato), !scartaProssimo_, letturaCompleta_);
  statoUltimo_ = pacchetto.stato();
  if (pacchetto.isValido()) emit dataReady(pacchetto);
  sorvegliaAlimentazione();
}

void DataAcquisitionThread::sorvegliaAlimentazione() {
  const bool spento = link_->isSpento();
  const bool chiaveSpenta = link_->isChiaveSpenta();
  const bool sospeso = link_->isSospeso();
  if (!sospeso) ripresaSegnalata_ = false;
  // Each report goes out once per episode: on the seventh consecutive reading.
  if (spento) {
    if (contatoreSpento_ < LETTURE_PER_SEGNALARE - 1) {
      ++contatoreSpento_;
    } else if (!spegniSegnalato_) {
      qDebug("Data Acquisition: emetto spegni");
      spegniSegnalato_ = true;
      emit spegni();
    }
  } else if (chiaveSpenta && !sospeso) {
    if (contatoreChiave_ < LETTURE_PER_SEGNALARE - 1) {
      ++contatoreChiave_;
    } else if (!standbySegnalato_) {
      qDebug("Data Acquisition: emetto sospendi");
      standbySegnalato_ = true;
      emit sospendi(true);
    }
  } else if (!chiaveSpenta && sospeso) {
    standbySegnalato_ = false;
    if (!ripresaSegnalata_) {
      ripresaSegnalata_ = true;
      link_->riprendi();
      emit sospendi(false);
    }
  }
  letturaCompleta_ = true;
  scartaProssimo_ = false;
  if (!spento && !chiaveSpenta) {
    contatoreSpento_ = 0;
    contatoreChiave_ = 0;
    spegniSegnalato_ = false;
    standbySegnalato_ = false;
  }
}
