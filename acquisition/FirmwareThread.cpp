/*
 * Polls the serial line one byte at a time on a separate thread and turns the board's requests
 * into signals, looking at the stop flag between waits.
 */
#include "acquisition/FirmwareThread.h"

#include <QDebug>

#include "platform/SerialLine.h"

namespace {
// How often the loop looks whether it was asked to stop.
constexpr int kAttesaMs = 100;
}  // namespace

FirmwareThread::FirmwareThread(int fd) : fd_(fd) { start(QThread::InheritPriority); }

FirmwareThread::~FirmwareThread() { ferma(); }

void FirmwareThread::ferma() {
  fermo_ = true;
  wait();
}

void FirmwareThread::run() {
  while (!fermo_) {
    char byte = 0;
    const int esito = SerialLine::readByteWithin(fd_, byte, kAttesaMs);
    // No byte came within the wait: back to the loop condition, where a stop request is noticed
    // even on a silent line.
    if (esito == 0) continue;
    if (esito < 0) {
      qDebug("Errore lettura seriale firmware");
      emit letturaFallita();
      break;
    }
    if (byte == 'a') {
      emit avanzaRiga();
      qDebug("RX: %c", byte);
    } else if (byte == 'b') {
      qDebug("Fine thread firmware");
      emit smontaChiavetta();
      return;
    }
  }
  qDebug("Fine thread firmware");
}
