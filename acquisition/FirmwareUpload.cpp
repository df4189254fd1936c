/*
 * Runs an upload as a cycle of request and answer: the reader thread reports the board's requests,
 * the owner answers by calling avanzaRiga, and a single-shot timer restarted by each item sent
 * limits the wait for the next request. Every end passes through termina, which stops the timer
 * and the reader before a closing signal is emitted.
 */
#include "acquisition/FirmwareUpload.h"

#include <QDebug>
#include <cerrno>
#include <cstring>

#include "acquisition/FirmwareThread.h"
#include "platform/SerialLine.h"

FirmwareUpload::FirmwareUpload(QObject* parent) : QObject(parent) {
  attesa_.setSingleShot(true);
  attesa_.setInterval(kAttesaRichiestaMs);
  connect(&attesa_, &QTimer::timeout, this, [this] { fallisci(tr("nessuna risposta dalla scheda")); });
}

FirmwareUpload::~FirmwareUpload() { termina(); }

void FirmwareUpload::avvia(int fd) {
  termina();
  fd_ = fd;
  inviati_ = 0;
  inCorso_ = true;
  // The reader's signals cross threads and are queued, so one can arrive after its upload has
  // ended; its captured number then no longer matches and it is ignored.
  const int generazione = ++generazione_;
  SerialLine::discardInput(fd);
  lettore_ = std::make_unique<FirmwareThread>(fd);
  connect(lettore_.get(), &FirmwareThread::avanzaRiga, this, [this, generazione] {
    if (generazione == generazione_ && inCorso_) emit richiesta();
  });
  connect(lettore_.get(), &FirmwareThread::smontaChiavetta, this, [this, generazione] {
    if (generazione == generazione_ && inCorso_) fineScheda();
  });
  connect(lettore_.get(), &FirmwareThread::letturaFallita, this, [this, generazione] {
    if (generazione == generazione_ && inCorso_) fallisci(tr("seriale 2 non leggibile"));
  });
}

void FirmwareUpload::avanzaRiga(bool manuale) {
  if (!inCorso_) return;
  std::string elemento;
  if (inviati_ == 0) {
    elemento = kComando;
  } else if (static_cast<std::size_t>(inviati_ - 1) < righe_.size()) {
    // Item 0 is the command, so the image lines are shifted by one: with inviati_ at 3, righe_[2]
    // goes out as the fourth item.
    elemento = righe_[static_cast<std::size_t>(inviati_ - 1)];
  } else {
    qDebug("Chiudo flusso");
    termina();
    emit concluso();
    return;
  }
  if (!SerialLine::writeAll(fd_, elemento.data(), elemento.size())) {
    fallisci(tr("scrittura su seriale 2 non riuscita: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
    return;
  }
  if (inviati_ == 0)
    qDebug(manuale ? "Bootloader Kelvra" : "TX: Bootloader Kelvra");
  else
    qDebug(manuale ? "%s" : "TX: %s", elemento.c_str());
  ++inviati_;
  attesa_.start();
  emit progresso(inviati_, numeroElementi());
}

void FirmwareUpload::interrompi() { termina(); }

void FirmwareUpload::termina() {
  attesa_.stop();
  inCorso_ = false;
  ++generazione_;
  if (lettore_) lettore_->ferma();
  lettore_.reset();
}

void FirmwareUpload::fallisci(const QString& motivo) {
  if (!inCorso_) return;
  qDebug("Aggiornamento firmware interrotto: %s", qPrintable(motivo));
  // Ended before the signal, so that a slot which calls avvia at once starts a new upload that
  // nothing here then stops.
  termina();
  emit fallito(motivo);
}

void FirmwareUpload::fineScheda() {
  // The board may say it has finished once it holds the end record.
  if (inviati_ == numeroElementi()) {
    qDebug("Chiudo flusso");
    termina();
    emit concluso();
    return;
  }
  fallisci(tr("la scheda ha interrotto l'aggiornamento"));
}
